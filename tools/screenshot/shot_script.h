#pragma once
// The list of pictures to take: each shot names its picture and gives the
// command-line words and the keys of one whole run, in a small text format.
//
//   # a comment line
//   shot name_prompt        starts shot "name_prompt" (name_prompt.png)
//   options -s -h           the command-line words (none if left out)
//   type Вася               the rest of the line, typed key by key
//   enter 2                 a key, optionally repeated: enter, space, esc,
//                           backspace, up, down, left, right
//
// The picture is the screen at the moment the program wants a key that the
// shot no longer gives (or the last screen, if the run ends with its last key).

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/scripted_device.h"

struct Shot {
    std::string name;
    int line = 0;  // of its "shot" line
    std::vector<std::string> options;
    KeyScript keys;
};

struct ShotScriptError : std::runtime_error {
    ShotScriptError(int line_number, const std::string& message)
        : std::runtime_error(message), line(line_number) {}
    int line;
};

// Throws ShotScriptError at the first line that is not understood.
std::vector<Shot> ParseShots(std::string_view text);
