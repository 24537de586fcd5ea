#pragma once
// The sample catalogue that the package installs, for the words that tell a
// newcomer where it lies: the program reads its catalogue from the current
// folder only.

#include <optional>
#include <string>

// The installed copy beside the running program: the path from the
// program's folder to the data folder is the installed tree's
// (bin/../share/pundarvell), so any prefix finds its own copy. None where
// the program runs from elsewhere (a build tree) or the copy is gone.
std::optional<std::string> InstalledCatalogue();
