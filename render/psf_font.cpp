#include "render/psf_font.h"

#include <array>

#include "console/cp866.h"

namespace {

constexpr std::uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeTables = 0x06;  // either bit says a Unicode table follows
constexpr std::size_t kPsf1HeaderSize = 4;
constexpr char16_t kPsf1Sequence = 0xFFFE;
constexpr char16_t kPsf1Separator = 0xFFFF;

constexpr std::uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::size_t kPsf2HeaderSize = 32;
constexpr unsigned char kPsf2Sequence = 0xFE;
constexpr unsigned char kPsf2Separator = 0xFF;

// The Linux console fonts list the PC's pointers only under the geometric
// shapes' code points, though the glyphs are the same.
constexpr std::array<std::pair<char32_t, char32_t>, 2> kSameShape = {{
    {U'\u25BA', U'\u25B6'},
    {U'\u25C4', U'\u25C0'},
}};

bool StartsWith(std::string_view bytes, const std::uint8_t* magic, std::size_t size) {
    return bytes.size() >= size &&
           std::string_view(reinterpret_cast<const char*>(magic), size) == bytes.substr(0, size);
}

std::uint8_t ByteAt(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
    return ByteAt(bytes, at) | ByteAt(bytes, at + 1) << 8 | ByteAt(bytes, at + 2) << 16 |
           static_cast<std::uint32_t>(ByteAt(bytes, at + 3)) << 24;
}

}  // namespace

PsfFont PsfFont::Parse(std::string_view bytes) {
    PsfFont font;
    if (StartsWith(bytes, kPsf1Magic, sizeof kPsf1Magic)) {
        font.ReadPsf1(bytes);
    } else if (StartsWith(bytes, kPsf2Magic, sizeof kPsf2Magic)) {
        font.ReadPsf2(bytes);
    } else {
        throw FontError("not a PSF font");
    }
    return font;
}

void PsfFont::TakeGlyphs(std::string_view bytes, std::size_t offset) {
    if (width_ <= 0 || height_ <= 0 || glyph_count_ <= 0) {
        throw FontError("the font has no glyphs");
    }
    row_bytes_ = (width_ + 7) / 8;
    const std::size_t size =
        static_cast<std::size_t>(glyph_count_) * static_cast<std::size_t>(height_ * row_bytes_);
    if (offset > bytes.size() || bytes.size() - offset < size) {
        throw FontError("the font's glyphs are cut short");
    }
    bitmaps_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                    bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

void PsfFont::ReadPsf1(std::string_view bytes) {
    if (bytes.size() < kPsf1HeaderSize) {
        throw FontError("the font's header is cut short");
    }
    const std::uint8_t mode = ByteAt(bytes, 2);
    width_ = 8;
    height_ = ByteAt(bytes, 3);
    glyph_count_ = mode & kPsf1Mode512 ? 512 : 256;
    TakeGlyphs(bytes, kPsf1HeaderSize);
    if ((mode & kPsf1ModeTables) == 0) {
        TakeCodePage866Order();
        return;
    }
    // Per glyph: its code points, then sequences each led by 0xFFFE, then 0xFFFF.
    std::size_t at = kPsf1HeaderSize + bitmaps_.size();
    for (int glyph = 0; glyph < glyph_count_; ++glyph) {
        bool in_sequence = false;
        for (;; at += 2) {
            if (at + 2 > bytes.size()) {
                throw FontError("the font's Unicode table is cut short");
            }
            const auto unit = static_cast<char16_t>(ByteAt(bytes, at) | ByteAt(bytes, at + 1) << 8);
            if (unit == kPsf1Separator) {
                at += 2;
                break;
            }
            in_sequence = in_sequence || unit == kPsf1Sequence;
            if (!in_sequence) {
                glyph_of_.emplace(unit, glyph);  // the first glyph listing it wins
            }
        }
    }
}

// A PC code-page font carries no table: its 256 glyphs stand in the order of
// their code page, and the screen this renderer draws is code page 866.
void PsfFont::TakeCodePage866Order() {
    if (glyph_count_ != 256) {
        throw FontError("the font has no Unicode table");
    }
    // Upwards and the later one kept: the blank 0x00 shares its code point
    // with the space, whose own glyph is the one to draw.
    for (int glyph = 0; glyph < glyph_count_; ++glyph) {
        glyph_of_.insert_or_assign(cp866::kGlyphs[static_cast<std::size_t>(glyph)], glyph);
    }
}

void PsfFont::ReadPsf2(std::string_view bytes) {
    if (bytes.size() < kPsf2HeaderSize) {
        throw FontError("the font's header is cut short");
    }
    const std::uint32_t header_size = Le32(bytes, 8);
    const std::uint32_t flags = Le32(bytes, 12);
    // Bounded, so that no size computed from them can overflow.
    glyph_count_ = static_cast<int>(Le32(bytes, 16) & 0xFFFF);
    height_ = static_cast<int>(Le32(bytes, 24) & 0xFF);
    width_ = static_cast<int>(Le32(bytes, 28) & 0xFF);
    TakeGlyphs(bytes, header_size);
    if (Le32(bytes, 20) != static_cast<std::uint32_t>(height_ * row_bytes_)) {
        throw FontError("the font's glyph size does not match its width and height");
    }
    if ((flags & kPsf2HasTable) == 0) {
        throw FontError("the font has no Unicode table");
    }
    // Per glyph: UTF-8 code points, then sequences each led by 0xFE, then 0xFF.
    const std::string_view table = bytes.substr(header_size + bitmaps_.size());
    std::size_t at = 0;
    for (int glyph = 0; glyph < glyph_count_; ++glyph) {
        const std::size_t end = table.find(static_cast<char>(kPsf2Separator), at);
        if (end == std::string_view::npos) {
            throw FontError("the font's Unicode table is cut short");
        }
        std::string_view entry = table.substr(at, end - at);
        entry = entry.substr(0, entry.find(static_cast<char>(kPsf2Sequence)));
        for (std::size_t pos = 0; pos < entry.size();) {
            const char32_t code_point = cp866::DecodeUtf8(entry, pos);
            if (code_point != 0xFFFFFFFF) {
                glyph_of_.emplace(code_point, glyph);
            }
        }
        at = end + 1;
    }
}

std::optional<int> PsfFont::GlyphFor(char32_t code_point) const {
    if (const auto found = glyph_of_.find(code_point); found != glyph_of_.end()) {
        return found->second;
    }
    for (const auto& [wanted, same] : kSameShape) {
        if (wanted == code_point) {
            return GlyphFor(same);
        }
    }
    return std::nullopt;
}

bool PsfFont::Pixel(int glyph, int x, int y) const {
    const std::size_t row = static_cast<std::size_t>((glyph * height_ + y) * row_bytes_);
    return (bitmaps_[row + static_cast<std::size_t>(x / 8)] >> (7 - x % 8) & 1) != 0;
}
