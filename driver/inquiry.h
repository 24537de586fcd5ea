#pragma once
// The two words that ask about the program instead of running it. They are
// answered before anything is opened or drawn: started as an ordinary run,
// "--help" (which holds "-h") would empty the last result file.

#include <optional>
#include <string>
#include <string_view>

#include "console/command_line.h"

// What the usage says that differs by edition.
struct UsageNotes {
    // Where to read more: the manual page, or the README beside the program.
    std::string_view more = "man pundarvell";
    // Where an installed copy of the sample catalogue lies, asked for only
    // when the usage is shown; none where there is no such copy.
    std::optional<std::string> (*catalogue_copy)() = nullptr;
};

// For the first word that is exactly "--help" or "--version": the usage or
// the version line, CP866 text with LF line ends. Nothing for any other
// command line, which runs the program under the option rules.
std::optional<std::string> InquiryAnswer(const CommandLine& command_line,
                                         const UsageNotes& notes = {});

// The text as one word for a POSIX shell: as it is where nothing in it is
// special, else in single quotes.
std::string ShellWord(std::string_view text);
