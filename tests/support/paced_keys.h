#pragma once
// A long key script typed no faster than the program takes it. The program
// keeps at most 15 unread keys, as the PC's keyboard buffer did, and drops
// the rest of a burst; so the script goes in steps of at most that many,
// each once the pane shows the program's own screen after the keys before.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/device.h"
#include "console/scripted_device.h"
#include "support/tmux_session.h"

// The run the keys are typed into, as RunOwn runs it to know each step's
// screen, and how the screens are compared.
struct PacedRun {
    std::optional<std::string> catalogue;  // geek_in.dat's bytes; none: no such file
    std::vector<std::string> words = {"-s", "-h"};
    Date today;
    bool cursor = true;  // false: compared without the cursor (as WaitForScreen)
};

// Sends keys [from, to) of `run`, the program waiting for key `from` with
// none typed ahead. Empty, or the differences of the step whose screen
// never came.
std::string SendPaced(const TmuxSession& session, const KeyScript& keys, std::size_t from,
                      std::size_t to, const PacedRun& run);
