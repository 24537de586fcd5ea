#include "driver/geek_code_ladders.h"

#include <algorithm>
#include <array>

#include "console/cp866.h"

namespace {

// Every 3.12 ladder is an unbroken run of signs, so its two ends say it all:
// d runs from d++ (suit and tie) down to d--- (punk). The forms 3.12 writes
// with "!" in front of the letters (!d, !tv, !r, !z) cannot come out of a
// slot's letters and code, so they are not here.
constexpr std::array<GeekCodeLadder, 35> kLadders = {{
    {"d", "dress", 2, 3, "x ? pu", ""},
    {"s", "shape", 3, 3, "", ""},
    {"a", "age", 3, 5, "?", ""},
    {"C", "computers", 4, 3, "", ""},
    {"U", "Unix", 4, 3, "", "BLUAVHIOSCX*"},
    {"P", "Perl", 5, 3, "!", ""},
    {"L", "Linux", 5, 3, "", ""},
    {"E", "Emacs", 3, 4, "", ""},
    {"W", "the World Wide Web", 3, 2, "", ""},
    {"N", "Usenet news", 4, 4, "*", ""},
    {"o", "the Usenet Oracle", 5, 2, "", ""},
    {"K", "Kibo", 6, 4, "", ""},
    {"w", "Microsoft Windows", 5, 3, "", ""},
    {"O", "OS/2", 3, 4, "", ""},
    {"M", "the Macintosh", 2, 2, "", ""},
    {"V", "VMS", 3, 2, "", ""},
    {"PS", "social politics", 3, 3, "", ""},
    {"PE", "economic politics", 3, 2, "", ""},
    {"Y", "cypherpunks", 3, 3, "", ""},
    {"PGP", "PGP", 4, 4, "", ""},
    {"t", "Star Trek", 3, 3, "*", ""},
    {"5", "Babylon 5", 4, 2, "", ""},
    {"X", "The X-Files", 4, 2, "", ""},
    {"R", "role-playing games", 3, 3, "*", ""},
    {"tv", "television", 3, 2, "", ""},
    {"b", "books", 4, 2, "", ""},
    {"DI", "Dilbert", 5, 3, "", ""},
    {"D", "Doom", 4, 4, "", ""},
    {"G", "the Geek Code", 5, 2, "", ""},
    {"e", "education", 5, 2, "*", ""},
    {"h", "housing", 2, 4, "! *", ""},
    {"r", "relationships", 3, 3, "* %", ""},
    {"x", "sex life", 5, 3, "* ** ?", ""},
    {"y", "sex life", 5, 3, "* ** ?", ""},
    {"z", "sex life", 5, 3, "* ** ?", ""},
}};

// The 3.12 forms that are one of the program's marks behind the letters. In
// the sex categories the mark may follow any rung (y++* is y++ and a
// pervert); 3.12 writes the others behind the bare letters, but a reader
// who sees the mark in that category takes it in that sense all the same.
struct OwnMarkMeaning {
    std::string_view letters;  // the categories, separated by blanks
    std::string_view mark;
    std::string_view reading;
};
constexpr std::array<OwnMarkMeaning, 12> kOwnMarkMeanings = {{
    {"d", "?", "понятия не имеет, во что одевается"_cp866},
    {"P", "!", "админ не даёт поставить Perl"_cp866},
    {"N", "*", "только и делает, что читает конференции"_cp866},
    {"t", "*", "узнаёт себя в Барклае, главном зануде \"Звёздного пути\""_cp866},
    {"R", "*", "считает, что жизнь и так ролевая игра"_cp866},
    {"e", "*", "жизни учится по книгам \"Автостопом по Галактике\""_cp866},
    {"h", "!", "всё ещё живёт с родителями"_cp866},
    {"h", "*", "не понимает, где живёт: лаборатория и есть дом"_cp866},
    {"r", "*", "состоит в клубе разочарованных одиночек"_cp866},
    {"r", "%", "переживает разрыв: партнёр недавно ушёл"_cp866},
    {"x y z", "*", "открыто признаёт за собой извращённые вкусы"_cp866},
    {"x y z", "?", "держит интимную жизнь в тайне: буква говорит только о поле"_cp866},
}};

// Whether a list of words separated by blanks holds this one.
bool ListHolds(std::string_view list, std::string_view word) {
    while (!list.empty()) {
        const std::size_t blank = std::min(list.find(' '), list.size());
        if (list.substr(0, blank) == word) {
            return true;
        }
        list.remove_prefix(std::min(blank + 1, list.size()));
    }
    return false;
}

// The signs of a rating, all "+" or all "-"; nothing for a mixed one.
std::optional<int> SignCount(std::string_view signs) {
    if (signs.find_first_not_of('+') == std::string_view::npos) {
        return static_cast<int>(signs.size());
    }
    if (signs.find_first_not_of('-') == std::string_view::npos) {
        return -static_cast<int>(signs.size());
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> GeekCodeLadder::Height(std::string_view rating) const {
    const std::size_t signs = std::min(rating.find_first_not_of(flavours), rating.size());
    const std::optional<int> height = SignCount(rating.substr(signs));
    if (!height || *height > top || *height < -bottom) {
        return std::nullopt;
    }
    return height;
}

bool GeekCodeLadder::IsOtherForm(std::string_view rating) const {
    return ListHolds(others, rating);
}

const GeekCodeLadder* LadderBegunBy(std::string_view letters) {
    for (const GeekCodeLadder& ladder : kLadders) {
        if (letters.size() > ladder.letters.size() && letters.starts_with(ladder.letters)) {
            return &ladder;
        }
    }
    return nullptr;
}

std::optional<LadderMatch> MatchLadder(std::string_view letters, std::size_t field_size) {
    if (letters.empty()) {
        return std::nullopt;
    }
    for (const GeekCodeLadder& ladder : kLadders) {
        if (ladder.letters == letters) {
            return LadderMatch{ladder, {}};
        }
    }
    for (const GeekCodeLadder& ladder : kLadders) {
        if (ladder.letters.size() > field_size && letters.size() == field_size &&
            ladder.letters.starts_with(letters)) {
            return LadderMatch{ladder, ladder.letters.substr(field_size)};
        }
    }
    return std::nullopt;
}

std::string_view MarkReading(std::string_view category_letters, std::string_view mark) {
    for (const OwnMarkMeaning& meaning : kOwnMarkMeanings) {
        if (meaning.mark == mark && ListHolds(meaning.letters, category_letters)) {
            return meaning.reading;
        }
    }
    return {};
}
