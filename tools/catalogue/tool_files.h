#pragma once
// The tool's files: read whole but only when they are regular files of a
// bounded size, written whole; every failure names the file and the
// system's reason.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// A file the tool cannot read or write, or one it will not take. The
// message names the file; main puts the program's name in front.
struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The largest catalogue, source or record file: 80 records are 48,720
// bytes, and a source of 80 slots with every text at its maximum and
// quoted stays under 200 KB, so this leaves room for any comments.
inline constexpr std::size_t kMaxCatalogueBytes = 1024 * 1024;
// The largest result file: the program writes about 2 KB at most.
inline constexpr std::size_t kMaxResultBytes = 64 * 1024;
// The largest text explain reads: a code is a few hundred bytes, a mail
// with its quotes a few kilobytes; the reader keeps to linear time, so
// this bounds only memory.
inline constexpr std::size_t kMaxExplainedBytes = 2 * 1024 * 1024;

// The content of a regular file of at most `limit` bytes; `what` names its
// role in the refusal of a larger one ("catalogue", "result file").
std::string ReadRegularFile(const std::string& path, std::size_t limit, std::string_view what);

// Standard input, read to its end, of at most `limit` bytes.
std::string ReadStandardInput(std::size_t limit);

// The running program's own file; empty when the system cannot tell.
std::filesystem::path RunningProgram();

// Creates the file, or replaces a regular one, with all of the bytes: a
// replaced file stays whole until the new one is whole on the disk.
// Refused before anything is written: a file that is not a regular one (a
// FIFO would wait for a reader, a device take the bytes elsewhere), and the
// file `input` names, by whatever name, which the bytes were made from.
void WriteWholeFile(const std::string& path, std::string_view bytes, const std::string& input);
