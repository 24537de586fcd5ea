/*
 * Compares two text screens and puts into Russian words what a listener should hear of the change.
 * A screen showing a list is described by its question, marked line and tick; other screens by the
 * characters typed or rubbed out, or by their changed rows. Sentences about lists are built in
 * CP866 and converted once, on the way out. The class keeps the last screen heard as the baseline:
 * Typing may speak repeatedly against it while text appears, and Settle then says what remains and
 * makes the shown screen the new baseline.
 */
#include "web/screen_announcer.h"

#include <optional>
#include <string_view>
#include <vector>

#include "console/cp866.h"
#include "web/list_on_screen.h"
#include "web/spoken_text.h"

namespace {

std::string Number(long long n) {
    return std::to_string(n);
}

// The Russian word form after a number: 1 пункт, 2 пункта, 5 пунктов.
std::string_view Plural(long long n, std::string_view one, std::string_view few,
                        std::string_view many) {
    const long long tens = n % 100;
    const long long units = n % 10;
    // Tested before the last digit, which would mislead here: 11 and 111 end in 1 yet take the
    // "many" form, while 21 takes "one" and 22 "few".
    if (tens >= 11 && tens <= 14) {
        return many;
    }
    if (units == 1) {
        return one;
    }
    return units >= 2 && units <= 4 ? few : many;
}

std::string Counted(long long n, std::string_view one, std::string_view few,
                    std::string_view many) {
    return Number(n) + " " + std::string(Plural(n, one, few, many));
}

// A sentence's text and the stop after it, unless it ends in one.
std::string Sentence(const std::string& text) {
    // Empty text gives a lone blank, since npos equals size() - 1 when the size is 0; NewQuestion
    // therefore leaves an empty title out itself.
    return text + (text.find_last_of(".?!:") == text.size() - 1 ? " " : ". ");
}

std::string MarkedLine(const ListOnScreen& list) {
    const ListLine& line = list.Marked();
    const auto index = static_cast<int>(list.marked);
    std::string said = (line.text.empty() ? std::string("пустая строка"_cp866) : line.text) + ", ";
    if (line.modifier) {
        // Modifiers follow the values in the same vector and are counted from 1 again: with 5
        // values, index 6 is modifier 2.
        said += std::string("дополнительное "_cp866) + Number(index - list.values + 1) +
                std::string(" из "_cp866) + Number(list.Modifiers());
    } else {
        said += Number(index + 1) + std::string(" из "_cp866) + Number(list.values);
    }
    return said + std::string(line.ticked ? ", отмечено"_cp866 : ", не отмечено"_cp866);
}

std::string NewQuestion(const ListOnScreen& list) {
    std::string said = list.title.empty() ? std::string() : Sentence(list.title);
    if (!list.has_heading) {
        said += Counted(list.values, "пункт"_cp866, "пункта"_cp866, "пунктов"_cp866);
    } else {
        said += Counted(list.values, "значение"_cp866, "значения"_cp866, "значений"_cp866);
        // The "few" and "many" forms are the same word because a Russian adjective used as a noun
        // takes the genitive plural after 2 to 4 as well.
        said += std::string(" и "_cp866) + Counted(list.Modifiers(), "дополнительное"_cp866,
                                                   "дополнительных"_cp866, "дополнительных"_cp866);
    }
    return Sentence(said) + MarkedLine(list);
}

// A tick the list refused with its tone: the limit it met. With no
// modifier ticked, a refused modifier is one of a list that takes none.
std::string Refusal(const ListOnScreen& list) {
    if (list.Marked().modifier) {
        for (int i = list.values; i < static_cast<int>(list.lines.size()); ++i) {
            if (list.lines[static_cast<std::size_t>(i)].ticked) {
                return std::string(
                    "Отметить можно только одно дополнительное значение: сначала снимите "
                    "прежнюю отметку."_cp866);
            }
        }
        return std::string("В этом вопросе дополнительные значения не отмечаются."_cp866);
    }
    const int ticked = list.TickedValues();
    if (ticked == 1) {
        return std::string(
            "Отметить можно только одно значение: сначала снимите прежнюю отметку."_cp866);
    }
    // The limit is read off the ticks themselves: if a further tick is refused while 3 stand, the
    // most allowed is 3.
    if (ticked > 1) {
        return std::string("Отметить можно не больше "_cp866) + Number(ticked) +
               std::string(" значений: сначала снимите одну из отметок."_cp866);
    }
    return std::string("Эту строку отметить нельзя."_cp866);
}

std::string ListChange(const std::optional<ListOnScreen>& before, const ListOnScreen& after,
                       Between between) {
    // The tests run from the widest change to the narrowest. Past this one both lists have the
    // same lines, so the two marked indexes can be compared.
    if (!before || !before->SameQuestion(after)) {
        return NewQuestion(after);
    }
    if (before->marked != after.marked) {
        return MarkedLine(after);
    }
    if (before->Marked().ticked != after.Marked().ticked) {
        return std::string(after.Marked().ticked ? "отмечено"_cp866 : "снято"_cp866);
    }
    // A refused tick leaves the list as it was, so the screens alone cannot reveal it; the tone or
    // the space key has to. Without either, nothing is said.
    return between.tone_sounded || between.space_last ? Refusal(after) : std::string();
}

// One changed row that is the cursor's: the characters just typed before
// the cursor, or those rubbed out from it on. Nothing for other changes.
std::optional<std::string> EchoChange(const TextScreen& before, const TextScreen& after, int row) {
    if (row != after.ScreenRow()) {
        return std::nullopt;
    }
    const std::string was = before.RowText(row);
    const std::string now = after.RowText(row);
    std::size_t from = 0;
    // The row must differ between the two screens, as TextChange ensures: neither scan checks for
    // the end of the text, and the difference is what stops them.
    while (was[from] == now[from]) {
        ++from;
    }
    std::size_t to = now.size() - 1;
    while (was[to] == now[to]) {
        --to;
    }
    // The cursor's column as an index from 0. Typing a letter in column 5 changes index 4 and
    // leaves the cursor at index 5, so to + 1 matches it; rubbing that letter out brings the
    // cursor back to index 4, which is from.
    const auto cursor = static_cast<std::size_t>(after.ScreenColumn() - 1);
    const std::string typed = now.substr(from, to - from + 1);
    if (to + 1 == cursor) {
        // A typed blank would be silent if spoken as it is, so it is named.
        return typed.find_first_not_of(' ') == std::string::npos ? std::string("пробел"_cp866)
                                                                 : typed;
    }
    if (from == cursor && typed.find_first_not_of(' ') == std::string::npos) {
        // The new cells are blank, so what was rubbed out comes from the earlier row.
        return std::string("стёрто "_cp866) + was.substr(from, to - from + 1);
    }
    return std::nullopt;
}

// A blank typed over a blank changes no cell: only the cursor moved on.
bool TypedOverBlank(const TextScreen& before, const TextScreen& after) {
    return after.ScreenRow() == before.ScreenRow() &&
           after.ScreenColumn() == before.ScreenColumn() + 1 &&
           after.At(before.ScreenColumn(), before.ScreenRow()).character == ' ';
}

// The changed rows in full, one line each, as UTF-8.
std::string TextChange(const TextScreen& before, const TextScreen& after) {
    std::vector<int> rows;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        if (before.RowText(row) != after.RowText(row)) {
            rows.push_back(row);
        }
    }
    if (rows.empty()) {
        return TypedOverBlank(before, after) ? SpokenText("пробел"_cp866) : std::string();
    }
    // An echo is tried only when a single row changed; with more, or when the change does not fit
    // the cursor, the rows are read in full.
    if (rows.size() == 1) {
        if (const auto echo = EchoChange(before, after, rows.front())) {
            return SpokenText(*echo);
        }
    }
    std::string said;
    for (const int row : rows) {
        const std::string text = TrimmedCells(after, row);
        // A row that became blank adds nothing, so clearing the screen alone gives an empty
        // announcement.
        if (!text.empty()) {
            said += said.empty() ? "" : "\n";
            said += SpokenRow(after, row, text);
        }
    }
    return said;
}

}  // namespace

