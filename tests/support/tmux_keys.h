#pragma once
// A key script typed into a tmux pane: each PC key as the terminal key that
// the program's decoder turns back into it.

#include <cstddef>
#include <string>

#include "console/scripted_device.h"
#include "support/tmux_session.h"

// Sends keys [from, to) of the script, in order.
void SendScript(const TmuxSession& session, const KeyScript& keys, std::size_t from = 0,
                std::size_t to = std::string::npos);
