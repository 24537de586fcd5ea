#pragma once
// Fuzz targets, shared by the libFuzzer binaries and the corpus replay test
// of the ordinary test build.

#include <cstddef>
#include <cstdint>

// Input: one option byte, a two-byte little-endian catalogue length, the
// catalogue's bytes, then key bytes (0 takes the next byte as a scan code).
// Runs the whole program on the scripted device in a scratch folder.
int FuzzWholeRun(const std::uint8_t* data, std::size_t size);

// Input: chunks, each led by a byte whose low nibble + 1 is the chunk's
// length and whose bit 4 asks for silence after it. Feeds the key decoder.
int FuzzKeyDecoder(const std::uint8_t* data, std::size_t size);

// The catalogue tool's commands on files of a scratch folder. Build: the
// input is a source. Check: byte 0's low bit makes the rest a record file
// rather than a source. Explain: byte 0 chooses a source catalogue (bit 0)
// and --block (bit 1), bytes 1 and 2 give the catalogue's length (little-
// endian), then come the catalogue and the result file.
int FuzzCatalogueBuild(const std::uint8_t* data, std::size_t size);
int FuzzCatalogueCheck(const std::uint8_t* data, std::size_t size);
int FuzzCatalogueExplain(const std::uint8_t* data, std::size_t size);
