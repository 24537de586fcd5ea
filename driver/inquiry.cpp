/*
 * Builds the replies to a request for help or the version and returns them as text, printing
 * nothing itself. InquiryAnswer scans the words from left to right and stops at the first match,
 * so "--version --help" yields the version. For help, Usage joins the fixed text with the
 * edition's notes and passes the sample's path through ShellWord.
 */
#include "driver/inquiry.h"

#include <algorithm>
#include <cctype>

#include "console/cp866.h"
#include "driver/version.h"

namespace {

constexpr std::string_view kUsage =
    "Использование: pundarvell [-s] [-h] [-fИМЯ]\n"
    "Анкета для составления вашего Geek-кода на текстовом экране 80x25.\n"
    "\n"
    "  -s         без заставки\n"
    "  -h         без вступления\n"
    "  -fИМЯ      записать код в файл ИМЯ (иначе в geek.res)\n"
    "  --help     показать эту справку\n"
    "  --version  показать версию\n"
    "\n"
    "Вопросы берутся из файла geek_in.dat в текущем каталоге; файл кода\n"
    "создаётся там же и при каждом запуске пишется заново.\n"_cp866;

// The usage with the edition's notes; a copy's path is named as it is,
// where it is plain ASCII, the same in every charset.
std::string Usage(const UsageNotes& notes) {
    std::string usage(kUsage);
    const std::optional<std::string> copy =
        notes.catalogue_copy != nullptr ? notes.catalogue_copy() : std::nullopt;
    // Bytes from 0x80 up fail whether char is signed or not, so no foreign charset mixes with the
    // CP866 text; control characters fail too, and the whole hint is then dropped.
    if (copy &&
        std::all_of(copy->begin(), copy->end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
        usage += "Образец каталога: "_cp866;
        usage += *copy;
        usage += "; скопируйте его в свой каталог:\n"_cp866;
        usage += "  cp " + ShellWord(*copy) + " .\n";
    }
    usage += "Подробнее: "_cp866;
    usage += notes.more;
    usage += "\n";
    return usage;
}

}  // namespace

std::string ShellWord(std::string_view text) {
    // all_of holds for an empty range, so empty text is excluded here and comes out as '' instead
    // of vanishing from the command.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
               std::string_view("/._-+,:@").find(c) != std::string_view::npos;
    });
    if (plain) {
        return std::string(text);
    }
    std::string quoted = "'";
    for (const char c : text) {
        // Nothing can be escaped inside single quotes, so each quote closes the string, adds \'
        // and reopens it: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::optional<std::string> InquiryAnswer(const CommandLine& command_line, const UsageNotes& notes) {
    for (int i = 1; i <= command_line.WordCount(); ++i) {
        const std::string word = command_line.Word(i);
        if (word == "--help") {
            return Usage(notes);
        }
        if (word == "--version") {
            return "pundarvell " + std::string(ProgramVersion()) + "\n";
        }
    }
    return std::nullopt;
}
