#pragma once
// Fuzz targets, shared by the libFuzzer binaries and the corpus replay test
// of the ordinary test build.

#include <cstddef>
#include <cstdint>

// Input: one option byte, a two-byte little-endian catalogue length, the
// catalogue's bytes, then key bytes (0 takes the next byte as a scan code).
// Runs the whole program on the scripted device in a scratch folder.
int FuzzWholeRun(const std::uint8_t* data, std::size_t size);

// Input: a byte choosing the charset of typed bytes (UTF-8, KOI8-R, CP866:
// its value modulo 3), then chunks, each led by a byte whose low nibble + 1
// is the chunk's length and whose bit 4 asks for silence after it. Feeds
// the key decoder, and checks that the keys are the same when the bytes
// between silences come in one piece.
int FuzzKeyDecoder(const std::uint8_t* data, std::size_t size);

// Input: a byte of options (bits 0-1 the charset of the glyphs, bit 2 eight
// colours, bits 3-7 the lack of bce, el, ech, cuf, il/dl), then screen
// changes, each led by a byte that chooses it; a byte 0xFF shows the screen
// so far (the next byte odd: after a resize), and the end shows the last.
// Every render of the delta writer is replayed through a terminal model,
// which must then show that screen exactly.
int FuzzScreenWriter(const std::uint8_t* data, std::size_t size);

// Input: a byte choosing what geek_in.dat is (a short file, none, a folder,
// a pipe), then the command line's words, 0 between them, bytes 1-12
// standing for option and file-name pieces. Starts the program with no key
// to read in a scratch folder of names, links and a pipe: it must end with
// a warning, the short catalogue's runtime error or at the first key read,
// and the catalogue is never written.
int FuzzStartup(const std::uint8_t* data, std::size_t size);

// The catalogue tool's commands on files of a scratch folder. Build: the
// input is a source. Check: byte 0's low bit makes the rest a record file
// rather than a source. Explain: byte 0 chooses a source catalogue (bit 0)
// and --block (bit 1), bytes 1 and 2 give the catalogue's length (little-
// endian), then come the catalogue and the result file.
int FuzzCatalogueBuild(const std::uint8_t* data, std::size_t size);
int FuzzCatalogueCheck(const std::uint8_t* data, std::size_t size);
int FuzzCatalogueExplain(const std::uint8_t* data, std::size_t size);

// Input: two bytes of a record file's length (little-endian), its bytes,
// then a text as a person pastes it into the page. Reads the text token by
// token against the records.
int FuzzPastedCode(const std::uint8_t* data, std::size_t size);

// Every target, once, as X(name, function): the build reads this list and
// makes fuzz_NAME of each for libFuzzer (make fuzz runs them all), and the
// corpus test replays fuzz/corpus/NAME through the function.
#define PUNDARVELL_FUZZ_TARGETS(X)             \
    X(whole_run, FuzzWholeRun)                 \
    X(key_decoder, FuzzKeyDecoder)             \
    X(screen_writer, FuzzScreenWriter)         \
    X(startup, FuzzStartup)                    \
    X(catalogue_build, FuzzCatalogueBuild)     \
    X(catalogue_check, FuzzCatalogueCheck)     \
    X(catalogue_explain, FuzzCatalogueExplain) \
    X(pasted_code, FuzzPastedCode)
