/*
 * Turns one fuzz input into a complete run of the program: the first byte chooses the command-line
 * words, the next two give a length, that many bytes become geek_in.dat and the rest become key
 * presses. The folder is entered first because the file's name is relative. ScriptExhausted counts
 * as an ordinary end.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/scripted_device.h"
#include "driver/startup.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch_folder.h"

namespace {

// The scratch folder of the process is made current once: every input runs
// there.
void EnterScratchFolder() {
    static const bool entered = ::chdir(ScratchFolder::OfProcess().Path().c_str()) == 0;
    if (!entered) {
        std::abort();
    }
}

KeyScript KeysFrom(const std::uint8_t* data, std::size_t size) {
    KeyScript keys;
    for (std::size_t i = 0; i < size; ++i) {
        // A zero takes the next byte as its code: 0, 72, 13 gives Extended(72), then Char(13). A
        // zero in last place goes in as Char(0).
        if (data[i] == 0 && i + 1 < size) {
            keys.Extended(data[++i]);
        } else {
            keys.Char(data[i]);
        }
    }
    return keys;
}

}  // namespace

int FuzzWholeRun(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    EnterScratchFolder();
    const std::uint8_t options = data[0];
    // Low byte first: 0x2C, 0x01 means 300.
    std::size_t catalogue_size = data[1] | (static_cast<std::size_t>(data[2]) << 8);
    data += 3;
    size -= 3;
    if (catalogue_size > size) {
        catalogue_size = size;
    }
    // The temporary stream closes with this statement, so the file is complete before the run
    // starts.
    std::ofstream("geek_in.dat", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(catalogue_size));

    std::vector<std::string> words;
    if ((options & 1) == 0) {
        words.emplace_back("-s");
    }
    if ((options & 2) == 0) {
        words.emplace_back("-h");
    }
    ScriptedDevice device(KeysFrom(data + catalogue_size, size - catalogue_size));
    Console console(device);
    try {
        const int exit_code = RunToExitCode(CommandLine(words), console);
        if (exit_code != 0 && exit_code != 100 && exit_code != 255) {
            std::abort();  // no other ending is possible from these inputs
        }
    } catch (const ScriptExhausted&) {
    }
    return 0;
}
