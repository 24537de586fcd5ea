#pragma once
// The numbers the page and the program tell each other, defined here once.
// The page build (build_page.js) reads this header and writes each value
// into the page's scripts in place of its name there: kRunAbandoned stands
// as __PUNDARVELL_RUN_ABANDONED__. Each value is a whole number or a
// product of whole numbers.

namespace page_protocol {

// The page dropped the run for a fresh one: its answer to the program's
// waits (PageAwaitKey, PageWaitUntil), and then the run's own answer.
inline constexpr int kRunAbandoned = -1;

// A run from the start, catching up with no keys of the run before
// (pundarvell_run); no step back on its way, or no question to go back to
// (pundarvell_previous_question).
inline constexpr int kNoCatchUp = -1;

// The answers of pundarvell_key: no PC key, a key typed into the buffer,
// the Ctrl-C that also ends a wait.
inline constexpr int kNoKey = 0;
inline constexpr int kKeyTyped = 1;
inline constexpr int kCtrlBreakTyped = 2;

// The flags of pundarvell_options: the words switch the title screen off,
// the introduction off.
inline constexpr int kNoSplash = 1;
inline constexpr int kNoIntro = 2;

// The most of a catalogue file the program reads: 80 records of 609 bytes.
inline constexpr int kCatalogueBytes = 80 * 609;

}  // namespace page_protocol
