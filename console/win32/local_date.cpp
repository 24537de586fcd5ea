/*
 * Today's date by the system clock, in local time.
 */
#include "console/local_date.h"

#include <windows.h>

Date LocalDate() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return Date{now.wYear, now.wMonth, now.wDay};
}
