/*
 * Builds lists of keys and plays them back to the program under test. The script's calls append to
 * one vector and return the script itself, so they chain; the device takes its keys from that
 * vector when constructed, and ReadKey walks them by index. Tones are logged against the virtual
 * clock, which only WaitMs moves.
 */
#include "console/scripted_device.h"

#include "console/cp866.h"
#include "console/key_codes.h"

KeyScript& KeyScript::Repeat(Key key, int times) {
    for (int i = 0; i < times; ++i) {
        keys_.push_back(key);
    }
    return *this;
}

KeyScript& KeyScript::Type(std::string_view utf8_text) {
    std::size_t pos = 0;
    while (pos < utf8_text.size()) {
        // DecodeUtf8 moves pos on, which is what ends the loop; a character that gives a negative
        // byte adds no key.
        const int byte = cp866::FromCodePoint(cp866::DecodeUtf8(utf8_text, pos), true);
        if (byte >= 0) {
            keys_.push_back(Key{static_cast<std::uint8_t>(byte), 0});
        }
    }
    return *this;
}

KeyScript& KeyScript::Char(std::uint8_t code) {
    return Repeat(Key{code, 0}, 1);
}
KeyScript& KeyScript::Extended(std::uint8_t scan) {
    return Repeat(Key{0, scan}, 1);
}
KeyScript& KeyScript::Enter(int times) {
    return Repeat(Key{keys::kEnter, 0}, times);
}
KeyScript& KeyScript::Esc() {
    return Char(keys::kEsc);
}
KeyScript& KeyScript::Space(int times) {
    return Repeat(Key{keys::kSpace, 0}, times);
}
KeyScript& KeyScript::Backspace(int times) {
    return Repeat(Key{keys::kBackspace, 0}, times);
}
KeyScript& KeyScript::CtrlC() {
    return Char(keys::kCtrlBreak);
}
KeyScript& KeyScript::Up(int times) {
    return Repeat(Key{0, scan::kUp}, times);
}
KeyScript& KeyScript::Down(int times) {
    return Repeat(Key{0, scan::kDown}, times);
}
KeyScript& KeyScript::Left(int times) {
    return Repeat(Key{0, scan::kLeft}, times);
}
KeyScript& KeyScript::Right(int times) {
    return Repeat(Key{0, scan::kRight}, times);
}

KeyScript& KeyScript::Then(const KeyScript& more) {
    keys_.insert(keys_.end(), more.keys_.begin(), more.keys_.end());
    return *this;
}

void ScriptedDevice::Show(const TextScreen& screen) {
    last_shown_ = screen;
    ++shows_;
}

Key ScriptedDevice::ReadKey() {
    if (next_key_ >= keys_.size()) {
        throw ScriptExhausted();
    }
    return keys_[next_key_++];
}

void ScriptedDevice::ToneOn(unsigned hertz) {
    tones_.push_back(ToneEvent{hertz, clock_ms_, 0});
}

void ScriptedDevice::ToneOff() {
    // Only the newest tone can be stopped: begun at 100 and stopped after a wait of 50, it keeps
    // stop_ms 150 however often ToneOff is called again.
    if (!tones_.empty() && tones_.back().stop_ms == 0) {
        tones_.back().stop_ms = clock_ms_;
    }
}
