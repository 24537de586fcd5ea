/*
 * Keeps waiting keys in a ring of 16 places, oldest at first_, indexes wrapping: with first_ 14
 * and count_ 3, the next key goes to place 1.
 */
#include "console/key_buffer.h"

#include "console/key_codes.h"

void KeyBuffer::Push(Key key) {
    // With all 16 places taken nothing more enters, so the oldest key is never overwritten.
    const bool room = count_ < kCapacity || (key.code == keys::kCtrlBreak && count_ == kCapacity &&
                                             !Holds(keys::kCtrlBreak));
    if (!room) {
        return;
    }
    ring_[(first_ + count_) % ring_.size()] = key;
    ++count_;
}

Key KeyBuffer::Pop() {
    const Key key = ring_[first_];
    first_ = (first_ + 1) % ring_.size();
    --count_;
    return key;
}

bool KeyBuffer::Holds(std::uint8_t code) const {
    for (std::size_t i = 0; i < count_; ++i) {
        if (ring_[(first_ + i) % ring_.size()].code == code) {
            return true;
        }
    }
    return false;
}
