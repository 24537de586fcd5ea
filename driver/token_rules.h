#pragma once
// The fixed tables of the interview and the rules that turn a choice-list
// answer into the step's token on CodeLine.

#include <array>
#include <cstdint>
#include <string_view>

#include "console/cp866.h"
#include "driver/run_state.h"

inline constexpr int MultiValueStep = 26;
inline constexpr int SexCategory = 47;
inline constexpr int YearsCategory = 50;
inline constexpr int FirstProfession = 50;
inline constexpr int LastProfession = 71;

inline constexpr std::array<std::uint8_t, 7> SignCategories = {33, 34, 35, 36, 37, 38, 45};
inline constexpr std::array<std::uint8_t, 3> ColonCategories = {41, 43, 45};

// What values 1, 2 and 3 of a sign category write, whatever their codes.
inline constexpr std::array<std::string_view, 3> SignCodes = {"+", "", "-"};

// Mark n (1 to 8) is ModifierMarks[n - 1]; number 8 stands for "no modifier
// ticked". Mark n, the choice list's modifier line n and row n of
// ModifierDescriptions name the same modifier.
inline constexpr std::array<std::string_view, 8> ModifierMarks = {"?", "*", "!", "$",
                                                                  ">", "@", "%", ""};

struct ModifierDescription {
    std::string_view mark;
    std::string_view text;
};

inline constexpr std::array<ModifierDescription, 7> ModifierDescriptions = {{
    {"?", "Вы не можете высказать своего мнения по этому вопpосу"_cp866},
    {"*", "Ваше отношение не стандаpтно, ни один ваpиант вам не подходит"_cp866},
    {"!", "Вы не хотите сообщать сведения по этому вопросу и не хотите обсуждать его"_cp866},
    {"$", "Характеристика вынуждена и не совпадает с вашим внутренним стремлением"_cp866},
    {">", "Хаpактеpистика не соответствует действительности, но желаема вами"_cp866},
    {"@", "Характеристика непостоянна и меняется в зависимости от каких-то условий"_cp866},
    {"%", "Вы не имеете физической или физиологической возможности в данном аспекте"_cp866},
}};

bool IsSignCategory(int category_no);
bool IsColonCategory(int category_no);

// Entry n of the record's listed entries (those before its last ";"); the
// empty code for any other n, so that no answer can reach past the list.
std::string_view ValueCode(const CategoryRecord& record, int n);

// Turns Answer, the choice list's result for CategoryNo at StepNo, into a
// token on CodeLine and clears the category's pending flag.
void ComposeToken(RunState& state);
