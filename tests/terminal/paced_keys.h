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
#include "tmux_session.h"

// Sends keys [from, to) of a run over `catalogue` with `words` and `today`,
// the program waiting for key `from` with none typed ahead. Empty, or the
// differences of the step whose screen never came. Without `cursor`, the
// screens are compared without the cursor (as WaitForScreen).
std::string SendPaced(const TmuxSession& session, const KeyScript& keys, std::size_t from,
                      std::size_t to, const std::optional<std::string>& catalogue,
                      const std::vector<std::string>& words, Date today, bool cursor = true);
