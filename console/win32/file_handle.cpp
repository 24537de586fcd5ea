// FileHandle over Win32 handles: names in UTF-16, files compared by the
// volume serial number and file index of handles opened on them.

#include "console/file_handle.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "console/cp866.h"
#include "console/dos_errors.h"

namespace {

std::wstring FileSystemName(std::string_view cp866_name) {
    std::wstring name;
    name.reserve(cp866_name.size());
    for (const char c : cp866_name) {
        name += static_cast<wchar_t>(cp866::kGlyphs[static_cast<unsigned char>(c)]);
    }
    return name;
}

// Win32 error codes start from the DOS ones; the few that DOS had no
// number for map to the nearest DOS meaning.
int DosErrorFor(DWORD error) {
    switch (error) {
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_DIRECTORY:
            return dos_error::kPathNotFound;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return dos_error::kAccessDenied;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return dos_error::kDiskWriteError;
        default:
            return static_cast<int>(error);
    }
}

HANDLE Native(std::intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}

HANDLE OpenForQuery(std::string_view cp866_name) {
    // No access asked, every sharing allowed: this only looks at the file,
    // and the backup flag lets a folder open too.
    return CreateFileW(FileSystemName(cp866_name).c_str(), 0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool IsRegularFile(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Whether the name is the NUL device's: Windows reads a device's name from
// the last part of a path, before any extension or colon ("nul", "C:\x\NUL",
// "C:nul", "NUL:", "\\.\nul").
bool NamesNullDevice(std::wstring_view name) {
    if (const auto slash = name.find_last_of(L"\\/"); slash != std::wstring_view::npos) {
        name.remove_prefix(slash + 1);
    } else if (name.size() >= 2 && name[1] == L':') {
        name.remove_prefix(2);  // a drive's current folder
    }
    name = name.substr(0, std::min(name.find(L'.'), name.find(L':')));
    return name.size() == 3 && (name[0] | 0x20) == L'n' && (name[1] | 0x20) == L'u' &&
           (name[2] | 0x20) == L'l';
}

// A text file is a file on a disk or the NUL device. The console (CON,
// CONOUT$), a serial or printer port (COM1, AUX, PRN) or a pipe would take
// the code to a screen or a line, or wait on it for ever: refused, as a
// terminal or a pipe is on POSIX.
bool IsTextFile(HANDLE handle, std::wstring_view name) {
    switch (GetFileType(handle)) {
        case FILE_TYPE_DISK:
            return true;
        case FILE_TYPE_CHAR:
            return NamesNullDevice(name);
        default:
            return false;
    }
}

}  // namespace

FileHandle::~FileHandle() {
    if (IsOpen()) {
        CloseHandle(Native(native_));
    }
}

// The sharing mode is the lock that holds the result file for one run: a
// text file opened for writing or reading back lets no other handle write
// it meanwhile, while the catalogue lets anyone write. Opening for writing
// leaves the content in place (Empty() empties it).
int FileHandle::Open(std::string_view cp866_name, Mode mode) {
    const bool write = mode == Mode::kWrite;
    const DWORD sharing =
        FILE_SHARE_READ | (mode == Mode::kReadRegular ? FILE_SHARE_WRITE : DWORD{0});
    const std::wstring name = FileSystemName(cp866_name);
    const HANDLE handle =
        CreateFileW(name.c_str(), write ? GENERIC_WRITE : GENERIC_READ, sharing, nullptr,
                    write ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return DosErrorFor(GetLastError());
    }
    const bool accepted =
        mode == Mode::kReadRegular ? IsRegularFile(handle) : IsTextFile(handle, name);
    if (!accepted) {
        CloseHandle(handle);
        return dos_error::kAccessDenied;  // as DOS says of a device or a folder
    }
    native_ = reinterpret_cast<std::intptr_t>(handle);
    return 0;
}

bool FileHandle::SameFileAs(const FileHandle& other) const {
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    return IsOpen() && other.IsOpen() && GetFileInformationByHandle(Native(native_), &a) &&
           GetFileInformationByHandle(Native(other.native_), &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

int FileHandle::CutTo(long long size) {
    const HANDLE handle = Native(native_);
    LARGE_INTEGER end{};
    end.QuadPart = size;
    if (GetFileType(handle) != FILE_TYPE_DISK ||
        (SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle))) {
        return 0;
    }
    return DosErrorFor(GetLastError());
}

long long FileHandle::Read(char* buffer, std::size_t size) {
    DWORD got = 0;
    if (!ReadFile(Native(native_), buffer, static_cast<DWORD>(size), &got, nullptr)) {
        return -1;
    }
    return got;
}

bool FileHandle::WriteAll(std::string_view data) {
    while (!data.empty()) {
        DWORD written = 0;
        if (!WriteFile(Native(native_), data.data(), static_cast<DWORD>(data.size()), &written,
                       nullptr) ||
            written == 0) {
            return false;
        }
        data.remove_prefix(written);
    }
    return true;
}

bool FileHandle::AtEnd(bool& failed) {
    LARGE_INTEGER position{}, size{};
    failed = !SetFilePointerEx(Native(native_), LARGE_INTEGER{}, &position, FILE_CURRENT) ||
             !GetFileSizeEx(Native(native_), &size);
    return !failed && position.QuadPart >= size.QuadPart;
}

int FileHandle::Close() {
    const bool closed = CloseHandle(Native(native_));
    native_ = kClosed;
    return closed ? 0 : DosErrorFor(GetLastError());
}

bool SameFile(std::string_view cp866_a, std::string_view cp866_b) {
    const HANDLE a = OpenForQuery(cp866_a);
    const HANDLE b = OpenForQuery(cp866_b);
    BY_HANDLE_FILE_INFORMATION info_a{}, info_b{};
    const bool same = a != INVALID_HANDLE_VALUE && b != INVALID_HANDLE_VALUE &&
                      GetFileInformationByHandle(a, &info_a) &&
                      GetFileInformationByHandle(b, &info_b) &&
                      info_a.dwVolumeSerialNumber == info_b.dwVolumeSerialNumber &&
                      info_a.nFileIndexHigh == info_b.nFileIndexHigh &&
                      info_a.nFileIndexLow == info_b.nFileIndexLow;
    for (const HANDLE handle : {a, b}) {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    return same;
}
