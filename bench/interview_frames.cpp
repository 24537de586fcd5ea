// The whole-interview figure's first half: one scripted interview over the
// sample catalogue (the keys of the real-terminal suite's sample run, -s
// -h) on the scripted device, every screen it shows recorded. Each screen
// is then rendered by our delta writer for the capabilities of the TERM in
// the environment, its bytes counted, and written to FRAMES for the
// ncursesw peer (peers/ncurses_frames.c) to replay.
//
// Usage: interview_frames FRAMES; prints one line of JSON: the number of
// screens, our writer's bytes (with the switch of autowrap that the first
// frame carries) and the run's keys as [code, scan] pairs, for the bench to
// type them into the real binary.
//
// FRAMES holds per screen 2000 cells (row by row: the glyph as 4 bytes of
// UTF-32, little-endian, then the DOS foreground and background), then the
// cursor's column, row (from 1) and whether it is shown.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "console/console.h"
#include "console/cp866.h"
#include "console/scripted_device.h"
#include "support/recording_device.h"
#include "support/run_until_end.h"
#include "support/sample_run.h"
#include "support/temp_dir.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_charset.h"
#include "vt/screen_writer.h"

namespace {

KeyScript InterviewKeys() {
    KeyScript keys = SampleRunKeys().keys;
    return keys.Enter();  // the pause after the written file
}

std::vector<TextScreen> RecordInterview(const KeyScript& keys) {
    const TempDir folder;
    std::filesystem::copy_file(PUNDARVELL_SAMPLE_DAT, folder.Path() / "geek_in.dat");
    RecordingDevice device(keys);
    Console console(device);
    const RunOutcome outcome = RunUntilEnd(console, {"-s", "-h"});
    if (outcome.exit_code != 0) {
        throw std::runtime_error("the sample interview did not end as its script expects");
    }
    return device.Shown();
}

void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>(value >> (8 * i) & 0xFF));
    }
}

void WriteFrames(const std::vector<TextScreen>& screens, const char* path) {
    std::ofstream out(path, std::ios::binary);
    for (const TextScreen& screen : screens) {
        for (int row = 1; row <= TextScreen::kRows; ++row) {
            for (int column = 1; column <= TextScreen::kColumns; ++column) {
                const Cell& cell = screen.At(column, row);
                Put(out, cp866::kGlyphs[cell.character], 4);
                Put(out, cell.Foreground(), 1);
                Put(out, cell.Background(), 1);
            }
        }
        Put(out, static_cast<std::uint32_t>(screen.ScreenColumn()), 1);
        Put(out, static_cast<std::uint32_t>(screen.ScreenRow()), 1);
        Put(out, screen.Shape().hidden ? 0 : 1, 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: interview_frames FRAMES\n");
        return 2;
    }
    const KeyScript keys = InterviewKeys();
    const std::vector<TextScreen> screens = RecordInterview(keys);
    WriteFrames(screens, argv[1]);
    const TerminalTraits traits = TraitsFromTerminfo(STDOUT_FILENO);
    ScreenWriter writer(Utf8Glyphs(), traits.writer);
    // The device's own first bytes: autowrap off and the cursor's colour.
    std::size_t ours = std::string_view("\x1b[?7l").size() + traits.cursor.colour.size();
    for (const TextScreen& screen : screens) {
        ours += writer.Render(screen).size();
    }
    std::printf("{\"screens\": %zu, \"ours_bytes\": %zu, \"keys\": [", screens.size(), ours);
    for (std::size_t i = 0; i < keys.Keys().size(); ++i) {
        const Key& key = keys.Keys()[i];
        std::printf("%s[%d, %d]", i == 0 ? "" : ", ", key.code, key.scan);
    }
    std::printf("]}\n");
    return 0;
}
