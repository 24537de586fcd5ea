/*
 * Starts a program with posix_spawn, waits for it to end, and returns its exit code with all it
 * wrote to standard output and standard error. RunTool puts the catalogue tool's path before the
 * arguments and goes through RunProgram. The child inherits the caller's current directory and
 * environment, so the TempDir must still be current when a run starts.
 */
#pragma once
// Runs one of the project's programs to its end, its output and errors
// caught in files of the folder.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

struct ProgramRun {
    // Left at -1 when the spawn fails or a signal ends the child; a real exit status is 0 to 255.
    int exit_code = -1;
    std::string out;
    std::string err;
};

// args[0] is the program's path; the folder is the current directory.
inline ProgramRun RunProgram(const TempDir& dir, std::vector<std::string> args) {
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const std::string out_path = (dir.Path() / "tool.out").string();
    const std::string err_path = (dir.Path() / "tool.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties what an earlier run in the same folder left behind.
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun run;
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.exit_code = WEXITSTATUS(status);
    }
    run.out = dir.ReadFile("tool.out");
    run.err = dir.ReadFile("tool.err");
    return run;
}

inline ProgramRun RunTool(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), PUNDARVELL_CATALOGUE_TOOL);
    return RunProgram(dir, std::move(args));
}
