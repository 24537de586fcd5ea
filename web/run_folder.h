#pragma once
// The program's current folder in the page's memory file system, and its
// files read and written whole through the program's own file layer, so
// that the page's edition carries no C++ streams (their locale machinery
// would be a third of the program).

#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* kRunFolder = "/run";

// Creates the folder and makes it the current one; 0 or errno.
int EnterRunFolder();
// Removes everything the folder holds.
void EmptyRunFolder();
// The folder's new file `cp866_name` holding the bytes; false on failure.
bool WriteRunFile(std::string_view cp866_name, std::string_view bytes);
// The bytes of an existing regular file; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(std::string_view cp866_name);
