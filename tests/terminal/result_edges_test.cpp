// The result file at its edges, on the real binary in a tmux pane: a
// folder that everyone may write, locks that other programs hold, a second
// run while the first shows the written code, and a file size limit that
// falls inside a line.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "program_builds.h"
#include "support/own_run.h"
#include "support/paced_keys.h"
#include "support/pane_test.h"
#include "support/program_in_pane.h"
#include "support/sample_run.h"
#include "support/screen_capture.h"
#include "support/tmux_keys.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kCannotCreate = "Файл 'geek.res' не может быть создан!..";
const std::string kOldCode = "GC: an earlier run's code\r\n";
constexpr uid_t kOtherUser = 65534;

bool NeedsRootAndTmux() {
    return geteuid() == 0 && TmuxSession::Available();
}

// Runs the program in `dir` up to its name prompt or its end: the end's
// screen, or "" at the name prompt.
std::string StartIn(const TempDir& dir) {
    const ProgramInPane pane(dir);
    const std::optional<int> exit_code = pane.WaitForExit(3s);
    if (!exit_code) {
        EXPECT_TRUE(pane.WaitForNamePrompt()) << pane.Session().Capture();
        return "";
    }
    EXPECT_EQ(*exit_code, 0);
    EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
    return ShownScreen::Of(pane.Session()).Dump();
}

struct SharedFolderCase {
    const char* name;
    // Puts geek.res into the folder; `outside` is a file only its owner
    // may change.
    std::function<void(const fs::path& folder, const fs::path& outside)> prepare;
    bool refused;
};

void OtherUsersLink(const fs::path& folder, const fs::path& outside) {
    fs::create_symlink(outside, folder / "geek.res");
    ASSERT_EQ(::lchown((folder / "geek.res").c_str(), kOtherUser, kOtherUser), 0);
}

void OtherUsersFile(const fs::path& folder, const fs::path&) {
    std::ofstream(folder / "geek.res", std::ios::binary) << kOldCode;
    ASSERT_EQ(::chown((folder / "geek.res").c_str(), kOtherUser, kOtherUser), 0);
}

void OwnFile(const fs::path& folder, const fs::path&) {
    std::ofstream(folder / "geek.res", std::ios::binary) << kOldCode;
}

void PrintTo(const SharedFolderCase& c, std::ostream* out) {
    *out << c.name;
}

class SharedFolder : public ::testing::TestWithParam<SharedFolderCase> {};

// Root runs the program in a sticky folder that everyone may write (as
// /tmp), where another user has left geek.res. What the kernel's
// protection of such folders refuses is refused whether the system has it
// on or not: the run empties nothing it was led to.
TEST_P(SharedFolder, RefusesAnotherUsersLinkOrFile) {
    if (!NeedsRootAndTmux()) {
        GTEST_SKIP() << "needs root (to be the other user's victim) and tmux";
    }
    const SharedFolderCase& c = GetParam();
    TempDir outside_dir;
    outside_dir.WriteFile("victim", kOldCode);
    fs::permissions(outside_dir.Path() / "victim", fs::perms::owner_read | fs::perms::owner_write);
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all | fs::perms::sticky_bit);
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    c.prepare(dir.Path(), outside_dir.Path() / "victim");

    const std::string shown = StartIn(dir);
    EXPECT_EQ(shown.find(kCannotCreate) != std::string::npos, c.refused) << shown;
    EXPECT_EQ(outside_dir.ReadFile("victim"), kOldCode) << "the file behind the link was emptied";
    if (c.refused) {
        EXPECT_EQ(dir.ReadFile("geek.res"), kOldCode);
    } else {
        EXPECT_EQ(dir.ReadFile("geek.res"), "") << "the run's own file is emptied as always";
    }
}

