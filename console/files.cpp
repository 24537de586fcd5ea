#include "console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/cp866.h"
#include "console/endings.h"

namespace {

constexpr int kReadError = 100;
constexpr int kWriteError = 101;
constexpr int kFileNotOpen = 103;

[[noreturn]] void Fail(int error_number, std::string_view operation, const std::string& name) {
    throw RuntimeFault{error_number, std::string(operation) + " " + name};
}

// Writes all of data, retrying after signals and partial writes.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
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

void CloseDescriptor(int& fd, const std::string& name) {
    const int result = ::close(fd);
    fd = -1;
    if (result != 0 && errno != EINTR) {
        Fail(errno == ENOSPC || errno == EIO ? kWriteError : DosErrorFor(errno), "Close", name);
    }
}

}  // namespace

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

std::string FileSystemName(std::string_view cp866_name) {
    return cp866::ToUtf8(cp866_name);
}

RecordFile::~RecordFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int RecordFile::Open(std::string_view cp866_name) {
    name_ = std::string(cp866_name);
    const int fd = ::open(FileSystemName(cp866_name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return DosErrorFor(errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return 5;  // a folder or a device is no record file
    }
    fd_ = fd;
    return 0;
}

bool RecordFile::AtEnd() {
    if (fd_ < 0) {
        Fail(kFileNotOpen, "Eof", name_);
    }
    struct stat info {};
    const off_t position = ::lseek(fd_, 0, SEEK_CUR);
    if (position < 0 || ::fstat(fd_, &info) != 0) {
        Fail(kReadError, "Eof", name_);
    }
    return position >= info.st_size;
}

std::string RecordFile::Read() {
    if (fd_ < 0) {
        Fail(kFileNotOpen, "Read", name_);
    }
    std::string record(record_size_, '\0');
    std::size_t filled = 0;
    while (filled < record_size_) {
        const ssize_t got = ::read(fd_, record.data() + filled, record_size_ - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            Fail(kReadError, "Read", name_);
        }
        filled += static_cast<std::size_t>(got);
    }
    return record;
}

void RecordFile::Close() {
    if (fd_ < 0) {
        Fail(kFileNotOpen, "Close", name_);
    }
    CloseDescriptor(fd_, name_);
}

TextFile::~TextFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int TextFile::Create(std::string_view cp866_name) {
    name_ = std::string(cp866_name);
    const int fd =
        ::open(FileSystemName(cp866_name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return DosErrorFor(errno);
    }
    fd_ = fd;
    return 0;
}

void TextFile::WriteLine(std::string_view text) {
    if (fd_ < 0) {
        Fail(kFileNotOpen, "WriteLn", name_);
    }
    std::string line(text);
    line += "\r\n";
    if (!WriteAll(fd_, line)) {
        Fail(kWriteError, "WriteLn", name_);
    }
}

void TextFile::Close() {
    if (fd_ < 0) {
        Fail(kFileNotOpen, "Close", name_);
    }
    CloseDescriptor(fd_, name_);
}

void TextFile::OpenRead(std::string_view cp866_name) {
    name_ = std::string(cp866_name);
    const int fd = ::open(FileSystemName(cp866_name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(DosErrorFor(errno), "Reset", name_);
    }
    fd_ = fd;
    buffer_.clear();
    buffer_pos_ = 0;
    eof_ = false;
}

void TextFile::Fill() {
    if (buffer_pos_ < buffer_.size() || eof_) {
        return;
    }
    char chunk[4096];
    ssize_t got = 0;
    do {
        got = ::read(fd_, chunk, sizeof chunk);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        Fail(kReadError, "ReadLn", name_);
    }
    buffer_.assign(chunk, static_cast<std::size_t>(got));
    buffer_pos_ = 0;
    eof_ = got == 0;
}

bool TextFile::AtEnd() {
    if (fd_ < 0) {
        Fail(kFileNotOpen, "Eof", name_);
    }
    Fill();
    return eof_;
}

std::string TextFile::ReadLine() {
    if (fd_ < 0) {
        Fail(kFileNotOpen, "ReadLn", name_);
    }
    std::string line;
    for (Fill(); !eof_; Fill()) {
        const char c = buffer_[buffer_pos_++];
        if (c == '\n') {
            break;
        }
        line += c;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}
