#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/scripted_device.h"
#include "driver/startup.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Too short for a record: a run that gets as far as loading it ends with
// runtime error 100, and any write to it would show.
const std::string kCatalogue = "not a record";

// Pieces of names worth meeting, by the input bytes 1 to 15, and 16 for the
// number the next descriptor opened gets (the catalogue's); 0 ends a word.
// Every other byte stands for itself, a slash or a second dot excepted, so
// that every name stays inside the scratch folder or names a descriptor
// that only the run itself can have opened.
constexpr const char* kPieces[] = {
    "-f",      "-F",   "-s",     "-h",   "geek_in.dat", "GEEK_IN.DAT",    "sub/",     "sub/../",
    "sub/up/", "link", "folder", "pipe", "./",          "/proc/self/fd/", "/dev/fd/",
};
constexpr std::uint8_t kNextDescriptor = std::size(kPieces) + 1;

bool IsOpenDescriptor(long number) {
    return number <= INT_MAX && ::fcntl(static_cast<int>(number), F_GETFD) != -1;
}

int NextDescriptor() {
    const int next = ::fcntl(STDIN_FILENO, F_DUPFD, 0);
    ::close(next);
    return next;
}

std::vector<std::string> WordsFrom(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words(1);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = data[i];
        if (byte == 0) {
            words.emplace_back();
        } else if (byte == kNextDescriptor) {
            words.back() += std::to_string(NextDescriptor());
        } else if (byte <= std::size(kPieces)) {
            words.back() += kPieces[byte - 1];
        } else if (byte == '/' ||
                   (byte == '.' && !words.back().empty() && words.back().back() == '.')) {
            words.back() += '_';
        } else {
            words.back() += static_cast<char>(byte);
        }
    }
    return words;
}

// A name of a descriptor that is not open now: it can reach only what the
// run opens itself.
bool NamesADescriptorOfTheRun(std::string_view name) {
    for (const std::string_view prefix : {"/proc/self/fd/", "/dev/fd/"}) {
        if (name.starts_with(prefix) && name.size() > prefix.size() &&
            name.size() < prefix.size() + 6 &&
            std::all_of(name.begin() + prefix.size(), name.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            return !IsOpenDescriptor(std::stol(std::string(name.substr(prefix.size()))));
        }
    }
    return false;
}

// Whether a word as the program reads it could name a file outside the
// folder: a slash where a name may begin, or a step up other than out of
// sub/; a name of a descriptor that only the run can open stays inside.
bool MayLeaveTheFolder(const std::string& word) {
    if (word.size() > 2 && NamesADescriptorOfTheRun(std::string_view(word).substr(2))) {
        return false;
    }
    if (word.find('/') < 4) {
        return true;
    }
    for (std::size_t at = word.find(".."); at != std::string::npos; at = word.find("..", at + 1)) {
        if (at < 4 || word.compare(at - 4, 4, "sub/") != 0) {
            return true;
        }
    }
    return false;
}

// The folder anew for each input: the catalogue as the first byte says (a
// file, none, a folder, a pipe), and beside it a folder, a pipe, a link to
// the catalogue, and in sub/ a link back up to the folder.
void PrepareFolder(std::uint8_t kind) {
    const fs::path& folder = ScratchFolder::OfProcess().Path();
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove_all(entry.path());
    }
    switch (kind % 4) {
        case 0:
            std::ofstream("geek_in.dat", std::ios::binary) << kCatalogue;
            break;
        case 2:
            fs::create_directory("geek_in.dat");
            break;
        case 3:
            ::mkfifo("geek_in.dat", 0600);
            break;
        default:
            break;
    }
    fs::create_directory("sub");
    fs::create_directory("folder");
    ::mkfifo("pipe", 0600);
    fs::create_symlink("geek_in.dat", "link");
    fs::create_directory_symlink("..", "sub/up");
}

}  // namespace

int FuzzStartup(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    static const bool entered = ::chdir(ScratchFolder::OfProcess().Path().c_str()) == 0;
    if (!entered) {
        std::abort();
    }
    const CommandLine command_line(WordsFrom(data + 1, size - 1));
    for (int i = 1; i <= command_line.WordCount(); ++i) {
        if (MayLeaveTheFolder(command_line.Word(i))) {
            return 0;
        }
    }
    PrepareFolder(data[0]);
    ScriptedDevice device(KeyScript{});
    Console console(device);
    try {
        // A warning ends with 0, the short catalogue with 100; no other
        // ending can come before the first key.
        const int exit_code = RunToExitCode(command_line, console);
        if (exit_code != 0 && exit_code != 100) {
            std::abort();
        }
    } catch (const ScriptExhausted&) {
        // The run came as far as a key read.
    }
    // Whatever the options, the catalogue is never written.
    if (data[0] % 4 == 0) {
        std::ifstream in("geek_in.dat", std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(in), {}) != kCatalogue) {
            std::abort();
        }
    }
    return 0;
}
