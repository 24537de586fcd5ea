// FileHandle over POSIX descriptors: names in UTF-8, files compared by
// device and inode.

#include "console/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/cp866.h"

namespace {

constexpr int kWriteError = 101;

std::string FileSystemName(std::string_view cp866_name) {
    return cp866::ToUtf8(cp866_name);
}

int DosErrorFor(int errno_value) {
    switch (errno_value) {
        case ENOENT:
            return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return 3;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ETXTBSY:
            return 5;
        case EMFILE:
        case ENFILE:
            return 4;
        case ENOSPC:
            return kWriteError;
        default:
            return errno_value;
    }
}

int Descriptor(std::intptr_t native) {
    return static_cast<int>(native);
}

}  // namespace

FileHandle::~FileHandle() {
    if (IsOpen()) {
        ::close(Descriptor(native_));
    }
}

int FileHandle::Open(std::string_view cp866_name, Mode mode) {
    const std::string name = FileSystemName(cp866_name);
    const int fd = mode == Mode::kCreate
                       ? ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                       : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return DosErrorFor(errno);
    }
    struct stat info {};
    if (mode == Mode::kReadRegular && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return 5;  // a folder or a device is no record file
    }
    native_ = fd;
    return 0;
}

long long FileHandle::Read(char* buffer, std::size_t size) {
    ssize_t got = 0;
    do {
        got = ::read(Descriptor(native_), buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

bool FileHandle::WriteAll(std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(Descriptor(native_), data.data(), data.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool FileHandle::AtEnd(bool& failed) {
    struct stat info {};
    const off_t position = ::lseek(Descriptor(native_), 0, SEEK_CUR);
    failed = position < 0 || ::fstat(Descriptor(native_), &info) != 0;
    return !failed && position >= info.st_size;
}

int FileHandle::Close() {
    const int result = ::close(Descriptor(native_));
    native_ = kClosed;
    if (result == 0 || errno == EINTR) {
        return 0;
    }
    return errno == EIO ? kWriteError : DosErrorFor(errno);
}

bool SameFile(std::string_view cp866_a, std::string_view cp866_b) {
    struct stat a {
    }, b{};
    return ::stat(FileSystemName(cp866_a).c_str(), &a) == 0 &&
           ::stat(FileSystemName(cp866_b).c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}
