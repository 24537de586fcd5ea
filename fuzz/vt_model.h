#pragma once
// A small VT terminal for checking what the delta writer sends: an 80x25
// grid with autowrap off that understands exactly the sequences the writer
// may use (CUP, CHA, the relative moves, RI, CR, LF, BS, EL, ECH, ED 2, IL,
// DL, SGR, the cursor's visibility, and its style where the terminal has
// styles) and refuses anything else: a control byte, anything that would
// scroll, bold on a terminal of 16 colours, the bright SGR 90-97 on one of
// 8, the palette's SGR on one of direct colour and a 24-bit one that is no
// VGA colour (or any where it has none), a cursor style where the terminal
// has none. The fuzz target and the writer's tests both
// hold the writer against it.

#include <array>
#include <string>
#include <string_view>

#include "console/text_screen.h"
#include "vt/glyph_bytes.h"

class VtModel {
public:
    // Glyphs are UTF-8 characters, or single bytes in a single-byte charset.
    // `erases_in_background`: erasing paints the current background (bce),
    // else the terminal's default colours. `colours`: 16, or 8 with bold
    // for bright, or kDirectColours for 24-bit colour alone. `cursor_styles`: takes DECSCUSR's
    // blinking underline (3) and block (1).
    VtModel(bool utf8, bool erases_in_background, int colours, bool cursor_styles = false);

    // Takes in the bytes; false, with the reason, at the first it refuses.
    bool Feed(std::string_view bytes);
    const std::string& Refusal() const { return refusal_; }

    // Empty when the terminal shows the screen exactly: every cell's glyph
    // bytes and background, the foreground where a glyph shows it, the
    // cursor's place and visibility, and the style of a shown cursor where
    // the terminal has styles; else the first difference.
    std::string Differences(const TextScreen& screen, const GlyphBytes& glyphs) const;

private:
    static constexpr int kDefault = -1;  // the terminal's own colour

    struct ModelCell {
        std::string glyph = "?";  // the terminal's content before the first clear
        int foreground = kDefault;
        int background = 3;
        bool bold = false;
    };

    ModelCell& At(int column, int row) { return cells_[(row - 1) * 80 + column - 1]; }
    const ModelCell& At(int column, int row) const { return cells_[(row - 1) * 80 + column - 1]; }
    bool Refuse(std::string reason);
    bool Control(char byte);
    bool Sequence(std::string_view parameters, char final);
    bool Rendition(std::string_view parameters);
    bool TakeCursorStyle(std::string_view parameters);
    void ShiftRows(int rows);
    void Erase(int column, int row);
    void Put(std::string glyph);

    bool utf8_;
    bool erases_in_background_;
    int colours_;
    bool cursor_styles_;
    int cursor_style_ = 0;  // the terminal's own until a DECSCUSR
    std::array<ModelCell, 80 * 25> cells_{};
    int column_ = 37;
    int row_ = 13;
    bool visible_ = true;
    int foreground_ = 5;
    int background_ = 2;
    bool bold_ = true;
    std::string pending_;  // an unfinished sequence or character
    std::string refusal_;
};
