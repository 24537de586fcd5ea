/*
 * Prepares, clears and accesses the run's folder. EnterRunFolder comes before the file functions
 * if their relative names are to land in that folder; failures come back as errno, false or
 * nothing.
 */
#include "web/run_folder.h"

#include <errno.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "console/file_handle.h"

namespace {

int RemoveBelowTop(const char* path, const struct stat*, int, struct FTW* where) {
    // Level 0 is the folder itself, which stays; with FTW_DEPTH its contents arrive before their
    // parent, so subfolders are already empty when removed.
    return where->level == 0 ? 0 : std::remove(path);
}

}  // namespace

int EnterRunFolder() {
    // A folder left from an earlier run is accepted.
    if (::mkdir(kRunFolder, 0755) != 0 && errno != EEXIST) {
        return errno;
    }
    return ::chdir(kRunFolder) == 0 ? 0 : errno;
}

void EmptyRunFolder() {
    constexpr int kOpenFolders = 16;
    ::nftw(kRunFolder, RemoveBelowTop, kOpenFolders, FTW_DEPTH | FTW_PHYS);
}

bool WriteRunFile(std::string_view cp866_name, std::string_view bytes) {
    FileHandle file;
    // Each step runs only if the one before succeeded, and a failing Close counts as a failed
    // write.
    return file.Open(cp866_name, FileHandle::Mode::kWrite) == 0 && file.Empty() == 0 &&
           file.WriteAll(bytes) && file.Close() == 0;
}

std::optional<std::string> ReadWholeFile(std::string_view cp866_name) {
    FileHandle file;
    if (file.Open(cp866_name, FileHandle::Mode::kReadRegular) != 0) {
        return std::nullopt;
    }
    std::string bytes;
    char chunk[4096];
    long long got = 0;
    while ((got = file.Read(chunk, sizeof chunk)) > 0) {
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    // A negative count is a read error: the part already read is dropped.
    return got == 0 ? std::optional(bytes) : std::nullopt;
}
