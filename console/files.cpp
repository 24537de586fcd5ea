/*
 * Reads fixed-size records and writes and reads back CR LF text through a FileHandle, turning
 * failures after the open into a RuntimeFault that names the operation and the file. Records come
 * first from bytes fetched by ReadAhead, then straight from the file. A text file is written line
 * by line while its byte count grows, closed, and reopened by the same object, since that count
 * limits the read back.
 */
#include "console/files.h"

#include <algorithm>

#include "console/dos_errors.h"
#include "console/endings.h"

namespace {

[[noreturn]] void Fail(int error_number, std::string_view operation, const std::string& name) {
    throw RuntimeFault{error_number, std::string(operation) + " " + name};
}

void RequireOpen(const FileHandle& file, std::string_view operation, const std::string& name) {
    if (!file.IsOpen()) {
        Fail(dos_error::kFileNotOpen, operation, name);
    }
}

void CloseChecked(FileHandle& file, const std::string& name) {
    RequireOpen(file, "Close", name);
    if (const int error = file.Close(); error != 0) {
        Fail(error, "Close", name);
    }
}

}  // namespace

int RecordFile::Open(std::string_view cp866_name) {
    name_ = std::string(cp866_name);
    return file_.Open(cp866_name, FileHandle::Mode::kReadRegular);
}

void RecordFile::ReadAhead(std::size_t records) {
    RequireOpen(file_, "Read", name_);
    // The size is a byte count: 3 records of 10 bytes ask for 30. Short reads are repeated until
    // that is filled or the file ends, and a trailing partial record is kept.
    std::string bytes(records * record_size_, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const long long got = file_.Read(bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            Fail(dos_error::kDiskReadError, "Read", name_);
        }
        if (got == 0) {
            ahead_to_end_ = true;
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    // Bytes not yet handed out stay in front of the new ones, so records keep their file order.
    ahead_ = ahead_.substr(ahead_used_) + bytes;
    ahead_used_ = 0;
}

bool RecordFile::AtEnd() {
    RequireOpen(file_, "Eof", name_);
    // After a read ahead the system's file position is beyond the caller's, so waiting bytes must
    // be checked before the file is asked.
    if (Ahead() > 0 || ahead_to_end_) {
        return Ahead() == 0;
    }
    bool failed = false;
    const bool at_end = file_.AtEnd(failed);
    if (failed) {
        Fail(dos_error::kDiskReadError, "Eof", name_);
    }
    return at_end;
}

std::string RecordFile::Read() {
    RequireOpen(file_, "Read", name_);
    // A record may straddle the buffer's end: with 10-byte records and 4 bytes waiting, the other
    // 6 come from the file.
    std::string record = ahead_.substr(ahead_used_, record_size_);
    ahead_used_ += record.size();
    std::size_t filled = record.size();
    record.resize(record_size_);
    while (filled < record_size_) {
        const long long got =
            ahead_to_end_ ? 0 : file_.Read(record.data() + filled, record_size_ - filled);
        // An end inside a record counts as a read error, just as a failed read does.
        if (got <= 0) {
            Fail(dos_error::kDiskReadError, "Read", name_);
        }
        filled += static_cast<std::size_t>(got);
    }
    return record;
}

void RecordFile::Close() {
    CloseChecked(file_, name_);
}

int TextFile::OpenWrite(std::string_view cp866_name) {
    name_ = std::string(cp866_name);
    written_ = 0;
    return file_.Open(cp866_name, FileHandle::Mode::kWrite);
}

void TextFile::WriteLine(std::string_view text) {
    RequireOpen(file_, "WriteLn", name_);
    std::string line(text);
    line += "\r\n";
    if (!file_.WriteAll(line)) {
        // A write cut short (a file size limit, a disk that filled) leaves
        // the file at its last whole line; the run ends anyway, with 101.
        file_.CutTo(static_cast<long long>(written_));
        Fail(dos_error::kDiskWriteError, "WriteLn", name_);
    }
    // Counted only after a complete write, so this is always the end of the last whole line; "AB"
    // adds 4.
    written_ += line.size();
}

void TextFile::Close() {
    CloseChecked(file_, name_);
}

void TextFile::OpenRead(std::string_view cp866_name) {
    name_ = std::string(cp866_name);
    if (const int error = file_.Open(cp866_name, FileHandle::Mode::kReadText); error != 0) {
        Fail(error, "Reset", name_);
    }
    buffer_.clear();
    buffer_pos_ = 0;
    unread_ = written_;
    eof_ = false;
}

void TextFile::Fill() {
    if (buffer_pos_ < buffer_.size() || eof_) {
        return;
    }
    char chunk[4096];
    // Once the written bytes are used up, this acts as a read of 0 bytes, which sets eof_ below.
    const long long got = unread_ == 0 ? 0 : file_.Read(chunk, std::min(sizeof chunk, unread_));
    if (got < 0) {
        Fail(dos_error::kDiskReadError, "ReadLn", name_);
    }
    buffer_.assign(chunk, static_cast<std::size_t>(got));
    unread_ -= buffer_.size();
    buffer_pos_ = 0;
    eof_ = got == 0;
}

bool TextFile::AtEnd() {
    RequireOpen(file_, "Eof", name_);
    Fill();
    return eof_;
}

std::string TextFile::ReadLine() {
    RequireOpen(file_, "ReadLn", name_);
    std::string line;
    // Fill does nothing while bytes remain, so a line may span chunks; a last line lacking its LF
    // is still returned.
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
