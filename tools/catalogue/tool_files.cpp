#include "tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

namespace {

// Opening must not wait: a FIFO opened for reading would block until a
// writer came, so the open does not wait and the descriptor's own type then
// refuses it.
// A new file is the tool's own, created where no file was.
#ifdef _WIN32
constexpr int kReadFlags = O_RDONLY | O_BINARY;
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_BINARY;
#else
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
#endif

// The error number is a parameter because some callers pass one that errno does not hold, such as
// EISDIR or EIO.
[[noreturn]] void Fail(const std::string& doing, const std::string& path, int error) {
    throw ToolError("cannot " + doing + " " + path + ": " + std::strerror(error));
}

// Owns the descriptor and closes it when an exception leaves the function. It cannot be copied, as
// two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }
    // The close's own result, for a write that the system reports only now.
    int Release() {
        const int result = ::close(fd_);
        // Cleared even when the close failed, so that the destructor does not close the number
        // again.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Ask right after the call, while errno is still its own; errno means nothing when the call
// succeeded.
bool Interrupted(long long result) {
    return result < 0 && errno == EINTR;
}

}  // namespace

namespace {

ToolError TooLarge(const std::string& path, std::size_t limit, std::string_view what) {
    return ToolError(path + ": larger than any " + std::string(what) + " (at most " +
                     std::to_string(limit) + " bytes)");
}

// The size can change under the read: never more than the limit is kept.
std::string ReadToEnd(int descriptor, const std::string& path, std::size_t limit,
                      std::string_view what) {
    std::string content;
    char buffer[16384];
    for (;;) {
        long long got = 0;
        do {
            got = ::read(descriptor, buffer, sizeof buffer);
        } while (Interrupted(got));
        if (got < 0) {
            Fail("read", path, errno);
        }
        if (got == 0) {
            return content;
        }
        if (content.size() + static_cast<std::size_t>(got) > limit) {
            throw TooLarge(path, limit, what);
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::string ReadRegularFile(const std::string& path, std::size_t limit, std::string_view what) {
    const Descriptor file(::open(path.c_str(), kReadFlags));
    if (file.Get() < 0) {
        Fail("open", path, errno);
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        Fail("read", path, errno);
    }
    if (S_ISDIR(info.st_mode)) {
        Fail("read", path, EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        throw ToolError("cannot read " + path + ": not a regular file");
    }
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        throw TooLarge(path, limit, what);
    }
    return ReadToEnd(file.Get(), path, limit, what);
}

std::string ReadStandardInput(std::size_t limit) {
    constexpr int kStandardInput = 0;  // descriptor 0 on POSIX and in the Windows C runtime
    return ReadToEnd(kStandardInput, "standard input", limit, "text");
}

namespace {

// What the bytes replace: the file the name leads to, through any link, so
// that the link stays; a name that leads nowhere yet is created.
std::filesystem::path Replaced(const std::string& path, const std::string& input) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        return path;
    }
    if (std::filesystem::is_directory(status)) {
        Fail("create", path, EISDIR);
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw ToolError("cannot write " + path + ": not a regular file");
    }
    if (std::filesystem::equivalent(path, input, error)) {
        throw ToolError("cannot write " + path + ": it is the file read, " + input);
    }
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? std::filesystem::path(path) : target;
}

// The file beside the target that the bytes go to first; removed again
// unless it took the target's place.
class NewFile {
public:
    explicit NewFile(const std::filesystem::path& target)
        : path_(target.string() + ".new-" + std::to_string(::getpid())) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
        if (!placed_) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    const std::string& Path() const { return path_; }
    void Placed() { placed_ = true; }

private:
    std::string path_;
    bool placed_ = false;
};

#ifdef _WIN32
int FlushToDisk(int fd) {
    return ::_commit(fd) == 0 ? 0 : errno;
}
#else
int FlushToDisk(int fd) {
    return ::fsync(fd) == 0 ? 0 : errno;
}
#endif

}  // namespace

// Written beside the file it replaces, flushed to the disk, and only then
// renamed over it: a disk that fills, or any other failure on the way,
// leaves the earlier file whole. A replaced file keeps its permissions.
void WriteWholeFile(const std::string& path, std::string_view bytes, const std::string& input) {
    const std::filesystem::path target = Replaced(path, input);
    NewFile written(target);
    Descriptor file(::open(written.Path().c_str(), kNewFileFlags, 0666));
    if (file.Get() < 0) {
        Fail("create", path, errno);
    }
#ifndef _WIN32
    struct stat earlier {};
    if (::stat(target.c_str(), &earlier) == 0) {
        ::fchmod(file.Get(), earlier.st_mode & 07777);
    }
#endif
    while (!bytes.empty()) {
        long long written_now = 0;
        do {
            written_now = ::write(file.Get(), bytes.data(), static_cast<unsigned>(bytes.size()));
        } while (Interrupted(written_now));
        if (written_now <= 0) {
            Fail("write", path, written_now < 0 ? errno : EIO);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written_now));
    }
    if (const int flushed = FlushToDisk(file.Get()); flushed != 0) {
        Fail("write", path, flushed);
    }
    if (file.Release() != 0) {
        Fail("write", path, errno);
    }
    std::error_code renamed;
    std::filesystem::rename(written.Path(), target, renamed);
    if (renamed) {
        Fail("write", path, renamed.value());
    }
    written.Placed();
}

std::filesystem::path RunningProgram() {
#ifdef _WIN32
    wchar_t name[32768];
    const DWORD length = ::GetModuleFileNameW(nullptr, name, sizeof name / sizeof name[0]);
    // A length equal to the buffer's size means that the name was cut off, so it counts as
    // unknown.
    return length == 0 || length == sizeof name / sizeof name[0]
               ? std::filesystem::path()
               : std::filesystem::path(std::wstring(name, length));
#else
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
#endif
}
