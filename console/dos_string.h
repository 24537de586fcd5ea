#pragma once
// A length-prefixed byte string of fixed capacity, as the program's texts
// are: storing a longer text keeps its first N bytes, a copy that starts
// past the end is empty, comparisons are byte-wise.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

template <std::size_t N = 255>
class DosString {
    static_assert(N > 0 && N <= 255, "a length byte holds at most 255");

public:
    static constexpr std::size_t kCapacity = N;

    constexpr DosString() = default;
    constexpr DosString(std::string_view text) { Assign(text); }  // NOLINT: texts convert freely
    template <std::size_t M>
    constexpr DosString(const DosString<M>& other) {  // NOLINT: a copy keeps what fits
        Assign(other.View());
    }

    constexpr void Assign(std::string_view text) {
        length_ = 0;
        Append(text);
    }
    constexpr void Append(std::string_view text) {
        for (const char c : text) {
            if (length_ == N) {
                return;
            }
            bytes_[length_++] = c;
        }
    }
    constexpr void Append(char c) { Append(std::string_view(&c, 1)); }
    constexpr void Clear() { length_ = 0; }
    constexpr void RemoveLast() {
        if (length_ > 0) {
            --length_;
        }
    }

    constexpr std::size_t Length() const { return length_; }
    constexpr bool Empty() const { return length_ == 0; }
    // Character at a 1-based position; 0 past the end.
    constexpr char At(std::size_t position) const {
        return position >= 1 && position <= length_ ? bytes_[position - 1] : '\0';
    }
    // Up to count characters from the 1-based position start.
    constexpr std::string_view Copy(std::size_t start, std::size_t count) const {
        if (start < 1 || start > length_) {
            return {};
        }
        const std::size_t available = length_ - (start - 1);
        return std::string_view(bytes_.data() + start - 1, count < available ? count : available);
    }

    constexpr std::string_view View() const { return std::string_view(bytes_.data(), length_); }
    constexpr operator std::string_view() const { return View(); }  // NOLINT
    std::string Str() const { return std::string(View()); }

    friend constexpr bool operator==(const DosString& a, const DosString& b) {
        return a.View() == b.View();
    }
    friend constexpr bool operator==(const DosString& a, std::string_view b) {
        return a.View() == b;
    }

private:
    std::array<char, N> bytes_{};
    std::size_t length_ = 0;
};
