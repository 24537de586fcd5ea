#include "terminal/key_decoder.h"

#include <algorithm>

#include "console/cp866.h"
#include "console/key_codes.h"
#include "console/pc_keys.h"

namespace {

using keys::kEnter;
using keys::kEsc;
constexpr std::uint8_t kBel = 0x07;
// Long enough for any key's parameters; a longer one is no key.
constexpr std::size_t kParameterLimit = 16;

// Keys whose sequence ends in a letter (CSI or SS3, with or without
// modifier parameters); the lower-case arrows are rxvt's modified ones.
int LetterKeyScan(char final) {
    switch (final) {
        case 'A':
        case 'a':
            return scan::kUp;
        case 'B':
        case 'b':
            return scan::kDown;
        case 'C':
        case 'c':
            return scan::kRight;
        case 'D':
        case 'd':
            return scan::kLeft;
        case 'H':
            return scan::kHome;
        case 'F':
            return scan::kEnd;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return scan::kF1 + (final - 'P');
        default:
            return 0;
    }
}

// Keys of the form CSI n ~ (rxvt ends modified ones in $, ^ or @ instead).
int NumberedKeyScan(int number) {
    switch (number) {
        case 1:
        case 7:
            return scan::kHome;
        case 2:
            return scan::kInsert;
        case 3:
            return scan::kDelete;
        case 4:
        case 8:
            return scan::kEnd;
        case 5:
            return scan::kPageUp;
        case 6:
            return scan::kPageDown;
        default:
            break;
    }
    if (number >= 11 && number <= 15) {
        return scan::kF1 + (number - 11);
    }
    if (number >= 17 && number <= 21) {
        return scan::kF6 + (number - 17);
    }
    return 0;
}

bool IsNumberedKeyFinal(char final) {
    return final == '~' || final == '$' || final == '^' || final == '@';
}

// The first parameter's number, or -1 when it has none. A number above
// every key's is held at kNumberCap, so any run of digits stays in range.
int FirstNumber(std::string_view parameters) {
    constexpr int kNumberCap = 1000;
    int number = -1;
    for (const char c : parameters) {
        if (c < '0' || c > '9') {
            break;
        }
        number = std::min(std::max(number, 0) * 10 + (c - '0'), kNumberCap);
    }
    return number;
}

// Mouse reports, terminal answers and the like mark their parameters so.
bool IsPrivate(std::string_view parameters) {
    return !parameters.empty() && parameters.front() >= '<' && parameters.front() <= '?';
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        Byte(static_cast<std::uint8_t>(c));
    }
}

void KeyDecoder::Silence() {
    if (state_ == State::kEscape) {
        keys_.push_back(Key{kEsc, 0});
    }
    // ESC O, ESC P and ESC X open sequences; with nothing after them they
    // were Alt+O, Alt+P and Alt+X.
    if ((state_ == State::kSs3 && parameters_.empty()) ||
        (state_ == State::kString && string_opener_ != 0)) {
        Emit(*pc_keys::AltOfUsKey(state_ == State::kSs3 ? 'O' : string_opener_));
    }
    state_ = State::kGround;
    alt_ = false;
}

