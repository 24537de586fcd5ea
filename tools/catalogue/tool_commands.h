#pragma once
// The catalogue tool's command line: build, dump, check and explain, with
// --help and --version. Reports go to `out`, messages to `err`; every
// message of the tool's own starts with its name.

#include <ostream>
#include <string>
#include <vector>

// 0 done (or clean), 1 refused or findings, 2 a command line of no known form.
int RunCatalogueTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
