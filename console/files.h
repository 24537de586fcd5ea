#pragma once
// The record file and the text file. Only the two opens report a result
// code (as DOS does: 2 not found, 3 path not found, 5 access denied); every
// other failure ends the run with a RuntimeFault (100 short read, 101 failed
// write, the system's number for the rest).

#include <cstddef>
#include <string>
#include <string_view>

#include "console/file_handle.h"

class RecordFile {
public:
    explicit RecordFile(std::size_t record_size) : record_size_(record_size) {}
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens an existing regular file for reading; 0 or a DOS error number.
    int Open(std::string_view cp866_name);
    // Reads up to the next `records` records in one go, so that the reads
    // and end tests that follow need the system no more; a failure is
    // runtime error 100.
    void ReadAhead(std::size_t records);
    // Byte position at or past the file's size.
    bool AtEnd();
    // Reads the next record; a short one is runtime error 100.
    std::string Read();
    void Close();
    const FileHandle& Handle() const { return file_; }

private:
    std::size_t Ahead() const { return ahead_.size() - ahead_used_; }

    std::size_t record_size_;
    FileHandle file_;
    std::string name_;
    std::string ahead_;           // bytes read ahead
    std::size_t ahead_used_ = 0;  // of which handed out
    bool ahead_to_end_ = false;   // the read ahead met the file's end
};

class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Opens the file for writing, created when absent and held by this run
    // alone (another run's open is refused), with its content still in
    // place; 0 or a DOS error number.
    int OpenWrite(std::string_view cp866_name);
    // Whether the file opened is the one `records` reads, by whatever name.
    bool IsFileOf(const RecordFile& records) const { return file_.SameFileAs(records.Handle()); }
    // Empties the file opened for writing; 0 or a DOS error number.
    int Empty() { return file_.Empty(); }
    // Writes the text and CR LF straight to the file, so that what was
    // written survives an early end; a failed write is runtime error 101,
    // and leaves the file cut back to the lines written whole.
    void WriteLine(std::string_view text);
    void Close();
    // Opens the named file for reading back what this file's writes put
    // there, and no more: a device that gives without end (/dev/zero) or
    // a file that grew meanwhile cannot flood the run. A failure is a
    // runtime error. The file stays open, and so held, until it is closed
    // or this object ends.
    void OpenRead(std::string_view cp866_name);
    bool AtEnd();
    // The next line without its line end.
    std::string ReadLine();

private:
    void Fill();
    FileHandle file_;
    std::string name_;
    std::string buffer_;
    std::size_t buffer_pos_ = 0;
    std::size_t written_ = 0;  // since the file was created
    std::size_t unread_ = 0;   // of those, still to be read back
    bool eof_ = false;
};
