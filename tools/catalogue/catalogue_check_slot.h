#pragma once
// What the checks of one slot share: the slot roles the interview gives the
// numbers, the record as its author meant it, the entries the checks read,
// and how a finding names its line.

#include <string>
#include <string_view>
#include <vector>

#include "catalogue_check.h"
#include "catalogue_source.h"
#include "driver/catalogue.h"

inline constexpr int kDefaultEntry = 3;

bool IsAsked(int n);
bool IsProfession(int n);
// The plain categories and 41 and 43 take entry 3 when nothing is ticked.
bool TakesDefault(int n);
// The multi-value token is " g" and codes, whatever the record's letters.
bool WritesLetters(int n);
bool IsMultiValueCategory(int n);

// A quoted text in a message, invisible bytes escaped as in a source; cut
// where it would make the message hard to read, three dots after the
// closing quote marking the cut.
std::string Quote(std::string_view cp866_text);

// The start of a message about what letters or a code hold:
// "letters "РG" hold ", "code "+ ;" holds ".
std::string Holding(std::string_view what, std::string_view cp866_text);

// Whether letters or a code hold a byte that build refuses (a control byte
// or a blank): the refusal is their finding, and the checks of how a
// reader takes them pass them over.
bool BreaksToken(std::string_view cp866_text);

class SlotFindings {
public:
    SlotFindings(const SourceSlot& slot, std::vector<Finding>& findings);

protected:
    void Report(int line, const std::string& message);
    void Warn(int line, const std::string& message);

    int LettersLine() const;
    int EntryLine(int i) const;

    const SourceSlot& slot_;
    // The record as written, which the program shows and composes.
    const CategoryRecord record_;
    // The record as its author meant it: Cyrillic look-alikes in the letters
    // and codes read as the Latin letters they look like, so that one slip
    // gives one finding, the look-alike's own, not a train of findings about
    // a category or a rung that the letters seem to name. What the reading
    // checks take the letters and codes for.
    const CategoryRecord meant_;
    // Whether a ";" ends the list. Without one the program lists all seven
    // entries, but the checks read only the entries written, so that the
    // missing end is the one finding.
    const bool ended_;
    const int listed_;  // the entries the checks read
    std::vector<Finding>& findings_;
};
