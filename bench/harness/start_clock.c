/* The start-up clock of make bench, in C so that the harness adds as little
 * as it can: forks PROGRAM in an 80x25 pseudo-terminal, runs after run, and
 * prints per run the milliseconds from just before the fork to the first
 * byte the program writes, and its peak memory (VmHWM, kB) and private
 * memory (RssAnon, kB: what fault-around cannot lend it from shared files)
 * read 100 ms later, while it still runs (0 once it has ended, as /bin/echo
 * has).
 * Usage: start_clock RUNS PROGRAM [ARGUMENT...] */

#define _GNU_SOURCE
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

/* A field of /proc/PID/status in kB, such as "VmHWM:"; 0 if none. */
static long StatusKb(pid_t pid, const char* field) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* status = fopen(path, "r");
    long kb = 0;
    char line[256];
    const size_t length = strlen(field);
    while (status != NULL && fgets(line, sizeof line, status) != NULL) {
        if (strncmp(line, field, length) == 0) {
            kb = strtol(line + length, NULL, 10);
        }
    }
    if (status != NULL) {
        fclose(status);
    }
    return kb;
}

/* Reads what arrives within the milliseconds; -1 at the end of the output. */
static int Drain(int master, int milliseconds) {
    char bytes[65536];
    struct pollfd watched = {master, POLLIN, 0};
    while (poll(&watched, 1, milliseconds) > 0) {
        if (read(master, bytes, sizeof bytes) <= 0) {
            return -1;
        }
    }
    return 0;
}

static int OneRun(char** argv) {
    struct winsize size = {25, 80, 0, 0};
    int master = -1;
    const double started = NowMs();
    const pid_t child = forkpty(&master, NULL, NULL, &size);
    if (child < 0) {
        return 1;
    }
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        execv(argv[0], argv);
        _exit(127);
    }
    char byte;
    struct pollfd watched = {master, POLLIN, 0};
    if (poll(&watched, 1, 10000) <= 0 || read(master, &byte, 1) != 1) {
        fprintf(stderr, "start_clock: %s wrote nothing\n", argv[0]);
        return 1;
    }
    const double first = NowMs() - started;
    const int ended = Drain(master, 100);
    const long peak = ended < 0 ? 0 : StatusKb(child, "VmHWM:");
    const long private_kb = ended < 0 ? 0 : StatusKb(child, "RssAnon:");
    kill(child, SIGTERM);
    Drain(master, 500);
    waitpid(child, NULL, 0);
    close(master);
    printf("%.3f %ld %ld\n", first, peak, private_kb);
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: start_clock RUNS PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const int runs = atoi(argv[1]);
    for (int run = 0; run < runs; ++run) {
        if (OneRun(argv + 2) != 0) {
            return 1;
        }
    }
    return 0;
}
