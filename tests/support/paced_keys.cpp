/*
 * Types a key script into a tmux session in steps of at most KeyBuffer::kCapacity keys. Before
 * each step but the first it waits until the pane shows the expected screen.
 */
#include "support/paced_keys.h"

#include <algorithm>

#include "console/key_buffer.h"
#include "support/own_run.h"
#include "support/sample_run.h"
#include "support/screen_capture.h"
#include "support/tmux_keys.h"

std::string SendPaced(const TmuxSession& session, const KeyScript& keys, std::size_t from,
                      std::size_t to, const PacedRun& run) {
    to = std::min(to, keys.Keys().size());
    for (std::size_t start = from; start < to; start += KeyBuffer::kCapacity) {
        if (start > from) {
            // The in-process run starts afresh each time, so it replays the script from key 0, not
            // from `from`.
            const OwnRun own = RunOwn(run.catalogue, FirstKeys(keys, start), run.words, run.today);
            if (std::string differences =
                    WaitForScreen(session, own.screen, std::chrono::seconds(30), run.cursor);
                !differences.empty()) {
                return "after " + std::to_string(start) + " keys: " + differences;
            }
        }
        SendScript(session, keys, start, std::min(start + KeyBuffer::kCapacity, to));
    }
    return "";
}
