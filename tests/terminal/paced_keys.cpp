/*
 * Splits the span of keys into steps of KeyBuffer::kCapacity and, between steps, replays all the
 * earlier keys through RunOwn to learn which screen the pane must reach first.
 */
#include "paced_keys.h"

#include <algorithm>

#include "console/key_buffer.h"
#include "own_run.h"
#include "sample_run.h"
#include "screen_capture.h"
#include "tmux_keys.h"

std::string SendPaced(const TmuxSession& session, const KeyScript& keys, std::size_t from,
                      std::size_t to, const std::optional<std::string>& catalogue,
                      const std::vector<std::string>& words, Date today, bool cursor) {
    to = std::min(to, keys.Keys().size());
    // Keys 0 to 40 go as 0-15, 15-30 and 30-40; the screen after the last step is left to the
    // caller.
    for (std::size_t start = from; start < to; start += KeyBuffer::kCapacity) {
        if (start > from) {
            const OwnRun own = RunOwn(catalogue, FirstKeys(keys, start), words, today);
            if (std::string differences =
                    WaitForScreen(session, own.screen, std::chrono::seconds(30), cursor);
                !differences.empty()) {
                return "after " + std::to_string(start) + " keys: " + differences;
            }
        }
        SendScript(session, keys, start, std::min(start + KeyBuffer::kCapacity, to));
    }
    return "";
}
