#pragma once
// What a screen reader should hear when the program stops to wait for the
// user: only what changed on the screen since it last did, worked out from
// the two screens (and whether the tone sounded in between), never the
// whole screen again. In a list: a new question's title, its lines and the
// marked one; a move of the marker as the newly marked line, "N из M" and
// whether it is ticked; a tick as "отмечено" or "снято"; a refused tick
// (the list's tone, or a Space that changed nothing) as why it was refused. Elsewhere: the rows
// that changed, or only the characters typed or rubbed out at the cursor. Text the program types
// out letter by letter is heard in its finished pieces as it types (web/typed_out_speech.h), the
// rest once it waits. All texts are UTF-8.

#include <string>

#include "console/device.h"
#include "console/text_screen.h"
#include "web/typed_out_speech.h"

// What happened between the two screens besides what they show.
struct Between {
    bool tone_sounded = false;
    bool space_last = false;  // the last key the program read was Space
};

std::string Announcement(const TextScreen& before, const TextScreen& after, Between between);

// The Geek Code so far, as the screen shows it, for the user who asks.
std::string CodeAnnouncement(const TextScreen& screen);

// The announcer of one run, kept by the device between the program's waits.
class ScreenAnnouncer {
public:
    void ToneSounded() { between_.tone_sounded = true; }
    // A key given to the program since it last settled; when it settles
    // again it has read them all.
    void KeyPressed(Key key) { between_.space_last = key == Key{' ', 0}; }
    // The program waits out a delay, typing text out: what of it is
    // finished and not heard yet, if anything.
    std::string Typing(const TextScreen& shown);
    // The program waits for the user: what changed since it last did and
    // has not been heard while it typed.
    std::string Settle(const TextScreen& shown);

private:
    TextScreen heard_;
    TypedOut typed_;
    bool typed_said_ = false;
    Between between_;
};
