// Reading a font file is kept apart from parsing its bytes: the web page has
// no zlib and is given the font already unpacked, as data.

#include <zlib.h>

#include <array>
#include <memory>

#include "render/psf_font.h"

namespace {

// gzread passes an uncompressed file through unchanged.
std::string ReadCompressed(const std::string& path) {
    const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
    if (!file) {
        throw FontError("cannot open the font " + path);
    }
    std::string bytes;
    std::array<char, 16384> chunk;
    int got;
    while ((got = gzread(file.get(), chunk.data(), chunk.size())) > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    if (got < 0) {
        throw FontError("cannot read the font " + path);
    }
    return bytes;
}

}  // namespace

PsfFont PsfFont::Load(const std::string& path) {
    return Parse(ReadCompressed(path));
}
