#pragma once
// The POSIX terminal's capabilities for the screen writer, from terminfo.

#include <string_view>

#include "vt/vt_capabilities.h"

// Asked of terminfo for the TERM in the environment (libtinfo's setupterm
// and tigetnum/tigetflag/tigetstr); guessed from TERM's name when terminfo has no
// entry for it.
TerminalCapabilities CapabilitiesFromTerminfo(int fd);
TerminalCapabilities GuessCapabilities(std::string_view term);
