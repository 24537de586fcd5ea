#pragma once
// An indexed image as a 16-colour PNG file: the signature, four chunks and
// zlib's deflate, which the build needs anyway for the console font. Not
// libpng: the tool builds from the build's packages alone (libpng is the
// tests'), and the tests read the pictures back with libpng, a decoder
// independent of this writer, so a fault here cannot hide behind one
// library on both sides.

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "console/vga_palette.h"
#include "render/screen_image.h"

struct PngError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The PNG file's bytes: 4 bits per pixel, the palette's 16 colours.
std::string EncodePng(const IndexedImage& image, const std::array<Rgb, 16>& palette);
// Writes EncodePng's bytes to the file; throws PngError.
void WritePng(const std::filesystem::path& path, const IndexedImage& image,
              const std::array<Rgb, 16>& palette);
