#pragma once
// One open file of the operating system, as the record and text files use
// it. Each system has its own implementation (console/posix/,
// console/win32/), chosen by the build; names are CP866 here and become
// the system's own spelling inside.

#include <cstddef>
#include <cstdint>
#include <string_view>

class FileHandle {
public:
    enum class Mode {
        kReadRegular,  // an existing regular file, for reading
        kReadText,     // an existing text file, for reading
        kWrite,        // a text file for writing, created when absent, kept as it is
    };
    // A text file is a regular file or a device that is no terminal (the
    // null device, a full disk's stand-in); a pipe, a socket, a folder or a
    // terminal is refused, as anything that could block the open, flood the
    // reads or swallow the run. No open ever waits.
    //
    // A regular text file is held by one run at a time: opened for writing,
    // no other run may open it to write or to read back (5, access denied);
    // opened for reading, no other run may open it to write. Opening for
    // writing leaves the content in place, so that a file refused only
    // after the open (another run holds it, it is the catalogue) keeps
    // every byte; Empty() then empties it. A result name in a folder that
    // everyone may write (a sticky /tmp) is refused where it is a link or
    // another user's file there, which could lead the run to empty a file
    // its owner never meant it to.

    FileHandle() = default;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    // 0 or a DOS error number (2 not found, 3 path not found, 5 access
    // denied, which a file of a kind the mode refuses also gives).
    int Open(std::string_view cp866_name, Mode mode);
    bool IsOpen() const { return native_ != kClosed; }
    // Whether both handles are open on one file, however each was named.
    bool SameFileAs(const FileHandle& other) const;
    // Cuts a regular file opened for writing back to its first `size`
    // bytes (a device has nothing to cut); 0 or a DOS error number.
    int CutTo(long long size);
    int Empty() { return CutTo(0); }
    // Bytes read into the buffer, 0 at the end, -1 on failure.
    long long Read(char* buffer, std::size_t size);
    // Writes all of it, retrying partial writes; false on failure.
    bool WriteAll(std::string_view data);
    // Whether the position is at or past the file's size; false when it
    // cannot be told, with `failed` set.
    bool AtEnd(bool& failed);
    // 0 or the DOS error number of the close (101 for a write the system
    // reports only now).
    int Close();

private:
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t native_ = kClosed;  // a descriptor or a HANDLE
};

// Whether both names lead to one existing file, by any spelling, link or
// case: the files themselves are compared, not the names.
bool SameFile(std::string_view cp866_a, std::string_view cp866_b);
