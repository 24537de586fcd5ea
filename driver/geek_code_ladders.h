#pragma once
// The public Geek Code, version 3.12, as this program reads it: for each
// category its letters, its rungs from the most "+" down to the most "-"
// with what each says in our Russian, the forms off the ladder that 3.12
// gives a sense of their own, the Unix flavours and the type fields. One
// table serves the catalogue tool's check, `explain` and the page.
//
// The meanings are UTF-8 (they are only ever shown beside a reading, never
// on the DOS screen); letters and forms are ASCII, as a code is written.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// A form 3.12 writes with a sense of its own, as a whole token: "!d", "dx",
// "dpu", "d?", "a?", "!a", "P!", "N*", "h!", "r%", "z**", "!z+".
struct GeekCodeForm {
    std::string_view written;
    std::string_view meaning;
};

struct GeekCodeLadder {
    std::string_view letters;   // the category's letters as 3.12 writes them
    std::string_view name;      // for the tool's messages: "a rung of Perl"
    std::string_view title;     // the category in our Russian: "Perl"
    int top = 0;                // the highest rung has this many "+"
    int bottom = 0;             // the lowest rung has this many "-"
    std::string_view others;    // ratings off the ladder, separated by blanks
    std::string_view flavours;  // letters that may stand before the rung (Unix: UL++)
    // One meaning per rung, the highest first: rungs[0] is `top` "+",
    // rungs[top] the bare letters, the last `bottom` "-".
    std::span<const std::string_view> rungs;
    // Shape only: the rungs of the half after the colon (weight), the same
    // order; the rungs above are then the half before it (height).
    std::span<const std::string_view> second_rungs;
    std::span<const GeekCodeForm> forms;

    // The rung's height: n for n "+", -n for n "-", 0 for the bare letters;
    // nothing when the rating is no rung of this ladder. Flavour letters in
    // front of the signs are passed over.
    std::optional<int> Height(std::string_view rating) const;
    // A code that 3.12 gives a meaning of its own off the ladder (d?, h!, N*).
    bool IsOtherForm(std::string_view rating) const;
    // What the rung of this height says; empty when there is none.
    std::string_view Rung(int height) const;
    std::string_view SecondRung(int height) const;
    // The form written exactly so (with the letters: "h!", "!tv"), or none.
    const GeekCodeForm* Form(std::string_view written) const;
};

// The height a rating of one kind of sign stands for on any ladder: n for
// n "+", -n for n "-", 0 for none; nothing for a mixed one ("+-").
std::optional<int> SignHeight(std::string_view signs);

// Every 3.12 category, in the code's canonical order (the sex letters x, y
// and z each have their own entry).
std::span<const GeekCodeLadder> GeekCodeLadders();
// The category with exactly these letters, or none.
const GeekCodeLadder* FindLadder(std::string_view letters);

// One of Unix's flavour letters, written after the U (L: UL is Linux), or
// one of the 28 type fields, written after the G (CS: GCS is computer
// science): its letters and what it names.
struct GeekCodeName {
    std::string_view letters;
    std::string_view meaning;
};
std::span<const GeekCodeName> UnixFlavours();
std::span<const GeekCodeName> TypeFields();
// The flavour or the type field with exactly these letters, or none.
const GeekCodeName* FindUnixFlavour(std::string_view letters);
const GeekCodeName* FindTypeField(std::string_view letters);

// The general modifiers of 3.12, by their sign: "@" varies, "$" for a living,
// "?" knows nothing of it, "!" (before the letters) refuses or has none,
// ">" wants to be, "(" a range or a crossover. Empty for any other sign.
std::string_view GeneralModifierMeaning(std::string_view sign);

// The 3.12 category that a slot with these letters writes: the one with
// exactly these letters, or one whose letters do not fit the field and begin
// with them (PGP in the two-letter field), whose codes then carry the rest.
struct LadderMatch {
    const GeekCodeLadder& ladder;
    std::string_view carried;  // the letters every code must begin with
};
std::optional<LadderMatch> MatchLadder(std::string_view letters, std::size_t field_size);

// The 3.12 category whose letters begin these longer ones: a reader who
// matches a token by its start takes "dm" for a dress variant.
const GeekCodeLadder* LadderBegunBy(std::string_view letters);

// What a 3.12 reader understands by one of the program's modifier marks in
// the category with these letters, where 3.12 gives that mark a meaning of
// its own there (z* is a pervert, h! lives with the parents): UTF-8 text,
// empty where the mark means there what it means everywhere.
std::string_view MarkReading(std::string_view category_letters, std::string_view mark);
