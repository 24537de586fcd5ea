// The browser edition's entry points, called by the page (web/page/): a
// run of the program on the web device, and the small services around it
// (the run folder, the options, the key map, the offers after a run).
// main only sets the scene; each run is started by the page, so that
// "Начать заново" starts a fresh one without reloading.

#include <emscripten.h>

#include <optional>
#include <string>

#include "console/command_line.h"
#include "console/console.h"
#include "console/cp866.h"
#include "console/file_handle.h"
#include "console/key_buffer.h"
#include "console/key_codes.h"
#include "driver/catalogue.h"
#include "driver/geek_code_block.h"
#include "driver/result_text.h"
#include "driver/run_state.h"
#include "driver/startup.h"
#include "web/browser_keys.h"
#include "web/embedded_data.h"
#include "web/page_protocol.h"
#include "web/run_folder.h"
#include "web/web_device.h"

namespace {

constexpr std::string_view kCatalogueName = "geek_in.dat";
static_assert(static_cast<std::size_t>(page_protocol::kCatalogueBytes) == kSlotCount * kRecordSize,
              "the page reads as much of a catalogue as the program does");

WebDevice& PageDevice() {
    static const PsfFont font = PsfFont::Parse(ConsoleFontBytes());
    static WebDevice device(font);
    return device;
}

CommandLine PageCommandLine(const char* utf8_args) {
    return CommandLine(std::vector<std::string>{utf8_args});
}

// Texts handed to the page stay valid until the next call that hands one.
const char* Hand(std::string text) {
    static std::string handed;
    handed = std::move(text);
    return handed.c_str();
}

struct WrittenResult {
    std::string utf8_name;  // as the memory file system spells it
    std::string bytes;
};

// The result file a run with these words wrote, read through the program's
// own file layer; nothing when it wrote none (a warning screen ended the run
// first, or the name is the catalogue's).
std::optional<WrittenResult> ReadResult(const char* utf8_args) {
    Console console(PageDevice());
    RunState state(console);
    ReadOptions(PageCommandLine(utf8_args), state);
    if (state.ResultNameLost || SameFile(state.ResultName, kCatalogueName)) {
        return std::nullopt;
    }
    std::optional<std::string> bytes = ReadWholeFile(state.ResultName);
    if (!bytes) {
        return std::nullopt;
    }
    return WrittenResult{cp866::ToUtf8(state.ResultName), std::move(*bytes)};
}

// The result file's UTF-8 text with LF line ends, for reading and copying.
std::string ResultUtf8(std::string_view cp866_bytes) {
    std::string text;
    for (const char c : cp866_bytes) {
        if (c != '\r') {
            text += c == '\n' ? std::string("\n") : cp866::ToUtf8(std::string_view(&c, 1));
        }
    }
    return text;
}

// A number of keys from the page, or none.
std::optional<std::size_t> KeysOrNone(int keys) {
    return keys == page_protocol::kNoCatchUp ? std::nullopt : std::optional<std::size_t>(keys);
}

}  // namespace

extern "C" {

// Empties the run folder; with_sample puts the bundled catalogue in it (the
// page writes the user's own one itself).
EMSCRIPTEN_KEEPALIVE void pundarvell_prepare(int with_sample) {
    EmptyRunFolder();
    if (with_sample != 0) {
        WriteRunFile(kCatalogueName, SampleCatalogueBytes());
    }
}

// One whole run with the words of utf8_args as the command line; returns
// its exit code. Unless catch_up_keys is kNoCatchUp, the run first catches
// up at once with that many of the keys the run before read.
EMSCRIPTEN_KEEPALIVE int pundarvell_run(const char* utf8_args, int catch_up_keys) {
    WebDevice& device = PageDevice();
    device.Restart(KeysOrNone(catch_up_keys));
    Console console(device);
    try {
        const int exit_code = RunToExitCode(PageCommandLine(utf8_args), console);
        device.RunEnded();
        return exit_code;
    } catch (const RunAbandoned&) {
        return page_protocol::kRunAbandoned;
    }
}

// How many keys a fresh run catches up with to wait on the question before
// the one the run is in: the last one answered with all the keys read, or,
// when a step back is on its way already, with the `read` keys it catches
// up with (kNoCatchUp: none is). kNoCatchUp when there is no such question.
EMSCRIPTEN_KEEPALIVE int pundarvell_previous_question(int read) {
    const std::optional<std::size_t> keys = PageDevice().PreviousQuestion(KeysOrNone(read));
    return keys ? static_cast<int>(*keys) : page_protocol::kNoCatchUp;
}

// The Geek Code the screen shows so far, as a sentence to be read out.
EMSCRIPTEN_KEEPALIVE const char* pundarvell_code_so_far() {
    return Hand(PageDevice().CodeSoFar());
}

// The options the words give, by the program's own rules: kNoSplash for no
// title screen, kNoIntro for no introduction.
EMSCRIPTEN_KEEPALIVE int pundarvell_options(const char* utf8_args) {
    Console console(PageDevice());
    RunState state(console);
    ReadOptions(PageCommandLine(utf8_args), state);
    return (state.ShowSplash ? 0 : page_protocol::kNoSplash) |
           (state.ShowIntro ? 0 : page_protocol::kNoIntro);
}

// The name of the result file that these words give, as the memory file
// system spells it, whether or not a run kept a file there.
EMSCRIPTEN_KEEPALIVE const char* pundarvell_result_named(const char* utf8_args) {
    Console console(PageDevice());
    RunState state(console);
    ReadOptions(PageCommandLine(utf8_args), state);
    return Hand(cp866::ToUtf8(state.ResultName));
}

// The name of the result file a run with these words wrote, as the memory
// file system spells it; empty when it wrote none.
EMSCRIPTEN_KEEPALIVE const char* pundarvell_result_name(const char* utf8_args) {
    const std::optional<WrittenResult> result = ReadResult(utf8_args);
    return Hand(result ? result->utf8_name : "");
}

EMSCRIPTEN_KEEPALIVE const char* pundarvell_result_text(const char* utf8_args) {
    const std::optional<WrittenResult> result = ReadResult(utf8_args);
    return Hand(result ? ResultUtf8(result->bytes) : "");
}

// What pundarvell-catalogue explain --block prints for the file.
EMSCRIPTEN_KEEPALIVE const char* pundarvell_code_block(const char* utf8_args) {
    const std::optional<WrittenResult> result = ReadResult(utf8_args);
    return Hand(result ? GeekCodeBlock(ReadResultText(result->bytes)) : "");
}

// A browser key press typed into the keyboard buffer: kNoKey when it is no
// PC key, kKeyTyped when it is one, kCtrlBreakTyped when it is the Ctrl-C
// that ends a wait.
EMSCRIPTEN_KEEPALIVE int pundarvell_key(const char* key, const char* code, int ctrl, int alt) {
    const std::optional<Key> pc = PcKey({key, code, ctrl != 0, alt != 0});
    if (!pc) {
        return page_protocol::kNoKey;
    }
    PageDevice().Type(*pc);
    return pc->code == keys::kCtrlBreak ? page_protocol::kCtrlBreakTyped : page_protocol::kKeyTyped;
}

// The keys typed ahead that the program has not read yet, and the room
// the buffer has left.
EMSCRIPTEN_KEEPALIVE int pundarvell_keys_waiting() {
    return static_cast<int>(PageDevice().KeysWaiting());
}

EMSCRIPTEN_KEEPALIVE int pundarvell_key_room() {
    return static_cast<int>(KeyBuffer::kCapacity - PageDevice().KeysWaiting());
}

}  // extern "C"

int main() {
    return EnterRunFolder();
}
