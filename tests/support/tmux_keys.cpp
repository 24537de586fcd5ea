#include "support/tmux_keys.h"

#include <algorithm>
#include <stdexcept>

#include "console/cp866.h"

namespace {

// tmux's name of an extended key, by its scan code.
std::string ExtendedKeyName(std::uint8_t scan) {
    switch (scan) {
        case 72:
            return "Up";
        case 80:
            return "Down";
        case 75:
            return "Left";
        case 77:
            return "Right";
        case 71:
            return "Home";
        case 79:
            return "End";
        case 73:
            return "PPage";
        case 81:
            return "NPage";
        case 82:
            return "IC";
        case 83:
            return "DC";
        default:
            if (scan >= 59 && scan <= 68) {
                return "F" + std::to_string(scan - 58);
            }
            throw std::invalid_argument("no terminal key has scan code " + std::to_string(scan));
    }
}

// tmux's name of a control character's key; empty for a printable one.
std::string ControlKeyName(std::uint8_t code) {
    switch (code) {
        case 13:
            return "Enter";
        case 27:
            return "Escape";
        case 8:
            return "BSpace";
        case ' ':
            return "Space";
        default:
            if (code >= 1 && code <= 26) {
                return std::string("C-") + static_cast<char>('a' + code - 1);
            }
            return {};
    }
}

}  // namespace

// Named keys go in one send-keys call, text in one literal call, so that a
// long script costs few tmux runs while keeping its order.
void SendScript(const TmuxSession& session, const KeyScript& keys, std::size_t from,
                std::size_t to) {
    to = std::min(to, keys.Keys().size());
    std::string names;
    std::string text;
    const auto flush = [&] {
        if (!names.empty()) {
            session.SendKeys(names);
            names.clear();
        }
        if (!text.empty()) {
            session.Type(text);
            text.clear();
        }
    };
    for (std::size_t i = from; i < to; ++i) {
        const Key& key = keys.Keys()[i];
        const std::string name =
            key.code == 0 ? ExtendedKeyName(key.scan) : ControlKeyName(key.code);
        if (name.empty()) {
            if (!names.empty()) {
                flush();
            }
            cp866::AppendUtf8(text, cp866::kGlyphs[key.code]);
        } else {
            if (!text.empty()) {
                flush();
            }
            names += (names.empty() ? "" : " ") + name;
        }
    }
    flush();
}
