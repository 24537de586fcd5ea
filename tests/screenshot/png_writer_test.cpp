// The PNG files as libpng reads them back: size, a 16-colour palette of the
// VGA's colours, and every pixel.

#include "tools/screenshot/png_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "png_decode.h"
#include "support/temp_dir.h"

namespace {

// Every colour number in every column parity, on an odd width so that
// the last byte of a row holds one pixel.
IndexedImage Pattern(int width, int height) {
    IndexedImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.push_back(static_cast<std::uint8_t>((x + 5 * y) % 16));
        }
    }
    return image;
}

TEST(PngWriterTest, PixelsReadBackExactly) {
    for (const auto& [width, height] : {std::pair{17, 3}, {1, 1}, {720, 400}}) {
        const IndexedImage image = Pattern(width, height);
        const DecodedPng png = DecodePng(EncodePng(image, kVgaPalette));
        ASSERT_TRUE(png.ok) << width << "x" << height;
        EXPECT_TRUE(png.indexed);
        EXPECT_EQ(png.palette_size, 16);
        EXPECT_EQ(png.image.width, width);
        EXPECT_EQ(png.image.height, height);
        EXPECT_EQ(png.image.pixels, image.pixels) << width << "x" << height;
    }
}

// The colours as the VGA's text mode shows them, by colour number.
TEST(PngWriterTest, PaletteIsTheVgaTextModes) {
    const char* const kHex[16] = {"000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA",
                                  "AA5500", "AAAAAA", "555555", "5555FF", "55FF55", "55FFFF",
                                  "FF5555", "FF55FF", "FFFF55", "FFFFFF"};
    for (int n = 0; n < 16; ++n) {
        const Rgb& colour = kVgaPalette[static_cast<std::size_t>(n)];
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", colour.red, colour.green, colour.blue);
        EXPECT_STREQ(hex, kHex[n]) << "colour " << n;
    }
}

TEST(PngWriterTest, WritesTheFileOrSaysWhyNot) {
    TempDir dir;
    const IndexedImage image = Pattern(9, 2);
    WritePng(dir.Path() / "p.png", image, kVgaPalette);
    EXPECT_EQ(dir.ReadFile("p.png"), EncodePng(image, kVgaPalette));
    EXPECT_THROW(WritePng(dir.Path() / "missing" / "p.png", image, kVgaPalette), PngError);
}

}  // namespace
