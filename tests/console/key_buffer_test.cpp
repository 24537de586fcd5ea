#include "console/key_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_codes.h"

namespace {

// Keys written as text: a letter is itself, '^' an extended Down (0, 80),
// 'C' Ctrl-Break.
std::vector<Key> Keys(const std::string& text) {
    std::vector<Key> keys;
    for (const char c : text) {
        keys.push_back(c == '^'   ? Key{0, scan::kDown}
                       : c == 'C' ? Key{keys::kCtrlBreak, 0}
                                  : Key{static_cast<std::uint8_t>(c), 0});
    }
    return keys;
}

std::vector<Key> Drain(KeyBuffer& buffer) {
    std::vector<Key> keys;
    while (!buffer.Empty()) {
        keys.push_back(buffer.Pop());
    }
    return keys;
}

TEST(KeyBuffer, KeepsFifteenUnreadKeysAndDropsTheRest) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"abcdefghijklmno", "abcdefghijklmno"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmno"},
        // An extended key takes one place, not two.
        {"^^^^^^^^^^^^^^^^^^", "^^^^^^^^^^^^^^^"},
        {"ab^cd^efghijklmnop", "ab^cd^efghijklm"},
        // Ctrl-Break gets through a full buffer, once.
        {"abcdefghijklmnopCqC", "abcdefghijklmnoC"},
        {"abCdefghijklmnopCq", "abCdefghijklmno"},
    };
    for (const Case& c : cases) {
        KeyBuffer buffer;
        for (const Key& key : Keys(c.typed)) {
            buffer.Push(key);
        }
        EXPECT_EQ(Drain(buffer), Keys(c.kept)) << c.typed;
    }
}

// A key read makes room for one more, across the ring's end too.
TEST(KeyBuffer, ReadingMakesRoomInOrder) {
    KeyBuffer buffer;
    for (const Key& key : Keys("abcdefghijklmno")) {
        buffer.Push(key);
    }
    std::vector<Key> read;
    for (int i = 0; i < 5; ++i) {
        read.push_back(buffer.Pop());
    }
    EXPECT_EQ(read, Keys("abcde"));
    for (const Key& key : Keys("pqrstuvwxy")) {
        buffer.Push(key);
    }
    EXPECT_TRUE(buffer.Holds('t'));
    EXPECT_FALSE(buffer.Holds('u'));
    EXPECT_EQ(Drain(buffer), Keys("fghijklmnopqrst"));
}

}  // namespace
