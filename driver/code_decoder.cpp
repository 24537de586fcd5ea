/*
 * Reads tokens back by matching them against a sequence of expectations built from the interview
 * order and the catalogue's pending flags. DecodeLine splits a line at blanks, and DecodeToken
 * splits a token at colons, has ReadHead try the head against one expectation after another, and
 * hands the colon pieces to AddTails. The helper readers return nothing when the text does not fit
 * exactly, which sends the search on to the next expectation. Only next_ changes after
 * construction, so the order in which tokens arrive can decide which category an ambiguous one
 * gets. The catalogue is held by reference and must outlive the decoder.
 */
#include "driver/code_decoder.h"

#include <algorithm>
#include <array>

#include "console/cp866.h"
#include "driver/geek_code_ladders.h"
#include "driver/interview.h"
#include "driver/token_rules.h"

namespace {

using Kind = Expectation::Kind;

constexpr std::string_view kGreater = ">";
// The program's "$" is a trait forced on one; 3.12's is one's living.
constexpr std::string_view kForLiving = "$";
// A constant rather than a literal where it is used: clang 14 crashes on a
// string variable initialised from a "..."_cp866 literal.
constexpr std::string_view kProfessionsHeading = "Профессии"_cp866;

std::string Heading(const CategoryRecord& record) {
    return record.Abbrev.Empty() ? record.Title.Str()
                                 : record.Title.Str() + " (" + record.Abbrev.Str() + ")";
}

// The views are copied into the part's own strings, so a part stays valid after the token's bytes
// are gone. An empty value is allowed and still counts as known.
TokenPart KnownPart(std::string_view piece, std::string heading, std::string value,
                    std::string_view mark = {}, std::string_view code = {}) {
    TokenPart part;
    part.known = true;
    part.piece = piece;
    part.code = code;
    part.heading = std::move(heading);
    part.value = std::move(value);
    part.mark = mark;
    return part;
}

// The 3.12 sense of the part's mark in the category the record's letters
// name to a reader (PG is PGP).
void AddMarkReading(const CategoryRecord& record, TokenPart& part) {
    // The reading stays empty when there is no mark or no ladder for the letters. Where a ladder
    // has no sense of its own for the mark, only "$" falls back to the general meaning, because
    // 3.12 understands that sign differently from this program.
    const std::optional<LadderMatch> match = MatchLadder(record.Abbrev.View(), kAbbrevMax);
    if (match && !part.mark.empty()) {
        part.reading = MarkReading(match->ladder.letters, part.mark);
        if (part.reading.empty() && part.mark == kForLiving) {
            part.reading = GeneralModifierMeaning(part.mark);
        }
    }
}

// A listed part leaves code empty; its piece stands in for the code, and the reading side collects
// such pieces as separate fields.
TokenPart ListedPart(std::string_view piece, std::string heading, std::string value) {
    TokenPart part = KnownPart(piece, std::move(heading), std::move(value));
    part.listed = true;
    return part;
}

TokenPart UnknownPart(std::string_view piece) {
    TokenPart part;
    part.piece = piece;
    return part;
}

// A code and the mark behind it, in the order to try them: the whole text
// as the code first, so that a code ending in a mark's sign still reads.
struct CodeAndMark {
    std::string_view code;
    std::string_view mark;
};

// Gives one or two candidates. With "*" among the marks, "+*" yields the code "+*" without a mark,
// then the code "+" with mark "*". A closing ">" is split off only when greater_behind is set,
// since the other rules write that mark in front.
std::vector<CodeAndMark> SplitMark(std::string_view text, bool greater_behind) {
    std::vector<CodeAndMark> splits = {{text, {}}};
    if (text.empty()) {
        return splits;
    }
    const std::string_view last = text.substr(text.size() - 1);
    // The last entry of ModifierMarks is left out of the search, and both uses of end() - 1 must
    // agree for the comparison to mean "not found".
    const bool is_mark =
        std::find(ModifierMarks.begin(), ModifierMarks.end() - 1, last) != ModifierMarks.end() - 1;
    if (is_mark && (greater_behind || last != kGreater)) {
        splits.push_back({text.substr(0, text.size() - 1), last});
    }
    return splits;
}

// The text of the first listed entry with this code. An empty code that no
// entry lists is still a value the interview writes (an answer beyond a
// short list), with no text.
std::optional<std::string> ValueWithCode(const CategoryRecord& record, std::string_view code) {
    // Entries behind the list's end are not tried, and if two entries share a code the earlier one
    // wins.
    for (int i = 1; i <= ListedEntryCount(record); ++i) {
        if (record.Code(i).View() == code) {
            return record.Text(i).Str();
        }
    }
    // This also lets a bare mark read: for "?" the whole text matches no code, then the split
    // leaves an empty code with mark "?", which is accepted here with an empty text.
    if (code.empty()) {
        return std::string();
    }
    return std::nullopt;
}

// A value code and a mark: "code mark", or "> code" where the mark stands in
// front, as the plain and sign rules write modifier 5.
template <typename ValueOf>
std::optional<TokenPart> ReadMarkedCore(std::string_view piece, std::string_view rest,
                                        bool greater_behind, const ValueOf& value_of,
                                        const std::string& heading) {
    // A leading ">" settles the matter: the rest must be a code as it stands, with no second mark
    // behind it, and a failure does not fall through to the splits below. So ">+" reads as code
    // "+" with mark ">".
    if (!greater_behind && rest.starts_with(kGreater)) {
        if (auto value = value_of(rest.substr(1))) {
            return KnownPart(piece, heading, *value, kGreater, rest.substr(1));
        }
        return std::nullopt;
    }
    for (const CodeAndMark& split : SplitMark(rest, greater_behind)) {
        if (auto value = value_of(split.code)) {
            return KnownPart(piece, heading, *value, split.mark, split.code);
        }
    }
    return std::nullopt;
}

// Signs "+", nothing and "-" are values 1, 2 and 3, whatever the codes.
std::optional<std::string> SignValue(const CategoryRecord& record, std::string_view sign) {
    // The position found is zero-based and entries count from 1, so "-" at position 2 gives the
    // text of entry 3. Anything longer, such as "++", is refused.
    const auto found = std::find(SignCodes.begin(), SignCodes.end(), sign);
    if (found == SignCodes.end()) {
        return std::nullopt;
    }
    return record.Text(static_cast<int>(found - SignCodes.begin()) + 1).Str();
}

// One leading minus is allowed, but at least one digit must follow, so "-" alone is not a number.
bool IsNumber(std::string_view text) {
    if (text.starts_with("-")) {
        text.remove_prefix(1);
    }
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Returns at least one piece, even for empty text, which is why DecodeToken may take front()
// unchecked. Neighbouring separators give empty pieces, and the pieces are views into the caller's
// text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// The professions: "G" and the letters of the ticked slots joined by "/";
// "G" alone when none is ticked. Every group must name a profession slot.
std::optional<std::vector<TokenPart>> ReadProfessions(const Catalogue& catalogue,
                                                      std::string_view token) {
    if (!token.starts_with("G")) {
        return std::nullopt;
    }
    const std::string heading(kProfessionsHeading);
    if (token.size() == 1) {
        return std::vector<TokenPart>{KnownPart(token, heading, std::string("не отмечены"_cp866))};
    }
    std::vector<TokenPart> parts;
    for (std::string_view letters : Split(token.substr(1), '/')) {
        // The slots are searched without regard to their pending flags, and the first one with
        // these letters wins.
        int slot = FirstProfession;
        while (slot <= LastProfession && catalogue[slot].Abbrev.View() != letters) {
            ++slot;
        }
        if (slot > LastProfession) {
            return std::nullopt;
        }
        parts.push_back(ListedPart(letters, heading, catalogue[slot].Title.Str()));
    }
    return parts;
}

// The ticked lines' codes in ascending line order, each line at most once.
bool SplitCodes(const CategoryRecord& record, std::string_view rest, int from,
                std::vector<int>& lines) {
    // Success means the whole rest was used up; on failure lines is left as it was on entry.
    if (rest.empty()) {
        return true;
    }
    for (int line = from; line <= 6; ++line) {
        const std::string_view code = ValueCode(record, line);
        // An empty code would match anywhere without using up any text, so it is passed over.
        if (!code.empty() && rest.starts_with(code)) {
            lines.push_back(line);
            if (SplitCodes(record, rest.substr(code.size()), line + 1, lines)) {
                return true;
            }
            lines.pop_back();
        }
    }
    return false;
}

std::optional<std::vector<TokenPart>> ReadMultiValue(const CategoryRecord& record,
                                                     std::string_view token) {
    std::vector<int> lines;
    if (!token.starts_with("g") || !SplitCodes(record, token.substr(1), 1, lines)) {
        return std::nullopt;
    }
    if (lines.empty()) {
        return std::vector<TokenPart>{
            KnownPart(token, Heading(record), std::string("ничего не отмечено"_cp866))};
    }
    std::vector<TokenPart> parts;
    for (const int line : lines) {
        parts.push_back(
            ListedPart(ValueCode(record, line), Heading(record), record.Text(line).Str()));
    }
    return parts;
}

// The digits are kept as text and never converted, so their number is not limited. The letter
// alone is refused.
std::optional<std::vector<TokenPart>> ReadNumber(std::string_view token, std::string_view letter,
                                                 std::string heading) {
    if (!token.starts_with(letter) || !IsNumber(token.substr(letter.size()))) {
        return std::nullopt;
    }
    return std::vector<TokenPart>{
        KnownPart(token, std::move(heading), std::string(token.substr(letter.size())))};
}

// The letters the program writes in front of a token it composes itself.
std::optional<std::vector<TokenPart>> WithLetters(std::optional<std::vector<TokenPart>> parts,
                                                  char letter) {
    if (parts) {
        for (TokenPart& part : *parts) {
            part.letters.assign(1, letter);
        }
    }
    return parts;
}

}  // namespace

// An empty list of parts also gives true, so a caller that may hold one has to test for that
// first.
bool DecodedToken::Known() const {
    return std::all_of(parts.begin(), parts.end(),
                       [](const TokenPart& part) { return part.known; });
}

// Pending flags are read only here; changing them later does not alter what the decoder expects.
// Professions, age and years are expected whatever the flags say.
CodeDecoder::CodeDecoder(const Catalogue& catalogue) : catalogue_(catalogue) {
    expected_ = {{Kind::kProfessions}, {Kind::kAge}};
    std::array<bool, kSlotCount + 1> seen{};
    for (std::size_t step = 1; step <= InterviewOrder.size(); ++step) {
        const int category = InterviewOrder[step - 1];
        // Category 0 names no slot. A category that appears at several steps gets one place, at
        // its first step, which also fixes the kind it is read as.
        if (category == 0 || seen[static_cast<std::size_t>(category)]) {
            continue;
        }
        seen[static_cast<std::size_t>(category)] = true;
        if (category == YearsCategory) {
            expected_.push_back({Kind::kYears});
        } else if (category == SexCategory) {
            // One step of the order stands for three neighbouring slots, so each pending variant
            // gets its own expectation.
            for (int variant = SexCategory; variant <= SexCategory + 2; ++variant) {
                if (catalogue.Pending(variant)) {
                    expected_.push_back({Kind::kPlain, variant});
                }
            }
        } else if (catalogue.Pending(category)) {
            expected_.push_back({KindOf(static_cast<int>(step), category), category});
        }
    }
}

// The step is tested before the category, so the multi-value step overrides the category's colon
// and sign rules. Steps count from 1.
Expectation::Kind CodeDecoder::KindOf(int step, int category) {
    if (step == MultiValueStep) {
        return Kind::kMultiValue;
    }
    if (IsColonCategory(category)) {
        return IsSignCategory(category) ? Kind::kColonSign : Kind::kColonCode;
    }
    return IsSignCategory(category) ? Kind::kSign : Kind::kPlain;
}

std::vector<DecodedToken> CodeDecoder::DecodeLine(std::string_view code_line) {
    std::vector<DecodedToken> tokens;
    for (std::string_view token : Split(code_line, ' ')) {
        if (!token.empty()) {
            tokens.push_back(DecodeToken(token));
        }
    }
    return tokens;
}

DecodedToken CodeDecoder::DecodeToken(std::string_view token) {
    std::vector<std::string_view> tails = Split(token, ':');
    const std::string_view head = tails.front();
    tails.erase(tails.begin());
    DecodedToken decoded{std::string(token), {}};
    // Ahead first, so that the interview's order settles which of two
    // categories a token reads as; then behind, for a code put together by
    // hand, which leaves the place in the order where it was.
    const auto read_at = [&](std::size_t at) {
        Parts parts = ReadHead(at, head);
        if (parts) {
            decoded.parts = std::move(*parts);
        }
        return parts.has_value();
    };
    // A match moves next_ behind the head and the colon expectations its tails used. A head read
    // at place 5 with one tail, where place 6 is a colon kind, leaves next_ at 7; the places
    // jumped over can still be reached by the loop below.
    for (std::size_t at = next_; at < expected_.size(); ++at) {
        if (read_at(at)) {
            next_ = AddTails(at, tails, decoded);
            return decoded;
        }
    }
    // The result of AddTails is dropped here on purpose: storing it would move the place
    // backwards. Nothing marks a place as used, so a repeated token can be read again.
    for (std::size_t at = 0; at < next_; ++at) {
        if (read_at(at)) {
            AddTails(at, tails, decoded);
            return decoded;
        }
    }
    // The whole token, colons included, becomes one unknown part, and next_ stays put.
    decoded.parts.push_back(UnknownPart(token));
    return decoded;
}

CodeDecoder::Parts CodeDecoder::ReadHead(std::size_t at, std::string_view head) const {
    const Expectation& expected = expected_[at];
    // Kinds without a category carry slot 0, which gives the empty record, so this lookup may come
    // before the switch.
    const CategoryRecord& record = catalogue_[expected.slot];
    switch (expected.kind) {
        case Kind::kProfessions:
            return WithLetters(ReadProfessions(catalogue_, head), 'G');
        case Kind::kAge:
            return WithLetters(ReadNumber(head, "a", std::string("Возраст"_cp866)), 'a');
        case Kind::kYears:
            return WithLetters(ReadNumber(head, "c", std::string("Лет за компьютером"_cp866)), 'c');
        case Kind::kMultiValue:
            return WithLetters(ReadMultiValue(record, head), 'g');
        case Kind::kPlain:
        case Kind::kSign:
            break;
        case Kind::kColonCode:
        case Kind::kColonSign:
            return std::nullopt;  // never the start of a token
    }
    // Matching letters are only a first test. With letters "P", the token "PG+" leaves "G+";
    // unless that reads as a value, the search goes on to later categories.
    if (!head.starts_with(record.Abbrev.View())) {
        return std::nullopt;
    }
    if (auto part = ReadCore(expected, head, head.substr(record.Abbrev.Length()))) {
        return std::vector<TokenPart>{std::move(*part)};
    }
    return std::nullopt;
}

// rest is the text without letters or colon, while piece is what the part reports as its source.
// Only the plain colon-code rule accepts ">" behind the code; the sign rules expect it in front
// even after a colon.
std::optional<TokenPart> CodeDecoder::ReadCore(const Expectation& expected, std::string_view piece,
                                               std::string_view rest) const {
    const CategoryRecord& record = catalogue_[expected.slot];
    const std::string heading = Heading(record);
    const auto code_value = [&](std::string_view code) { return ValueWithCode(record, code); };
    const auto sign_value = [&](std::string_view sign) { return SignValue(record, sign); };
    std::optional<TokenPart> part;
    switch (expected.kind) {
        case Kind::kPlain:
            part = ReadMarkedCore(piece, rest, false, code_value, heading);
            break;
        case Kind::kColonCode:
            part = ReadMarkedCore(piece, rest, true, code_value, heading);
            break;
        case Kind::kSign:
        case Kind::kColonSign:
            part = ReadMarkedCore(piece, rest, false, sign_value, heading);
            break;
        default:
            return std::nullopt;
    }
    if (part) {
        part->letters = record.Abbrev.Str();
        AddMarkReading(record, *part);
    }
    return part;
}

std::size_t CodeDecoder::AddTails(std::size_t head_at, const std::vector<std::string_view>& tails,
                                  DecodedToken& token) const {
    std::size_t at = head_at + 1;
    for (const std::string_view tail : tails) {
        // The colon stays in the piece, because the reading side uses it to tell colon parts apart
        // when it joins their codes again.
        std::string piece(":");
        piece.append(tail);
        std::optional<TokenPart> part;
        // A tail uses up a colon expectation even when its text does not fit, so the next tail is
        // read against the following one. Where no colon expectation stands at this place, the
        // tail becomes unknown and the place does not move.
        if (at < expected_.size() &&
            (expected_[at].kind == Kind::kColonCode || expected_[at].kind == Kind::kColonSign)) {
            part = ReadCore(expected_[at], piece, tail);
            ++at;
        }
        token.parts.push_back(part ? std::move(*part) : UnknownPart(piece));
    }
    return at;
}
