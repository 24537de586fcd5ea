#pragma once
// A Linux console font (PSF version 1 or 2, gzip-compressed or not) with its
// Unicode table, or a 256-glyph version 1 font in code page 866 order: the
// glyph bitmap shown for a code point.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PsfFont {
public:
    // Reads and parses a font file; throws FontError.
    static PsfFont Load(const std::string& path);  // in psf_font_file.cpp, with zlib
    // Parses the bytes of an uncompressed PSF file; throws FontError.
    static PsfFont Parse(std::string_view bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int GlyphCount() const { return glyph_count_; }

    // The glyph the Unicode table gives for the code point, or for a
    // character of the same shape where the font lists only that one.
    std::optional<int> GlyphFor(char32_t code_point) const;
    // Whether pixel (x, y) of glyph `glyph` is set; x from the left, y from the top.
    bool Pixel(int glyph, int x, int y) const;

private:
    void ReadPsf1(std::string_view bytes);
    void ReadPsf2(std::string_view bytes);
    void TakeGlyphs(std::string_view bytes, std::size_t offset);
    void TakeCodePage866Order();

    int width_ = 0;
    int height_ = 0;
    int glyph_count_ = 0;
    int row_bytes_ = 0;
    std::vector<std::uint8_t> bitmaps_;
    std::unordered_map<char32_t, int> glyph_of_;
};
