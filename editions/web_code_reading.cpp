// The page's reading of a code: the tokens of its own result's block, or of
// a code a person pastes, each with what it means in the catalogue of the
// run folder, the one the run used. Never throws into the page: a missing or
// short catalogue reads as the records it has, the tokens of the missing
// categories then unknown.

#include <emscripten.h>

#include <string>

#include "driver/catalogue.h"
#include "driver/code_reading.h"
#include "web/json_text.h"
#include "web/run_folder.h"

namespace {

// The run folder's catalogue, the one the run used.
Catalogue RunCatalogue() {
    return CatalogueOfRecords(ReadWholeFile("/run/geek_in.dat").value_or(""));
}

// [{"token": ..., "known": ..., "lines": [[level, text], ...]}, ...]
std::string ReadingsJson(const std::vector<TokenReading>& readings) {
    std::string json = "[";
    for (const TokenReading& reading : readings) {
        json += json.size() > 1 ? "," : "";
        json += "{\"token\":" + JsonString(reading.token) +
                ",\"known\":" + (reading.known ? "true" : "false") + ",\"lines\":[";
        for (std::size_t i = 0; i < reading.lines.size(); ++i) {
            json += (i > 0 ? ",[" : "[") + std::to_string(reading.lines[i].level) + "," +
                    JsonString(reading.lines[i].text) + "]";
        }
        json += "]}";
    }
    return json + "]";
}

}  // namespace

// The reading of a UTF-8 code, block or pasted text, as JSON; valid until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pundarvell_read_code(const char* utf8_text) {
    static std::string handed;
    try {
        handed = ReadingsJson(ReadPastedCode(RunCatalogue(), utf8_text));
    } catch (const std::exception&) {
        handed = "[]";
    }
    return handed.c_str();
}
