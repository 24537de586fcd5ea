/* Preloaded into the program where the bench counts the whole interview's
 * bytes and instructions: the wall clock reads one fixed moment, so the
 * date on the last screen (and in the result file) has the same digits on
 * every day the bench runs. Noon UTC is the same day in every time zone
 * from -11 to +11 hours. The monotonic clock that times the waits is left
 * alone. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <string.h>
#include <time.h>

static const time_t kFixedMoment = 1794571200; /* 2026-11-13 12:00 UTC */

time_t time(time_t* out) {
    if (out != NULL) {
        *out = kFixedMoment;
    }
    return kFixedMoment;
}

int clock_gettime(clockid_t clock, struct timespec* out) {
    if (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE) {
        out->tv_sec = kFixedMoment;
        out->tv_nsec = 0;
        return 0;
    }
    static int (*next)(clockid_t, struct timespec*);
    if (next == NULL) {
        void* found = dlsym(RTLD_NEXT, "clock_gettime");
        memcpy(&next, &found, sizeof next); /* ISO C casts no object pointer to a function's */
    }
    return next(clock, out);
}
