#pragma once
// How others will read the code a slot writes: letters and codes as readers
// of the code and 3.12 decoders take them. These findings are warnings, for
// a catalogue may mean them.

#include <map>
#include <string>
#include <vector>

#include "catalogue_check.h"
#include "catalogue_source.h"

// The earlier slot with each letters, for the duplicates: asked slots and
// professions apart, since a profession's letters stand behind "G".
struct SeenLetters {
    std::map<std::string, int> asked;
    std::map<std::string, int> professions;
};

// The reading warnings of an asked slot or a profession, added to findings.
void CheckReading(const SourceSlot& slot, SeenLetters& seen, std::vector<Finding>& findings);
