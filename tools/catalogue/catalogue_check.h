#pragma once
// What a catalogue must hold for the interview to show and compose its
// categories as meant: the field maxima, the counts the choice list is
// called with, the default entry, and the widths of the screen rows.

#include <string>
#include <vector>

#include "catalogue_source.h"

// An error is a catalogue the interview cannot show or compose as meant. A
// warning is a value whose code says something else in Geek Code 3.12 than
// a reader expects: a catalogue may keep it on purpose, so warnings alone
// leave the catalogue clean.
struct Finding {
    int slot = 0;
    int line = 0;  // 0 when the catalogue comes from a record file
    std::string message;
    std::string letters;  // the slot's letters, named with the 3.12 warnings
    bool warning = false;
};

// Texts over their field's maximum (letters 2, title 80, code 3,
// description 70, in CP866 characters): build refuses them.
std::vector<Finding> FieldLimitFindings(const SourceCatalogue& catalogue);

// Fields of a record file whose length byte is above their maximum: the
// program takes such a text up to the maximum or to its first zero byte.
std::vector<Finding> OverlongFindings(const SourceCatalogue& catalogue);

// Every finding, the field maxima and the overlong fields included, ordered by slot. The warnings
// are the 3.12 ones: in the slots the interview asks, every shown value of
// a category that 3.12 knows by its letters must be one of its rungs (or a
// form 3.12 gives a meaning of its own), listed from the top of its ladder
// down. Slots of categories of our own are not checked this way.
std::vector<Finding> CheckCatalogue(const SourceCatalogue& catalogue);
