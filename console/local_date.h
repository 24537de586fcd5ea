#pragma once
// Today's date by the system's clock and time zone, as every real device
// tells it; one implementation per system.

#include "console/device.h"

Date LocalDate();
