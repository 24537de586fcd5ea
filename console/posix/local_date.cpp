/*
 * Gives today's local date, undoing tm's 1900-based year and 0-based month.
 */
#include "console/local_date.h"

#include <time.h>

Date LocalDate() {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
