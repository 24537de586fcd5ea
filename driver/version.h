#pragma once
// The version of this build, as both programs' --version prints it.

#include <string_view>

std::string_view ProgramVersion();
