#pragma once
// What a catalogue must hold for the interview to show and compose its
// categories as meant: the field maxima, the counts the choice list is
// called with, the default entry, and the widths of the screen rows.

#include <string>
#include <vector>

#include "catalogue_source.h"

// An error is a catalogue the interview cannot show or compose as meant. A
// warning is a code that others will read otherwise than the catalogue
// means it: a catalogue may keep it on purpose, so warnings alone leave the
// catalogue clean.
struct Finding {
    int slot = 0;
    int line = 0;  // 0 when the catalogue comes from a record file
    std::string message;
    std::string letters;  // the slot's letters, named with the warnings
    bool warning = false;
};

// What build refuses: texts over their field's maximum (letters 2, title
// 80, code 3, description 70, in CP866 characters), and letters and codes
// that hold a control byte or a blank, which would split the code line or
// its tokens in the result file.
std::vector<Finding> BuildRefusals(const SourceCatalogue& catalogue);

// Fields of a record file whose length byte is above their maximum: the
// program takes such a text up to the maximum or to its first zero byte.
std::vector<Finding> OverlongFindings(const SourceCatalogue& catalogue);

// Every finding, build's refusals and the overlong fields included, ordered
// by slot. The warnings, for the slots the interview asks: letters or codes
// that are not ASCII (a Cyrillic look-alike is then read as the Latin letter
// it mimics for the other checks), letters the program's own tokens use
// (a, c, g), letters another asked slot has too (but for the colon pairs'
// second halves), letters of our own that begin like a 3.12 category's, a
// sex variant lettered as another sex, six values in a category that keeps
// the modifiers only below six, an entry 3 (the default) off the empty
// middle, a sign category's code other than what it writes; for a category
// that 3.12 knows by its letters, every shown value one of its rungs (or a
// form 3.12 gives a meaning of its own); and the values of every ladder,
// 3.12's or our own, listed from the most "+" down. For the professions:
// letters that are not ASCII, and two professions with the same letters.
std::vector<Finding> CheckCatalogue(const SourceCatalogue& catalogue);
