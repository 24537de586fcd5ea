#pragma once
// The error numbers a DOS program's files report, as DOS and its runtime
// numbered them: the system's codes of a failed open or close, and the
// runtime's own of a failed read or write.

namespace dos_error {

inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskReadError = 100;  // also a read past the file's end
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;

}  // namespace dos_error