std::string Announcement(const TextScreen& before, const TextScreen& after, Between between) {
    if (const std::optional<ListOnScreen> list = ListOn(after)) {
        // When the earlier screen showed no list, ListChange gets nothing to compare with and
        // introduces the question in full.
        return SpokenText(ListChange(ListOn(before), *list, between));
    }
    return TextChange(before, after);
}

std::string CodeAnnouncement(const TextScreen& screen) {
    std::string code;
    const auto add = [&](const std::string& text) {
        if (!text.empty()) {
            code += (code.empty() ? "" : " ") + text;
        }
    };
    // With the label on its row, the code is gathered from the fixed rows below; otherwise from
    // every row that starts with the file prefix, with the prefix cut off. Pieces are joined by
    // one blank, and empty ones are skipped.
    if (TrimmedCells(screen, kCodeLabelRow).starts_with(kCodeLabel)) {
        for (int row = kCodeFirstRow; row <= kCodeLastRow; ++row) {
            add(TrimmedCells(screen, row));
        }
    } else {
        for (int row = 1; row <= TextScreen::kRows; ++row) {
            const std::string text = TrimmedCells(screen, row);
            if (text.starts_with(kFileCodePrefix)) {
                add(Trimmed(std::string_view(text).substr(kFileCodePrefix.size())));
            }
        }
    }
    if (code.empty()) {
        return SpokenText("Кода на экране пока нет."_cp866);
    }
    return CyrillicText(std::string(kCodeLabel) + " " + code);
}

std::string ScreenAnnouncer::Typing(const TextScreen& shown) {
    if (ListOn(shown)) {
        return {};
    }
    // The baseline stays unchanged here, so successive calls compare with the same screen, and
    // typed_ carries the progress between them.
    std::string said = TypedOutSpeech(heard_, shown, typed_, false);
    // Once something was said this stays set until Settle, even if later calls return nothing.
    typed_said_ = typed_said_ || !said.empty();
    return said;
}

std::string ScreenAnnouncer::Settle(const TextScreen& shown) {
    // If part of the text was already spoken, a full comparison would repeat it, so the typed-out
    // speech is finished instead. A list is announced as a list even then.
    std::string said = typed_said_ && !ListOn(shown) ? TypedOutSpeech(heard_, shown, typed_, true)
                                                     : Announcement(heard_, shown, between_);
    // The baseline moves only after the words are made from the old one. Clearing the rest keeps
    // an earlier tone or space from being taken for a refusal next time.
    heard_ = shown;
    typed_ = {};
    typed_said_ = false;
    between_ = {};
    return said;
}
