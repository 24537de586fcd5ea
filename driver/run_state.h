#pragma once
// One run's state, passed by reference: no globals.

#include <array>
#include <cstdint>

#include "console/console.h"
#include "console/dos_string.h"
#include "console/files.h"
#include "driver/catalogue.h"

struct RunState {
    explicit RunState(Console& c) : console(c) {}

    Console& console;
    Catalogue catalogue;
    RecordFile catalogue_file{kRecordSize};
    TextFile result_file;

    bool ShowSplash = true;
    bool ShowIntro = true;
    DosString<70> ResultName;
    // The -f name held characters that code page 866 lacks: no file is
    // created under a name the user did not type, and the warning shows
    // each lost character as '?'.
    bool ResultNameLost = false;
    DosString<70> UserName;
    DosString<255> Answer;

    DosString<255> CodeLine;
    std::array<DosString<70>, 5> CodeLines;  // [0] is line 1
    std::uint8_t LineNo = 1;

    std::uint8_t StepNo = 0;
    std::uint8_t CategoryNo = 0;
    std::uint8_t SexNo = 0;
    std::int16_t ValueCount = 0;
    std::int16_t ValueNo = 0;
    std::int16_t ModifierNo = 0;
    DosString<255> Token;
};
