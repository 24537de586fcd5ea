#pragma once
// One run over the sample catalogue, from the name prompt to the display of
// the written file, as one key script with named checkpoints: the number of
// keys after which the program waits for the next one on a screen worth
// holding against the terminal.

#include <cstddef>
#include <string>
#include <vector>

#include "console/scripted_device.h"

struct Checkpoint {
    std::string name;
    std::size_t keys;  // how many keys of the script lead there
};

struct SampleRun {
    KeyScript keys;
    std::vector<Checkpoint> checkpoints;
};

// An empty name; professions 2 and 4 ticked, the cursor left on 4; the age
// "12a" refused and 30 given; in the first category value 2 and modifier 2
// ticked, the cursor left on the modifier; every later list answered with
// Enter; the written file shown, its pause waiting.
SampleRun SampleRunKeys();

// The first `count` keys of a script.
KeyScript FirstKeys(const KeyScript& keys, std::size_t count);
