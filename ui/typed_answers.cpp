/*
 * Puts one question in a freshly cleared window and repeats it until the reply can be used.
 * AskTyped picks the number loop or the letter loop by the kind, and both read replies through
 * Ask. A refused reply gets a message and a pause, then the window is cleared for the next try.
 * Since the pauses run through WaitEnter, ESC there ends the program instead of returning.
 */
#include "ui/typed_answers.h"

#include <string_view>

#include "console/colours.h"
#include "console/cp866.h"
#include "console/numbers.h"
#include "ui/screen.h"

namespace {

constexpr int kPromptColour = colour::kLightCyan;
constexpr int kHintColour = colour::kLightGrey;
constexpr int kReplyColour = colour::kCyan;
constexpr int kMessageColour = colour::kLightRed;
constexpr int kSmileColour = colour::kYellow;
// Years beyond this draw a remark; the test is unsigned, so negatives do too.
constexpr std::uint16_t kPlausibleYears = 15;

struct Question {
    std::string_view prompt;
    std::string_view hint;
};

Question QuestionFor(TypedKind kind) {
    switch (kind) {
        case TypedKind::kYears:
            return {"Сколько лет вы пpоpаботали с компьютеpом? "_cp866, "(c)"};
        case TypedKind::kAge:
            return {"Сколько вам лет? "_cp866, "(a)"};
        // Takes kSex and any value outside the enum, just as AskTyped sends both to AskLetter.
        default:
            return {"Какого вы пола? (Введите букву: x-мужчина, y-женщина, z-сpедний pод..)"_cp866,
                    "(x,y,z)"};
    }
}

// Prompt and hint on one row, then the reply typed in cyan below them.
DosString<255> Ask(Console& console, const Question& question) {
    console.SetForeground(kPromptColour);
    console.Write(question.prompt);
    console.SetForeground(kHintColour);
    console.WriteLine(question.hint);
    console.SetForeground(kReplyColour);
    return console.ReadLine();
}

// Ends an explanation (or remark) already written: its line end and the pause.
void Pause(Console& console, std::string_view tail) {
    console.WriteLine(tail);
    WaitEnter(console);
}

void Refuse(Console& console, std::string_view tail) {
    Pause(console, tail);
    console.ClearWindow();
}

std::uint16_t AskNumber(Console& console, TypedKind kind) {
    const Question question = QuestionFor(kind);
    for (;;) {
        const NumberResult converted = ToNumber(Ask(console, question));
        // Keeps the low 16 bits. A converted -1 becomes 65535, which counts as more than 15 years,
        // and AskTyped's cast turns it back into -1.
        const auto number = static_cast<std::uint16_t>(converted.value);
        if (converted.error_position != 0) {
            console.SetForeground(kMessageColour);
            console.Write(
                "Давайте попpобуем еще pаз!.. (по-моему, вас глючит где-то на позиции "_cp866);
            console.WriteNumber(converted.error_position);
            Refuse(console, ".. )");
        }
        if (kind == TypedKind::kYears) {
            console.SetForeground(kMessageColour);
            // The remark does not refuse the answer: 16 draws it and is still returned, while 15
            // passes silently.
            if (number > kPlausibleYears) {
                Pause(console, "СЕРЬЕЗHО?!.. 8-) "_cp866);
            }
        }
        if (converted.error_position == 0) {
            return number;
        }
    }
}

int AskLetter(Console& console) {
    constexpr std::string_view kLetters = "xyz";
    const Question question = QuestionFor(TypedKind::kSex);
    for (;;) {
        const DosString<255> reply = Ask(console, question);
        // The length is tested first, so an empty reply never reaches At, which counts from 1.
        // Capitals are refused, as only the small letters are searched.
        const std::size_t letter = reply.Length() == 1 ? kLetters.find(reply.At(1)) : kLetters.npos;
        if (letter == kLetters.npos) {
            console.SetForeground(kMessageColour);
            console.Write("Давайте попpобуем еще pаз!.. Вы вводите какое-то непонятное '"_cp866);
            console.Write(reply);
            Refuse(console, "' :( ");
        }
        console.SetForeground(kSmileColour);
        if (reply == "z") {
            Pause(console, " :-) ");
        }
        if (letter != kLetters.npos) {
            // The position counts from 0 and the answer from 1: "y" is found at 1 and gives 2.
            return static_cast<int>(letter) + 1;
        }
    }
}

}  // namespace

std::int16_t AskTyped(Console& console, TypedKind kind) {
    // Rows 18 to 25, where ShowCode puts its label and the code, stay untouched by this window and
    // its clears.
    console.SetWindow(1, 1, 79, 17);
    console.ClearWindow();
    if (kind == TypedKind::kYears || kind == TypedKind::kAge) {
        return static_cast<std::int16_t>(AskNumber(console, kind));
    }
    return static_cast<std::int16_t>(AskLetter(console));
}
