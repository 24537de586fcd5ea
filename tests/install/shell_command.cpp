/*
 * Runs a command line through std::system with its streams sent to two files, then reads those
 * files back into the result.
 */
#include "shell_command.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

CommandResult RunShellCommand(const std::string& command) {
    // Taken before the scratch folder is made, so the cd below keeps relative names in the command
    // resolving from the caller's directory.
    const std::filesystem::path here = std::filesystem::current_path();
    const TempDir streams;
    const std::string out = (streams.Path() / "out").string();
    const std::string err = (streams.Path() / "err").string();
    // The braces put both redirections on the whole command, every stage of a pipeline included.
    const std::string line = "cd " + ShellQuoted(here.string()) + " && { " + command + "; } >" +
                             ShellQuoted(out) + " 2>" + ShellQuoted(err);
    const int status = std::system(line.c_str());
    CommandResult result;
    if (status != -1 && WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    }
    result.out = streams.ReadFile("out");
    result.err = streams.ReadFile("err");
    return result;
}
