#include <cstdlib>

#include "fuzz/fuzz_targets.h"
#include "terminal/key_decoder.h"

int FuzzKeyDecoder(const std::uint8_t* data, std::size_t size) {
    KeyDecoder decoder;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = data[i++];
        const std::size_t length = std::min<std::size_t>((lead & 0x0F) + 1, size - i);
        decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), length));
        i += length;
        if ((lead & 0x10) != 0) {
            decoder.Silence();
        }
        while (decoder.HasKey()) {
            const Key key = decoder.PopKey();
            // An extended key always carries its scan code; a character never does.
            if ((key.code == 0) != (key.scan != 0)) {
                std::abort();
            }
        }
    }
    decoder.Silence();
    if (decoder.Unfinished()) {
        std::abort();  // silence always settles the decoder
    }
    return 0;
}
