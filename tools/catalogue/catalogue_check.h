#pragma once
// What a catalogue must hold for the interview to show and compose its
// categories as meant: the field maxima, the counts the choice list is
// called with, the default entry, and the widths of the screen rows.

#include <string>
#include <vector>

#include "catalogue_source.h"

struct Finding {
    int slot = 0;
    int line = 0;  // 0 when the catalogue comes from a record file
    std::string message;
};

// Texts over their field's maximum (letters 2, title 80, code 3,
// description 70, in CP866 characters): build refuses them.
std::vector<Finding> FieldLimitFindings(const SourceCatalogue& catalogue);

// Every finding, the field maxima included, ordered by slot.
std::vector<Finding> CheckCatalogue(const SourceCatalogue& catalogue);
