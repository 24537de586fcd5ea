// FileHandle over POSIX descriptors: names in UTF-8, files compared by
// device and inode.

#include "console/file_handle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/cp866.h"
#include "console/dos_errors.h"

namespace {

std::string FileSystemName(std::string_view cp866_name) {
    return cp866::ToUtf8(cp866_name);
}

int DosErrorFor(int errno_value) {
    switch (errno_value) {
        case ENOENT:
            return dos_error::kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return dos_error::kPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ETXTBSY:
            return dos_error::kAccessDenied;
        case EMFILE:
        case ENFILE:
            return dos_error::kTooManyOpenFiles;
        case ENOSPC:
            return dos_error::kDiskWriteError;
        default:
            return errno_value;
    }
}

int Descriptor(std::intptr_t native) {
    return static_cast<int>(native);
}

// What each mode accepts, told from the descriptor itself, so that no
// name lookup can race with the open: a record file is a regular file; a
// text file may also be a device that is no terminal (/dev/null discards,
// /dev/full fails every write), never a pipe, a socket, a folder or a
// terminal, which could block, flood or swallow the run.
bool Accepts(FileHandle::Mode mode, int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return false;
    }
    if (S_ISREG(info.st_mode)) {
        return true;
    }
    return mode != FileHandle::Mode::kReadRegular && S_ISCHR(info.st_mode) && ::isatty(fd) == 0;
}

bool IsRegular(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Locks of both kinds that other programs take, over the whole file and
// never waited for: a write lock while one run writes the file, a read
// lock while it reads it back. Only a lock that another process holds
// refuses the file; a file system that keeps no locks cannot refuse, and a
// device is shared by every run. The record locks are the open file's
// own, not the process's, so that no other descriptor of the file that the
// run closes can drop them.
bool Lock(int fd, FileHandle::Mode mode) {
    if (mode == FileHandle::Mode::kReadRegular || !IsRegular(fd)) {
        return true;
    }
    const bool write = mode == FileHandle::Mode::kWrite;
    struct flock whole {};
    whole.l_type = write ? F_WRLCK : F_RDLCK;
    whole.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    const int set_lock = F_OFD_SETLK;
#else
    const int set_lock = F_SETLK;
#endif
    if (::fcntl(fd, set_lock, &whole) != 0 && (errno == EAGAIN || errno == EACCES)) {
        return false;
    }
    return ::flock(fd, (write ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// In a folder that everyone may write and only owners may delete from (a
// sticky /tmp), another user can leave a link or a file of theirs under the
// name the run writes, to have it empty a file it could not touch itself.
// The kernel refuses both where it protects such folders; the open does so
// everywhere: no link is followed there, and a file that belongs neither
// to this user nor to the folder's owner is refused. A name that ends in
// "/" names a folder, which the open refuses anyway.
int OpenForWriting(const std::string& name, int flags) {
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    struct stat folder_info {};
    const bool shared = ::stat(folder.c_str(), &folder_info) == 0 &&
                        (folder_info.st_mode & S_ISVTX) != 0 &&
                        (folder_info.st_mode & S_IWOTH) != 0;
    const int fd = ::open(name.c_str(), flags | (shared ? O_NOFOLLOW : 0), 0666);
    struct stat info {};
    if (fd >= 0 && shared &&
        (::fstat(fd, &info) != 0 ||
         (info.st_uid != ::geteuid() && info.st_uid != folder_info.st_uid))) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

}  // namespace

FileHandle::~FileHandle() {
    if (IsOpen()) {
        ::close(Descriptor(native_));
    }
}

// Opened without blocking (a pipe with no one at its other end would wait
// for one), then checked and locked, then made blocking again for the
// reads and writes. Never truncated here: what the name reached is known
// only once it is open.
int FileHandle::Open(std::string_view cp866_name, Mode mode) {
    const std::string name = FileSystemName(cp866_name);
    constexpr int kCommon = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const int fd = mode == Mode::kWrite ? OpenForWriting(name, O_WRONLY | O_CREAT | kCommon)
                                        : ::open(name.c_str(), O_RDONLY | kCommon);
    if (fd < 0) {
        return DosErrorFor(errno);
    }
    if (!Accepts(mode, fd) || !Lock(fd, mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return dos_error::kAccessDenied;  // as DOS says of a device or a folder
    }
    native_ = fd;
    return 0;
}

bool FileHandle::SameFileAs(const FileHandle& other) const {
    struct stat a {
    }, b{};
    return IsOpen() && other.IsOpen() && ::fstat(Descriptor(native_), &a) == 0 &&
           ::fstat(Descriptor(other.native_), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

int FileHandle::CutTo(long long size) {
    if (!IsRegular(Descriptor(native_)) || ::ftruncate(Descriptor(native_), size) == 0) {
        return 0;
    }
    return DosErrorFor(errno);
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
    return errno == EIO ? dos_error::kDiskWriteError : DosErrorFor(errno);
}

bool SameFile(std::string_view cp866_a, std::string_view cp866_b) {
    struct stat a {
    }, b{};
    return ::stat(FileSystemName(cp866_a).c_str(), &a) == 0 &&
           ::stat(FileSystemName(cp866_b).c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}