Key KeyDecoder::PopKey() {
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

// Ctrl-C is never part of a sequence: it ends what is unfinished as silence
// would (a pending ESC is the ESC key first) and is Ctrl-C, so that a
// break typed over a laggy link is never lost. Only a mouse report's
// values are raw bytes, any of which may be 3.
void KeyDecoder::Byte(std::uint8_t byte) {
    if (byte == keys::kCtrlBreak && state_ != State::kMouse) {
        Silence();
        Character(byte);
        return;
    }
    switch (state_) {
        case State::kGround:
            Ground(byte);
            break;
        case State::kEscape:
            Escape(byte);
            break;
        case State::kCsi:
            Csi(byte);
            break;
        case State::kLinuxFunction:
            state_ = State::kGround;
            if (byte >= 'A' && byte <= 'E') {
                Extended(scan::kF1 + (byte - 'A'));
            }
            break;
        case State::kSs3:
            Ss3(byte);
            break;
        case State::kString:
            string_opener_ = 0;
            if (byte == kBel) {
                state_ = State::kGround;
            } else if (byte == kEsc) {
                state_ = State::kStringEscape;
            }
            break;
        case State::kStringEscape:
            // ESC \ ends the string; any other ESC starts a new sequence.
            state_ = State::kEscape;
            if (byte == '\\') {
                state_ = State::kGround;
            } else {
                Escape(byte);
            }
            break;
        case State::kUtf8:
            Utf8(byte);
            break;
        case State::kMultibyte:
            Multibyte(byte);
            break;
        case State::kMouse:
            Mouse(byte);
            break;
    }
}

void KeyDecoder::Ground(std::uint8_t byte) {
    if (byte == kEsc) {
        state_ = State::kEscape;
    } else if (byte < 0x80) {
        const std::optional<Key> key = pc_keys::Typed(byte);
        Character(key ? key->code : -1);
    } else if (high_bytes_ != nullptr) {
        Character((*high_bytes_)[byte - 0x80]);
    } else if (multibyte_ != nullptr) {
        state_ = State::kMultibyte;
        Multibyte(byte);
    } else {
        StartUtf8(byte);
    }
}

void KeyDecoder::Escape(std::uint8_t byte) {
    parameters_.clear();
    intermediate_ = false;
    switch (byte) {
        case '[':
            state_ = State::kCsi;
            return;
        case 'O':
            state_ = State::kSs3;
            return;
        case ']':
        case 'P':
        case 'X':
        case '^':
        case '_':
            state_ = State::kString;
            string_opener_ = pc_keys::ScanOfUsKey(byte) != 0 ? static_cast<char>(byte) : '\0';
            return;
        case kEsc:
            keys_.push_back(Key{kEsc, 0});  // the first of two ESC presses
            return;
        default:
            state_ = State::kGround;
            if (const auto alt_key = pc_keys::AltOfUsKey(byte)) {
                Emit(*alt_key);
                return;
            }
            alt_ = true;
            Ground(byte);
    }
}

void KeyDecoder::Csi(std::uint8_t byte) {
    const bool first = parameters_.empty() && !intermediate_;
    if (first && byte == '[') {
        state_ = State::kLinuxFunction;
    } else if (first && byte == 'M') {
        // A mouse report that another program left switched on: button and
        // position follow as three raw bytes, whatever they are.
        state_ = State::kMouse;
        mouse_left_ = 3;
        mouse_lead_ = false;
    } else if (byte >= 0x30 && byte <= 0x3F) {
        if (parameters_.size() <= kParameterLimit) {
            parameters_ += static_cast<char>(byte);
        }
    } else if (byte >= 0x20 && byte <= 0x2F && byte != '$') {
        intermediate_ = true;
    } else if (byte == '$' || (byte >= 0x40 && byte <= 0x7E)) {
        state_ = State::kGround;
        if (intermediate_ || IsPrivate(parameters_) || parameters_.size() > kParameterLimit) {
            return;
        }
        const char final = static_cast<char>(byte);
        const int number = FirstNumber(parameters_);
        // A letter key's first parameter is 1 when modifiers follow; other
        // numbers mark answers such as the cursor report CSI row;column R.
        const int scan = IsNumberedKeyFinal(final) ? NumberedKeyScan(number)
                         : number <= 1             ? LetterKeyScan(final)
                                                   : 0;
        if (scan != 0) {
            Extended(scan);
        }
    } else {
        Abandon(byte);
    }
}

void KeyDecoder::Ss3(std::uint8_t byte) {
    if (byte >= 0x30 && byte <= 0x3F) {
        // Old xterms put modifiers here: the plain key is meant. The mark
        // tells the sequence from a bare Alt+O.
        parameters_.assign(1, static_cast<char>(byte));
        return;
    }
    if (byte < 0x40 || byte > 0x7E) {
        Abandon(byte);
        return;
    }
    state_ = State::kGround;
    if (byte == 'M') {
        keys_.push_back(Key{kEnter, 0});  // the keypad's Enter
    } else if (const int scan = LetterKeyScan(static_cast<char>(byte)); scan != 0) {
        Extended(scan);
    }
}

void KeyDecoder::StartUtf8(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        utf8_left_ = 1;
        utf8_minimum_ = 0x80;
        code_point_ = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        utf8_left_ = 2;
        utf8_minimum_ = 0x800;
        code_point_ = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        utf8_left_ = 3;
        utf8_minimum_ = 0x10000;
        code_point_ = lead & 0x07;
    } else {
        Character(-1);
        return;
    }
    state_ = State::kUtf8;
}

void KeyDecoder::Utf8(std::uint8_t byte) {
    if ((byte & 0xC0) != 0x80) {
        Abandon(byte);
        return;
    }
    code_point_ = (code_point_ << 6) | (byte & 0x3F);
    if (--utf8_left_ > 0) {
        return;
    }
    state_ = State::kGround;
    const bool valid = code_point_ >= utf8_minimum_ && code_point_ <= 0x10FFFF &&
                       (code_point_ < 0xD800 || code_point_ > 0xDFFF);
    Character(valid ? cp866::FromCodePoint(code_point_) : -1);
}

void KeyDecoder::Multibyte(std::uint8_t byte) {
    bool again = false;
    const int character = multibyte_->Take(byte, again);
    if (character == TypedCharacters::kMore) {
        return;
    }
    state_ = State::kGround;
    Character(character);
    if (again) {
        Ground(byte);
    }
}

// Each value is one raw byte, or in a UTF-8 terminal's extended mode
// (1005) a value past 95 comes as two: a lead byte and its continuation.
void KeyDecoder::Mouse(std::uint8_t byte) {
    if (mouse_lead_) {
        mouse_lead_ = false;
        if ((byte & 0xC0) == 0x80) {
            if (mouse_left_ == 0) {
                state_ = State::kGround;
            }
            return;
        }
        if (mouse_left_ == 0) {
            Abandon(byte);
            return;
        }
    }
    --mouse_left_;
    mouse_lead_ = high_bytes_ == nullptr && multibyte_ == nullptr && byte >= 0xC2 && byte <= 0xDF;
    if (mouse_left_ == 0 && !mouse_lead_) {
        state_ = State::kGround;
    }
}

void KeyDecoder::Character(int cp866_byte) {
    if (cp866_byte >= 0 && !alt_) {
        keys_.push_back(Key{static_cast<std::uint8_t>(cp866_byte), 0});
    }
    alt_ = false;
}

void KeyDecoder::Extended(int scan) {
    Emit(Key{0, static_cast<std::uint8_t>(scan)});
}

void KeyDecoder::Emit(Key key) {
    alt_ = false;
    keys_.push_back(key);
}

// A byte that cannot continue the unfinished sequence: the sequence is
// dropped and the byte read afresh.
void KeyDecoder::Abandon(std::uint8_t byte) {
    state_ = State::kGround;
    alt_ = false;
    Ground(byte);
}
