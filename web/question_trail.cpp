#include "web/question_trail.h"

#include <algorithm>
#include <string_view>

#include "console/cp866.h"
#include "console/key_codes.h"
#include "web/list_on_screen.h"

namespace {

// The program's pause types this out and then waits for Enter.
constexpr std::string_view kPausePrompt =
    "Hажмите 'Enter' для пpодолжения, 'ESC' для выхода..."_cp866;

bool IsEnter(Key key) {
    return key == Key{keys::kEnter, 0};
}

// The text before the cursor, in its row of the window, ends in the pause's prompt.
bool PauseOn(const TextScreen& screen) {
    const std::string row = screen.RowText(screen.ScreenRow());
    const auto from = static_cast<std::size_t>(screen.Window().x1 - 1);
    const auto cursor = static_cast<std::size_t>(std::max(screen.ScreenColumn() - 1, 0));
    return cursor > from &&
           std::string_view(row).substr(from, cursor - from).ends_with(kPausePrompt);
}

}  // namespace

QuestionTrail::Stretch QuestionTrail::Sighted(std::size_t start, const TextScreen& screen) {
    Stretch stretch;
    stretch.start = start;
    if (ListOn(screen)) {
        stretch.asks = Asks::kList;
    } else if (!PauseOn(screen)) {
        const WindowRect& window = screen.Window();
        stretch.asks = Asks::kLine;
        stretch.window = window;
        stretch.prompt = screen.RowText(window.y1).substr(static_cast<std::size_t>(window.x1 - 1),
                                                          static_cast<std::size_t>(window.Width()));
    }
    return stretch;
}

// A stretch begins with the run's first key and after every Enter.
bool QuestionTrail::StartsStretch(std::size_t read) const {
    return read == 0 || (read <= keys_.size() && IsEnter(keys_[read - 1]));
}

// Whether the line asks what the last question asked, a line too: a
// refused answer asked anew belongs to the same question.
bool QuestionTrail::AsksAgain(const Stretch& line) const {
    const auto last = std::find_if(stretches_.rbegin(), stretches_.rend(),
                                   [](const Stretch& stretch) { return stretch.question; });
    return last != stretches_.rend() && last->asks == Asks::kLine && last->window == line.window &&
           last->prompt == line.prompt;
}

void QuestionTrail::Begun(Stretch stretch) {
    stretch.question =
        stretch.asks == Asks::kList || (stretch.asks == Asks::kLine && !AsksAgain(stretch));
    stretches_.push_back(std::move(stretch));
}

// Only the last screen shown before a key is read is the one it answers.
void QuestionTrail::Shown(std::size_t read, const TextScreen& screen) {
    if (next_ && next_->start < read) {
        Begun(std::move(*next_));
        next_.reset();
    }
    if (StartsStretch(read)) {
        next_ = Sighted(read, screen);
    }
}

// A stretch is answered by its Enter, or by the end of the run in it.
bool QuestionTrail::Answered(const Stretch& stretch, std::size_t read) const {
    if (stretch.start >= read) {
        return false;
    }
    const auto first = keys_.begin() + static_cast<std::ptrdiff_t>(stretch.start);
    const auto last = keys_.begin() + static_cast<std::ptrdiff_t>(std::min(read, keys_.size()));
    return ended_at_ == read || std::any_of(first, last, IsEnter);
}

std::optional<std::size_t> QuestionTrail::PreviousQuestion(std::size_t read) const {
    // Newest first; an index, since clang 14 cannot take libstdc++ 12's
    // reverse_view.
    for (std::size_t i = stretches_.size(); i-- > 0;) {
        if (stretches_[i].question && Answered(stretches_[i], read)) {
            return stretches_[i].start;
        }
    }
    return std::nullopt;
}

std::vector<Key> QuestionTrail::FirstKeys(std::size_t count) const {
    return {keys_.begin(),
            keys_.begin() + static_cast<std::ptrdiff_t>(std::min(count, keys_.size()))};
}
