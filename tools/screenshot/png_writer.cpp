/*
 * Builds a whole PNG in memory and writes it to a file in one go. Pixels pass from PackedRows
 * through Compressed into a chunk, and AppendChunk frames each part with its length and checksum.
 * The bit depth in the header, the 16 palette colours and the two pixels packed into a byte depend
 * on each other and must change together.
 */
#include "tools/screenshot/png_writer.h"

#include <zlib.h>

#include <fstream>
#include <string_view>

namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
constexpr std::uint8_t kBitDepth = 4;
constexpr std::uint8_t kPaletteColour = 3;
constexpr std::uint8_t kNoFilter = 0;

void AppendBe32(std::string& out, std::uint32_t value) {
    // Highest byte first: 640 becomes 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>(value >> shift & 0xFF);
    }
}

// Length, type, data and the CRC of type and data.
void AppendChunk(std::string& png, std::string_view type, std::string_view data) {
    // The length counts the data alone, without the type, so IEND has length 0 though its CRC
    // covers four bytes.
    AppendBe32(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type) + std::string(data);
    png += body;
    AppendBe32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                     static_cast<uInt>(body.size()))));
}

std::string Header(const IndexedImage& image) {
    std::string header;
    AppendBe32(header, static_cast<std::uint32_t>(image.width));
    AppendBe32(header, static_cast<std::uint32_t>(image.height));
    header += static_cast<char>(kBitDepth);
    header += static_cast<char>(kPaletteColour);
    header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
    return header;
}

std::string Palette(const std::array<Rgb, 16>& palette) {
    std::string bytes;
    for (const Rgb& colour : palette) {
        bytes += static_cast<char>(colour.red);
        bytes += static_cast<char>(colour.green);
        bytes += static_cast<char>(colour.blue);
    }
    return bytes;
}

// Each row: its filter byte, then two pixels a byte, the left one high.
std::string PackedRows(const IndexedImage& image) {
    std::string rows;
    for (int y = 0; y < image.height; ++y) {
        // Needed on every row, even though no filter is used.
        rows += static_cast<char>(kNoFilter);
        for (int x = 0; x < image.width; x += 2) {
            // An odd width leaves the last low half 0: the pixels 1, 10, 5 give 0x1A 0x50. The
            // masks keep a larger index from spilling into its neighbour.
            const int right = x + 1 < image.width ? image.At(x + 1, y) & 0x0F : 0;
            rows += static_cast<char>((image.At(x, y) & 0x0F) << 4 | right);
        }
    }
    return rows;
}

std::string Compressed(const std::string& data) {
    // Goes in as the room available, the worst case for this input, and comes back as the bytes
    // used; the resize below cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw PngError("cannot compress the image");
    }
    out.resize(size);
    return out;
}

}  // namespace

std::string EncodePng(const IndexedImage& image, const std::array<Rgb, 16>& palette) {
    std::string png(kSignature);
    // PNG fixes this order: IHDR first, the palette before the pixels, IEND last.
    AppendChunk(png, "IHDR", Header(image));
    AppendChunk(png, "PLTE", Palette(palette));
    AppendChunk(png, "IDAT", Compressed(PackedRows(image)));
    AppendChunk(png, "IEND", "");
    return png;
}

void WritePng(const std::filesystem::path& path, const IndexedImage& image,
              const std::array<Rgb, 16>& palette) {
    // Encoded before the file is opened, so that a failed compression leaves an existing picture
    // as it was.
    const std::string png = EncodePng(image, palette);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, so the one test below covers the open, the write and
    // the flush.
    out.close();
    if (!out) {
        throw PngError("cannot write " + path.string());
    }
}
