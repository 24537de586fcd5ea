#pragma once
// Turns the bytes a terminal sends for key presses into PC keys. It accepts
// the CSI, SS3 and Linux-console forms of every key whatever the terminal
// claims to be, so it needs no terminal database; it knows time only through
// Silence(), which the device calls when no byte came for kEscapeTimeoutMs.
// Ctrl-C (3) always comes through as itself, whatever it follows, except as
// one of a mouse report's raw values.

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/device.h"

// For a terminal in a single-byte charset: the CP866 byte each typed byte
// 0x80-0xFF stands for, or -1 where CP866 has no such character.
using HighByteTable = std::array<std::int16_t, 128>;

// For a terminal in a multi-byte charset other than UTF-8 (Shift JIS, Big5,
// EUC, GB18030): the character that the bytes typed from one of 0x80 or
// above on make, whose later bytes may be ASCII ones.
class TypedCharacters {
public:
    static constexpr int kMore = -2;

    virtual ~TypedCharacters() = default;
    // Takes the next byte of a character: kMore while the character is
    // unfinished, else the CP866 byte it makes ('?' where CP866 lacks it or
    // the bytes make no character). `again` is set when this byte could not
    // continue the character and is to be read afresh.
    virtual int Take(std::uint8_t byte, bool& again) = 0;
    // Forgets an unfinished character.
    virtual void Drop() = 0;
};

class KeyDecoder {
public:
    // A lone ESC followed by this much silence is the ESC key.
    static constexpr int kEscapeTimeoutMs = 25;

    // Without a table or a multi-byte charset, bytes from 0x80 up are
    // UTF-8. What is given must outlive the decoder.
    explicit KeyDecoder(const HighByteTable* high_bytes = nullptr,
                        TypedCharacters* multibyte = nullptr)
        : high_bytes_(high_bytes), multibyte_(multibyte) {}

    void Feed(std::string_view bytes);
    // No byte came for kEscapeTimeoutMs: a lone ESC becomes the ESC key and
    // anything else unfinished is dropped, so that later bytes start afresh.
    void Silence();
    // Bytes wait for more bytes or for silence.
    bool Unfinished() const { return state_ != State::kGround; }

    bool HasKey() const { return !keys_.empty(); }
    Key PopKey();

private:
    enum class State {
        kGround,
        kEscape,         // ESC seen
        kCsi,            // ESC [
        kLinuxFunction,  // ESC [ [, the Linux console's F1-F5
        kSs3,            // ESC O
        kString,         // ESC ] (OSC), ESC P (DCS) and the like, up to BEL or ST
        kStringEscape,   // ESC inside such a string
        kUtf8,           // inside a multi-byte character
        kMultibyte,      // inside a character of the multi-byte charset
        kMouse,          // the three values of an X10 mouse report, ESC [ M
    };

    void Byte(std::uint8_t byte);
    void Ground(std::uint8_t byte);
    void Escape(std::uint8_t byte);
    void Csi(std::uint8_t byte);
    void Ss3(std::uint8_t byte);
    void Utf8(std::uint8_t byte);
    void Multibyte(std::uint8_t byte);
    void Mouse(std::uint8_t byte);
    void StartUtf8(std::uint8_t lead);
    void Character(int cp866_byte);
    void Extended(int scan);
    void Emit(Key key);
    void Abandon(std::uint8_t byte);

    const HighByteTable* high_bytes_;
    TypedCharacters* multibyte_;
    State state_ = State::kGround;
    // An ESC directly before a character is an Alt combination: with a
    // Latin letter or a key of the digit row the PC's Alt key; any other
    // character is dropped, as is any key the decoder does not know.
    bool alt_ = false;
    // 'P' or 'X' while the string they opened is still empty: Alt+P and
    // Alt+X when silence follows.
    char string_opener_ = 0;
    std::string parameters_;  // of the CSI or SS3 being read
    bool intermediate_ = false;
    char32_t code_point_ = 0;
    int utf8_left_ = 0;
    int mouse_left_ = 0;
    bool mouse_lead_ = false;  // the last value's byte may lead a two-byte one
    char32_t utf8_minimum_ = 0;
    std::deque<Key> keys_;
};
