#pragma once
// Today's date by the system's clock and time zone, as every real device
// tells it; one implementation per system.

#include "console/device.h"

Date LocalDate();

// Reads the time zone once, before the program takes the terminal, so that
// no later date waits on it: a zone file that is no regular file (a FIFO
// would block its read, a device could hold it) counts as none, and the
// date is then the universal one. POSIX systems only.
void SettleTimeZone();
