// The page's reading of a code: the tokens of its own result file, or of a
// code a person pastes, each with what it means, against the catalogue of
// the run folder, the one the run used. Never throws into the page: a
// missing or short catalogue reads as the records it has, the tokens of the
// missing categories then by Geek Code 3.12 alone.

#include <emscripten.h>

#include <string>

#include "console/cp866.h"
#include "driver/catalogue.h"
#include "driver/code_reading.h"
#include "driver/code_reading_json.h"
#include "web/run_folder.h"

namespace {

// The run folder's catalogue, the one the run used.
Catalogue RunCatalogue() {
    return CatalogueOfRecords(ReadWholeFile("/run/geek_in.dat").value_or(""));
}

// The reading as JSON, valid until the next call; a reading that cannot be
// made (no memory left for it) says so in its notes.
const char* Hand(std::string_view text, int max_tokens) {
    static std::string handed;
    try {
        handed = ReadingJson(ReadCode(RunCatalogue(), text, static_cast<std::size_t>(max_tokens)));
    } catch (const std::bad_alloc&) {
        handed =
            "{\"version\":null,\"result_file\":false,\"tokens\":[],\"skipped\":[],"
            "\"notes\":[\"текст не удалось прочитать: на него не хватило памяти\"],\"unread\":0}";
    }
    return handed.c_str();
}

}  // namespace

// A code, block or pasted text (UTF-8), read by Geek Code 3.12 first.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pundarvell_read_code(const char* utf8_text,
                                                                 int max_tokens) {
    return Hand(utf8_text, max_tokens);
}

// A result file the run wrote (its CP866 bytes), read by the catalogue first.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pundarvell_read_result_file(const char* utf8_path,
                                                                        int max_tokens) {
    return Hand(ReadWholeFile(cp866::FromUtf8(utf8_path)).value_or(""), max_tokens);
}
