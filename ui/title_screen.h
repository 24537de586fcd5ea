#pragma once
// The animated title screen and the typed introduction shown at start.

#include "console/console.h"

// Leaves the working window current and cleared, its own strip on row 25.
void Splash(Console& console);
// Types thirteen lines into the current (start-up) window and leaves the
// cursor at column 1 of its row 14.
void Intro(Console& console);
