#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/key_codes.h"
#include "fuzz/fuzz_targets.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_charset.h"

namespace {

// The charsets the terminal device reads typed bytes in: UTF-8 needs
// nothing, the single-byte ones take their table from iconv, and a
// multi-byte one reads through a stream of its own for each decoder.
KeyDecoder DecoderFor(std::uint8_t choice, int which) {
    static const TerminalCharset koi8r = TerminalCharset::Named("KOI8-R");
    static const TerminalCharset cp866 = TerminalCharset::Named("CP866");
    static const TerminalCharset shift_jis[2] = {TerminalCharset::Named("SHIFT_JIS"),
                                                 TerminalCharset::Named("SHIFT_JIS")};
    switch (choice % 4) {
        case 1:
            return KeyDecoder(koi8r.typed ? &*koi8r.typed : nullptr);
        case 2:
            return KeyDecoder(cp866.typed ? &*cp866.typed : nullptr);
        case 3:
            return KeyDecoder(nullptr, shift_jis[which].multibyte.get());
        default:
            return KeyDecoder();
    }
}

void Collect(KeyDecoder& decoder, std::vector<Key>& keys) {
    while (decoder.HasKey()) {
        const Key key = decoder.PopKey();
        // An extended key always carries its scan code; a character never does.
        if ((key.code == 0) != (key.scan != 0)) {
            std::abort();
        }
        keys.push_back(key);
    }
}

std::size_t Occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Every 0x03 typed is a Ctrl-C key, except the three raw values a mouse
// report (ESC [ M) may hold.
bool KeepsEveryCtrlC(std::string_view fed, const std::vector<Key>& keys) {
    const auto ctrl_c =
        static_cast<std::size_t>(std::count(keys.begin(), keys.end(), Key{keys::kCtrlBreak, 0}));
    const std::size_t typed = Occurrences(fed, "\x03");
    const std::size_t in_mouse_reports = 3 * Occurrences(fed, "\x1b[M");
    return ctrl_c + in_mouse_reports >= typed;
}

}  // namespace

int FuzzKeyDecoder(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    KeyDecoder pieces = DecoderFor(data[0], 0);
    KeyDecoder whole = DecoderFor(data[0], 1);
    std::vector<Key> from_pieces;
    std::vector<Key> from_whole;
    std::string since_silence;
    std::string fed;
    for (std::size_t i = 1; i < size;) {
        const std::uint8_t lead = data[i++];
        const std::size_t length = std::min<std::size_t>((lead & 0x0F) + 1, size - i);
        const std::string_view chunk(reinterpret_cast<const char*>(data + i), length);
        i += length;
        pieces.Feed(chunk);
        since_silence += chunk;
        fed += chunk;
        if ((lead & 0x10) != 0) {
            pieces.Silence();
            whole.Feed(since_silence);
            whole.Silence();
            since_silence.clear();
        }
        Collect(pieces, from_pieces);
    }
    pieces.Silence();
    whole.Feed(since_silence);
    whole.Silence();
    Collect(pieces, from_pieces);
    Collect(whole, from_whole);
    // Silence always settles the decoder, and keys depend on the bytes and
    // the silences between them, never on how the bytes were split in reads.
    if (pieces.Unfinished() || whole.Unfinished() || from_pieces != from_whole ||
        !KeepsEveryCtrlC(fed, from_pieces)) {
        std::abort();
    }
    return 0;
}
