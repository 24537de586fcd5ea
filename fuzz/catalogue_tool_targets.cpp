// The catalogue tool's commands on random input, run as the program runs
// them, with properties that hold for every input: each command ends with
// 0 or 1, what build writes survives dump and build, a source that check
// finds clean builds, and an explanation stays in proportion to its input;
// and the page's reading of a pasted code, which reads every word of it.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "driver/catalogue.h"
#include "driver/code_reading.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch_folder.h"
#include "tools/catalogue/tool_commands.h"

namespace {

// Counts what is written and keeps none of it.
class CountingBuffer : public std::streambuf {
public:
    std::size_t Count() const { return count_; }

protected:
    int_type overflow(int_type c) override {
        ++count_;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count_ += static_cast<std::size_t>(n);
        return n;
    }

private:
    std::size_t count_ = 0;
};

struct Output {
    CountingBuffer out_buffer;
    CountingBuffer err_buffer;
    std::ostream out{&out_buffer};
    std::ostream err{&err_buffer};
};

std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// Runs one command; any ending but done or refused is a fault.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const int status = RunCatalogueTool(args, out, err);
    Require(status == 0 || status == 1);
    return status;
}

int Run(const std::vector<std::string>& args) {
    Output output;
    return Run(args, output.out, output.err);
}

}  // namespace

int FuzzCatalogueBuild(const std::uint8_t* data, std::size_t size) {
    const ScratchFolder& scratch = ScratchFolder::OfProcess();
    const std::string source = scratch.File("source.txt");
    const std::string built = scratch.File("built.dat");
    const std::string again = scratch.File("again.dat");
    std::filesystem::remove(built);
    WriteFile(source, Bytes(data, size));
    if (Run({"build", source, built}) != 0) {
        Require(!std::filesystem::exists(built));
        return 0;
    }
    const std::string records = ReadFile(built);
    Require(records.size() % 609 == 0);
    std::ostringstream dumped;
    Output output;
    Require(Run({"dump", built}, dumped, output.err) == 0);
    WriteFile(source, dumped.str());
    Require(Run({"build", source, again}) == 0);
    // build fills the room behind each text with zeros, so the bytes match too.
    Require(ReadFile(again) == records);
    Run({"check", built});
    return 0;
}

// The first byte's low bit names the file as a record file or a source;
// the rest is its content.
int FuzzCatalogueCheck(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const ScratchFolder& scratch = ScratchFolder::OfProcess();
    const std::string catalogue = scratch.File((data[0] & 1) != 0 ? "cat.dat" : "cat.txt");
    const std::string built = scratch.File("built.dat");
    const std::string_view content = Bytes(data + 1, size - 1);
    WriteFile(catalogue, content);
    const int checked = Run({"check", catalogue});
    // A source that check finds clean, build takes (a zero byte makes any
    // file a record file for check, while build always reads a source).
    if (checked == 0 && (data[0] & 1) == 0 && content.find('\0') == std::string_view::npos) {
        Require(Run({"build", catalogue, built}) == 0);
    }
    Run({"dump", catalogue});
    std::filesystem::remove(catalogue);
    return 0;
}

// Byte 0: bit 0 names the catalogue a source rather than a record file,
// bit 1 asks for --block. Bytes 1 and 2: the catalogue's length, little-
// endian. Then the catalogue, then the result file.
int FuzzCatalogueExplain(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::uint8_t options = data[0];
    const std::size_t catalogue_size =
        std::min<std::size_t>(data[1] | (static_cast<std::size_t>(data[2]) << 8), size - 3);
    const ScratchFolder& scratch = ScratchFolder::OfProcess();
    const std::string catalogue = scratch.File((options & 1) != 0 ? "cat.txt" : "cat.dat");
    const std::string result = scratch.File("geek.res");
    const std::string_view result_bytes =
        Bytes(data + 3 + catalogue_size, size - 3 - catalogue_size);
    WriteFile(catalogue, Bytes(data + 3, catalogue_size));
    WriteFile(result, result_bytes);
    Output output;
    if ((options & 2) != 0) {
        Run({"explain", "--block", result}, output.out, output.err);
    } else {
        Run({"explain", result, catalogue}, output.out, output.err);
    }
    // A token's reading is a few lines of at most a title, a description
    // and a modifier's text; only the header lines and the catalogue's own
    // texts add a bounded amount.
    Require(output.out_buffer.Count() <= 1024 * result_bytes.size() + 64 * 1024);
    std::filesystem::remove(catalogue);
    return 0;
}

// The characters of the words, blanks left out, in a canonical order.
std::string WordCharacters(std::string_view text) {
    std::string characters;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') {
            characters += c;
        }
    }
    std::sort(characters.begin(), characters.end());
    return characters;
}

// A text with none of what mail wraps a code in (quoting, quoted-printable,
// dash-escaping) nor anything beyond ASCII: its words reach the reading
// exactly as they stand.
bool TakenAsWritten(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) {
                           return static_cast<unsigned char>(c) < 0x80 && c != '>' && c != '=';
                       }) &&
           text.find("- ") == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

int FuzzPastedCode(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t catalogue_size =
        std::min<std::size_t>(data[0] | (static_cast<std::size_t>(data[1]) << 8), size - 2);
    const Catalogue catalogue = CatalogueOfRecords(Bytes(data + 2, catalogue_size));
    const std::string_view text = Bytes(data + 2 + catalogue_size, size - 2 - catalogue_size);
    const CodeReading reading = ReadCode(catalogue, text);
    // Each token is a word of the text, blank-free, with something to say;
    // the reading's size follows the text's, so its time can too.
    std::string words;
    std::size_t reading_bytes = 0;
    for (const TokenReading& token : reading.tokens) {
        Require(!token.token.empty() && !token.lines.empty());
        Require(token.token.find_first_of(" \t\r\n") == std::string::npos);
        words += token.token;
        for (const ReadingLine& line : token.lines) {
            reading_bytes += line.text.size();
        }
    }
    Require(reading_bytes <= 4096 * (text.size() + 1));
    // Every word is once in the reading, a token or set aside.
    if (TakenAsWritten(text)) {
        for (const std::string& skipped : reading.skipped) {
            words += skipped;
        }
        Require(WordCharacters(words) == WordCharacters(text));
    }
    return 0;
}
