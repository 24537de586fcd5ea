#pragma once
// The two words that ask about the program instead of running it. They are
// answered before anything is opened or drawn: started as an ordinary run,
// "--help" (which holds "-h") would empty the last result file.

#include <optional>
#include <string>

#include "console/command_line.h"

// For the first word that is exactly "--help" or "--version": the usage or
// the version line, CP866 text with LF line ends. Nothing for any other
// command line, which runs the program under the option rules.
std::optional<std::string> InquiryAnswer(const CommandLine& command_line);
