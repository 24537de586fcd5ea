/*
 * Runs the program once on scripted keys in a temporary folder and gathers what it leaves: the
 * last screen, the result file and, if it ended by itself, the exit code. A run normally stops
 * when the program wants a key beyond the script, which arrives here as ScriptExhausted. The
 * current folder belongs to the whole process, so two runs must not overlap.
 */
#include "tools/screenshot/shot_run.h"

#include <unistd.h>

#include <fstream>
#include <string>

#include "console/command_line.h"
#include "console/console.h"
#include "console/scripted_device.h"
#include "driver/startup.h"

namespace {

// A fresh folder, the current one while it lives; the program reads its
// catalogue from and writes its result file to the current folder.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pundarvell-shot-XXXXXX").string();
        // mkdtemp fills in the X's in place, so the pattern must be writable and holds the real
        // name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw ShotFailed("cannot make a scratch folder in " + pattern);
        }
        path_ = pattern;
        // Must be read before the change below, or there would be no way back.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        // Leaves the folder before deleting it. Errors are ignored because a destructor must not
        // throw.
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace

ShotOutcome ShootRun(const Shot& shot, const std::filesystem::path& catalogue) {
    // Resolved before ScratchFolder changes the current folder, from which a relative path would
    // no longer lead to the catalogue.
    const std::filesystem::path source = std::filesystem::absolute(catalogue);
    ScratchFolder folder;
    std::error_code error;
    std::filesystem::copy_file(source, folder.Path() / "geek_in.dat", error);
    if (error) {
        throw ShotFailed("cannot copy the catalogue " + source.string() + ": " + error.message());
    }
    ScriptedDevice device(shot.keys, kShotDate);
    Console console(device);
    ShotOutcome outcome;
    try {
        outcome.exit_code = RunToExitCode(CommandLine(shot.options), console);
        // Ending by itself is accepted only when every key was used; leftover keys mean that the
        // script and the program disagree.
        if (device.KeysLeft() > 0) {
            throw ShotFailed("the run ended with exit code " + std::to_string(*outcome.exit_code) +
                             " and " + std::to_string(device.KeysLeft()) + " keys unused");
        }
    } catch (const ScriptExhausted&) {
        // The moment the shot is taken: every key given, the next one wanted.
    }
    outcome.screen = device.LastShown();
    // Read before the return, when the folder is deleted. A run stopped early may have no result
    // file, and the field then keeps its initial value.
    if (std::ifstream result(folder.Path() / "geek.res", std::ios::binary); result) {
        outcome.result_file = std::string(std::istreambuf_iterator<char>(result), {});
    }
    return outcome;
}

TextScreen ShootScreen(const Shot& shot, const std::filesystem::path& catalogue) {
    return ShootRun(shot, catalogue).screen;
}
