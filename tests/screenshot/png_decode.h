#pragma once
// PNG files read back with libpng, a decoder independent of ours, as
// colour numbers of the VGA palette.

#include <png.h>

#include <algorithm>
#include <string>

#include "console/vga_palette.h"
#include "render/screen_image.h"

struct DecodedPng {
    bool ok = false;
    bool indexed = false;  // stored with a palette
    int palette_size = 0;
    // Each pixel's colour number; 255 for a colour not in kVgaPalette.
    IndexedImage image;
};

inline DecodedPng DecodePng(const std::string& bytes) {
    DecodedPng decoded;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        return decoded;
    }
    decoded.indexed = (png.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    decoded.palette_size = static_cast<int>(png.colormap_entries);
    png.format = PNG_FORMAT_RGB;
    std::string rgb(PNG_IMAGE_SIZE(png), '\0');
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
        return decoded;
    }
    decoded.image.width = static_cast<int>(png.width);
    decoded.image.height = static_cast<int>(png.height);
    for (std::size_t at = 0; at + 2 < rgb.size(); at += 3) {
        const Rgb colour{static_cast<std::uint8_t>(rgb[at]), static_cast<std::uint8_t>(rgb[at + 1]),
                         static_cast<std::uint8_t>(rgb[at + 2])};
        const auto found = std::find(kVgaPalette.begin(), kVgaPalette.end(), colour);
        decoded.image.pixels.push_back(
            found == kVgaPalette.end() ? 255
                                       : static_cast<std::uint8_t>(found - kVgaPalette.begin()));
    }
    decoded.ok = true;
    return decoded;
}
