/*
 * Looks through the command line for a question about the program and returns the answer as text,
 * leaving the printing to the caller.
 */
#include "driver/inquiry.h"

#include "console/cp866.h"
#include "driver/version.h"

namespace {

// Adjacent literals join before the suffix applies, so the one _cp866 at the end covers every
// line.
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
    "создаётся там же и при каждом запуске пишется заново.\n"
    "Подробнее: man pundarvell\n"_cp866;

}  // namespace

std::optional<std::string> InquiryAnswer(const CommandLine& command_line) {
    // Words count from 1; "-s --version --help" gives the version line.
    for (int i = 1; i <= command_line.WordCount(); ++i) {
        const std::string word = command_line.Word(i);
        if (word == "--help") {
            return std::string(kUsage);
        }
        if (word == "--version") {
            return "pundarvell " + std::string(ProgramVersion()) + "\n";
        }
    }
    return std::nullopt;
}
