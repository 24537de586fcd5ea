/* The floor of the whole interview's CPU: writes what the program wrote to
 * its terminal, chunk by chunk as the bench read it, each at the moment it
 * came, and nothing else: the same bytes and the same gaps, with the
 * terminal in raw mode as the program puts it.
 * Usage: replay_writes WRITES, where WRITES holds per chunk its time after
 * the first (8 bytes, nanoseconds, little-endian), its length (4 bytes)
 * and its bytes. */

#define _GNU_SOURCE
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static uint64_t Take(const unsigned char** at, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= (uint64_t)(*at)[i] << (8 * i);
    }
    *at += bytes;
    return value;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: replay_writes WRITES\n");
        return 2;
    }
    FILE* file = fopen(argv[1], "rb");
    static unsigned char writes[1 << 22];
    const size_t size = file != NULL ? fread(writes, 1, sizeof writes, file) : 0;
    if (file == NULL || !feof(file)) {
        fprintf(stderr, "replay_writes: cannot read %s whole\n", argv[1]);
        return 1;
    }
    fclose(file);
    struct termios raw;
    if (tcgetattr(STDOUT_FILENO, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(STDOUT_FILENO, TCSANOW, &raw);
    }
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (const unsigned char* at = writes; at + 12 <= writes + size;) {
        const uint64_t offset = Take(&at, 8) + (uint64_t)start.tv_nsec;
        const size_t length = (size_t)Take(&at, 4);
        const struct timespec due = {start.tv_sec + (time_t)(offset / 1000000000u),
                                     (long)(offset % 1000000000u)};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, NULL);
        if (write(STDOUT_FILENO, at, length) != (ssize_t)length) {
            return 1;
        }
        at += length;
    }
    return 0;
}