INSTANTIATE_TEST_SUITE_P(ResultFile, SharedFolder,
                         ::testing::Values(SharedFolderCase{"OtherUsersLink", OtherUsersLink, true},
                                           SharedFolderCase{"OtherUsersFile", OtherUsersFile, true},
                                           SharedFolderCase{"OwnFile", OwnFile, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another user's file outside such a folder is the root's to write, as
// before: only the shared folder's rule is new.
TEST(ResultFile, OtherUsersFileInAPrivateFolderIsWritten) {
    if (!NeedsRootAndTmux()) {
        GTEST_SKIP() << "needs root and tmux";
    }
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    OtherUsersFile(dir.Path(), {});
    EXPECT_EQ(StartIn(dir), "");
    EXPECT_EQ(dir.ReadFile("geek.res"), "");
}

struct HeldLock {
    const char* name;
    std::function<bool(int fd)> take;
};

bool RecordLock(int fd, int command) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(fd, command, &whole) == 0;
}

void PrintTo(const HeldLock& lock, std::ostream* out) {
    *out << lock.name;
}

class LockedByAnotherProgram : public ::testing::TestWithParam<HeldLock> {};

// Whichever kind of lock another program holds on geek.res, the run is
// refused with the warning and the file keeps every byte.
TEST_P(LockedByAnotherProgram, RefusesTheRun) {
    ASSERT_TRUE(TmuxInstalled());
    TempDir dir;
    dir.WriteFile("geek_in.dat", SampleCatalogue());
    dir.WriteFile("geek.res", kOldCode);
    const int fd = ::open((dir.Path() / "geek.res").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(GetParam().take(fd));
    const std::string shown = StartIn(dir);
    ::close(fd);
    EXPECT_NE(shown.find(kCannotCreate), std::string::npos) << shown;
    EXPECT_EQ(dir.ReadFile("geek.res"), kOldCode);
}

INSTANTIATE_TEST_SUITE_P(
    ResultFile, LockedByAnotherProgram,
    ::testing::Values(HeldLock{"Fcntl", [](int fd) { return RecordLock(fd, F_SETLK); }},
                      HeldLock{"OpenFileDescription",
                               [](int fd) { return RecordLock(fd, F_OFD_SETLK); }},
                      HeldLock{"Flock", [](int fd) { return ::flock(fd, LOCK_EX) == 0; }},
                      HeldLock{"SharedFlock", [](int fd) { return ::flock(fd, LOCK_SH) == 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

PacedRun SampleOf(const std::string& catalogue) {
    return {.catalogue = catalogue, .today = LocalDate()};
}

// The first run shows the code it wrote and waits for Enter; a second run
// started then in the same folder is refused and leaves the code whole.
TEST(ResultFile, StaysHeldWhileTheWrittenCodeIsShown) {
    ASSERT_TRUE(TmuxInstalled());
    const std::string catalogue = SampleCatalogue();
    TempDir dir;
    dir.WriteFile("geek_in.dat", catalogue);
    const ProgramInPane first(dir);
    ASSERT_TRUE(first.WaitForNamePrompt()) << first.Session().Capture();
    const KeyScript& keys = SampleRunKeys().keys;
    ASSERT_EQ(SendPaced(first.Session(), keys, 0, keys.Keys().size(), SampleOf(catalogue)), "");
    ASSERT_TRUE(first.Session().WaitFor("Код был успешно записан")) << first.Session().Capture();
    const std::string written = dir.ReadFile("geek.res");
    ASSERT_NE(written.find("GC:"), std::string::npos) << written;

    const std::string shown = StartIn(dir);
    EXPECT_NE(shown.find(kCannotCreate), std::string::npos) << shown;
    EXPECT_EQ(dir.ReadFile("geek.res"), written) << "the second run changed the file";
    SendScript(first.Session(), KeyScript().Enter());
    EXPECT_EQ(first.WaitForExit(), 0);
    EXPECT_EQ(dir.ReadFile("geek.res"), written);
}

// How many keys of the sample run lead up to the first code line's write.
std::size_t KeysBeforeTheFirstCodeLine(const std::string& catalogue, const KeyScript& keys) {
    std::size_t count = 0;
    while (count < keys.Keys().size() &&
           RunOwn(catalogue, FirstKeys(keys, count + 1)).result.find("GC:") == std::string::npos) {
        ++count;
    }
    return count;
}

// A file size limit that falls inside the first code line: the file keeps
// its whole lines, each with its CR LF, and the report stands on a row of
// its own below the code row.
TEST(ResultFile, SizeLimitInsideALineLeavesWholeLines) {
    ASSERT_TRUE(TmuxInstalled());
    const std::string catalogue = SampleCatalogue();
    const KeyScript& keys = SampleRunKeys().keys;
    const std::size_t before = KeysBeforeTheFirstCodeLine(catalogue, keys);
    ASSERT_LT(before, keys.Keys().size());
    const std::string header =
        RunOwn(catalogue, FirstKeys(keys, before), {"-s", "-h"}, LocalDate()).result;
    const std::string whole =
        RunOwn(catalogue, FirstKeys(keys, before + 1), {"-s", "-h"}, LocalDate()).result;
    const std::size_t limit = header.size() + (whole.size() - header.size()) / 2;

    TempDir dir;
    dir.WriteFile("geek_in.dat", catalogue);
    const ProgramInPane pane(dir,
                             PaneOptions{.program = "prlimit",
                                         .arguments = "--fsize=" + std::to_string(limit) + " " +
                                                      ShellQuoted(PUNDARVELL_BINARY) + " -s -h"});
    ASSERT_TRUE(pane.WaitForNamePrompt()) << pane.Session().Capture();
    ASSERT_EQ(SendPaced(pane.Session(), keys, 0, before, SampleOf(catalogue)), "");
    SendScript(pane.Session(), keys, before, before + 1);
    const std::optional<int> exit_code = pane.WaitForExit(10s);
    ASSERT_TRUE(exit_code.has_value()) << pane.Session().Capture();
    EXPECT_EQ(*exit_code, 101);
    EXPECT_EQ(dir.ReadFile("geek.res"), header);
    const ShownScreen shown = ShownScreen::Of(pane.Session());
    bool on_its_own_row = false;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
        std::string text = shown.RowUtf8(row);
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        on_its_own_row |= text == "Runtime error 101 at WriteLn geek.res.";
    }
    EXPECT_TRUE(on_its_own_row) << shown.Dump();
    EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
}

// A result file that its user may write but not read (mode 0200): the code
// is written whole, and the final screen says so before it says why the
// file cannot be shown.
TEST(ResultFile, WriteOnlyFileGetsTheCodeAndSaysWhyItIsNotShown) {
    if (!NeedsRootAndTmux() || std::system("command -v setpriv >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "needs root, setpriv and tmux, to run as a user the mode binds";
    }
    const std::string catalogue = SampleCatalogue();
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms::all);
    dir.WriteFile("geek_in.dat", catalogue);
    dir.WriteFile("geek.res", "");
    ASSERT_EQ(::chown((dir.Path() / "geek.res").c_str(), kOtherUser, kOtherUser), 0);
    fs::permissions(dir.Path() / "geek.res", fs::perms::owner_write);
    const ProgramInPane pane(
        dir, PaneOptions{.program = "setpriv",
                         .arguments = "--reuid=65534 --regid=65534 --clear-groups " +
                                      ShellQuoted(PUNDARVELL_BINARY) + " -s -h"});
    ASSERT_TRUE(pane.WaitForNamePrompt()) << pane.Session().Capture();
    const KeyScript& keys = SampleRunKeys().keys;
    const std::size_t last = keys.Keys().size() - 1;
    ASSERT_EQ(SendPaced(pane.Session(), keys, 0, last, SampleOf(catalogue)), "");
    SendScript(pane.Session(), keys, last, last + 1);
    const std::optional<int> exit_code = pane.WaitForExit(10s);
    ASSERT_TRUE(exit_code.has_value()) << pane.Session().Capture();
    EXPECT_EQ(*exit_code, 5);
    const std::string shown = ShownScreen::Of(pane.Session()).Dump();
    EXPECT_NE(shown.find("Код был успешно записан в файл 'geek.res'.."), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Runtime error 005 at Reset geek.res."), std::string::npos) << shown;
    fs::permissions(dir.Path() / "geek.res", fs::perms::owner_read);
    EXPECT_EQ(dir.ReadFile("geek.res"), RunOwn(catalogue, keys, {"-s", "-h"}, LocalDate()).result);
}

// Under a limit on open files (ulimit -n) too tight for the start, from one
// beyond the standard three (the loader needs it) up to enough for the
// name prompt, every
// run ends with runtime error 4 at the open that met it: never with the
// warning of a missing catalogue or of a result file that cannot be made.
// The Release program: the sanitizers need descriptors of their own.
TEST(ResultFile, TooManyOpenFilesIsRuntimeErrorFour) {
    ASSERT_TRUE(TmuxInstalled());
    const ProgramBuild& release = kProgramBuilds[1];
    ASSERT_EQ(MissingProgram(release), "");
    bool started = false;
    for (int limit = 4; limit <= 16 && !started; ++limit) {
        SCOPED_TRACE("ulimit -n " + std::to_string(limit));
        TempDir dir;
        dir.WriteFile("geek_in.dat", SampleCatalogue());
        const std::string command = "ulimit -n " + std::to_string(limit) + "; exec " +
                                    ShellQuoted(release.program) + " -s -h";
        const ProgramInPane pane(
            dir, PaneOptions{.program = "sh", .arguments = "-c " + ShellQuoted(command)});
        const std::optional<int> exit_code = pane.WaitForExit(3s);
        if (!exit_code) {
            started = pane.WaitForNamePrompt();
            EXPECT_TRUE(started) << pane.Session().Capture();
            continue;
        }
        EXPECT_EQ(*exit_code, 4);
        const std::string shown = ShownScreen::Of(pane.Session()).Dump();
        EXPECT_TRUE(shown.find("Runtime error 004 at Reset geek_in.dat.") != std::string::npos ||
                    shown.find("Runtime error 004 at Rewrite geek.res.") != std::string::npos)
            << shown;
        EXPECT_EQ(pane.SettingsAfter(), pane.SettingsBefore());
    }
    EXPECT_TRUE(started) << "no limit was enough to start";
}

}  // namespace
