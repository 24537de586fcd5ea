#pragma once
// Where the questions of a run start, for the page's "previous question":
// the keys the program has taken, in order, and for each stretch of keys up
// to an Enter what the screen asked when its first key was read. A list is
// a question; so is a line to type, unless it asks again what the line
// before the pause asked (a refused answer asked anew); the pause that waits
// for Enter is none. The program is deterministic in its keys: a fresh run
// given the keys before a question's start waits on that question as it was
// first shown.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/device.h"
#include "console/text_screen.h"

class QuestionTrail {
public:
    // A key the program will take in its turn (the device keeps it).
    void Kept(Key key) { keys_.push_back(key); }
    std::size_t KeptCount() const { return keys_.size(); }
    // The program shows this screen with `read` of the kept keys read.
    void Shown(std::size_t read, const TextScreen& screen);
    // The run ended with `read` keys read: the stretch it ended in (by ESC,
    // say) counts as answered.
    void Ended(std::size_t read) { ended_at_ = read; }

    // With `read` keys read, the number of keys before the start of the
    // last question answered; nothing before the first answer.
    std::optional<std::size_t> PreviousQuestion(std::size_t read) const;
    // The first `count` keys, in the order the program took them.
    std::vector<Key> FirstKeys(std::size_t count) const;

private:
    enum class Asks { kList, kLine, kPause };
    struct Stretch {
        std::size_t start = 0;  // the index of its first key
        Asks asks = Asks::kPause;
        // A line's window and the text of the window's top row: its prompt.
        WindowRect window;
        std::string prompt;
        bool question = false;
    };

    static Stretch Sighted(std::size_t start, const TextScreen& screen);
    bool StartsStretch(std::size_t read) const;
    bool AsksAgain(const Stretch& line) const;
    void Begun(Stretch stretch);
    bool Answered(const Stretch& stretch, std::size_t read) const;

    std::vector<Key> keys_;
    std::vector<Stretch> stretches_;  // those whose first key was read
    std::optional<Stretch> next_;     // the one the program waits to begin
    std::optional<std::size_t> ended_at_;
};
