/*
 * Reads and writes whole files through system descriptors, so that the type and size tested belong
 * to the very file that was opened. Both directions open first, then ask fstat, and only then
 * touch the content. Failures leave as ToolError, mostly through Fail, while Descriptor closes the
 * file on the way out. RunningProgram stands apart and only finds the program's own path.
 */
#include "tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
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
// Writing opens without emptying, as what the name reached is known only
// once it is open, and without waiting for a FIFO's reader (ENXIO).
#ifdef _WIN32
constexpr int kReadFlags = O_RDONLY | O_BINARY;
// O_BINARY stops the C runtime from translating line ends, which would change the bytes of a
// record file.
constexpr int kWriteFlags = O_WRONLY | O_CREAT | O_BINARY;
#else
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
constexpr int kWriteFlags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC;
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

std::string ReadRegularFile(const std::string& path, std::size_t limit, std::string_view what) {
    const Descriptor file(::open(path.c_str(), kReadFlags));
    if (file.Get() < 0) {
        Fail("open", path, errno);
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        Fail("read", path, errno);
    }
    // A folder can be opened for reading on POSIX systems, so it is refused here, in the system's
    // own words.
    if (S_ISDIR(info.st_mode)) {
        Fail("read", path, EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        throw ToolError("cannot read " + path + ": not a regular file");
    }
    const auto too_large = [&] {
        return ToolError(path + ": larger than any " + std::string(what) + " (at most " +
                         std::to_string(limit) + " bytes)");
    };
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        throw too_large();
    }
    // The size can change under the read: never more than the limit is kept.
    std::string content;
    char buffer[16384];
    for (;;) {
        long long got = 0;
        do {
            got = ::read(file.Get(), buffer, sizeof buffer);
        } while (Interrupted(got));
        if (got < 0) {
            Fail("read", path, errno);
        }
        if (got == 0) {
            return content;
        }
        // Tested before appending. With a limit of 65536 and 65530 bytes held, 6 more are taken
        // and 10 are refused.
        if (content.size() + static_cast<std::size_t>(got) > limit) {
            throw too_large();
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

void WriteWholeFile(const std::string& path, std::string_view bytes, const std::string& input) {
    Descriptor file(::open(path.c_str(), kWriteFlags, 0666));
#ifndef _WIN32
    if (file.Get() < 0 && errno == ENXIO) {
        throw ToolError("cannot write " + path + ": not a regular file");
    }
#endif
    if (file.Get() < 0) {
        Fail("create", path, errno);
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        Fail("write", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw ToolError("cannot write " + path + ": not a regular file");
    }
    std::error_code unknown;
    // Compares the files themselves, so a link or another spelling of the path is found too. It
    // must come before the emptying, which would destroy the input, and after the open, as the
    // output has to exist to be compared.
    if (std::filesystem::equivalent(path, input, unknown)) {
        throw ToolError("cannot write " + path + ": it is the file read, " + input);
    }
#ifdef _WIN32
    const int emptied = ::_chsize_s(file.Get(), 0);
#else
    // ftruncate leaves its reason in errno, while _chsize_s returns it; both end up as one number,
    // 0 for success.
    const int emptied = ::ftruncate(file.Get(), 0) == 0 ? 0 : errno;
#endif
    if (emptied != 0) {
        Fail("write", path, emptied);
    }
    while (!bytes.empty()) {
        long long written = 0;
        do {
            written = ::write(file.Get(), bytes.data(), static_cast<unsigned>(bytes.size()));
        } while (Interrupted(written));
        if (written <= 0) {
            // A write of nothing sets no errno, so EIO stands for it; going on would loop forever.
            Fail("write", path, written < 0 ? errno : EIO);
        }
        // One write may take only a part; the rest goes out in the next round.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (file.Release() != 0) {
        Fail("write", path, errno);
    }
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
