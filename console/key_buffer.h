#pragma once
// The PC's keyboard buffer: keys typed ahead of the program wait here, at
// most 15 of them, and a key typed while 15 wait unread is lost, as on the
// PC. An extended key (0 and its scan code) takes one place. Every device
// puts the keys it reads through one of these, so type-ahead has the same
// bound wherever the program runs.

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/device.h"

class KeyBuffer {
public:
    static constexpr std::size_t kCapacity = 15;

    // Keeps the key unless kCapacity keys wait. Ctrl-Break is kept even
    // then (once), as the PC handles it apart from the buffer.
    void Push(Key key);
    bool Empty() const { return count_ == 0; }
    std::size_t Size() const { return count_; }
    // The oldest key; the buffer must not be empty.
    Key Pop();
    // Whether a key with this character code waits.
    bool Holds(std::uint8_t code) const;

private:
    std::array<Key, kCapacity + 1> ring_{};  // one place more for Ctrl-Break
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};
