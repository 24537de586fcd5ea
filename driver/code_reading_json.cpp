/*
 * Builds the JSON text of a reading by plain string concatenation, with no document tree in
 * between. ReadingJson writes the outer object and calls TokenJson for each token, and the small
 * helpers above them render optional texts and arrays. Every helper returns a complete JSON value,
 * so callers add only keys, commas and brackets.
 */
#include "driver/code_reading_json.h"

#include "console/json_text.h"

namespace {

// An absent text becomes a bare null, while a present but empty one stays a string, so scripts can
// tell the two apart.
std::string OptionalString(const std::optional<std::string>& text) {
    return text ? JsonString(*text) : "null";
}

std::string StringList(const std::vector<std::string>& texts) {
    std::string json = "[";
    for (const std::string& text : texts) {
        // A length above 1 means an element already follows the opening bracket; an empty list
        // therefore gives "[]".
        json += json.size() > 1 ? "," : "";
        json += JsonString(text);
    }
    return json + "]";
}

std::string LinesJson(const std::vector<ReadingLine>& lines) {
    std::string json = "[";
    for (const ReadingLine& line : lines) {
        // Levels 0 and 1 with texts a and b give [[0,"a"],[1,"b"]].
        json += json.size() > 1 ? ",[" : "[";
        json += std::to_string(line.level) + "," + JsonString(line.text) + "]";
    }
    return json + "]";
}

std::string TokenJson(const TokenReading& token) {
    return "{\"word\":" + JsonString(token.token) +
           ",\"known\":" + (token.known ? "true" : "false") +
           ",\"source\":" + (token.source.empty() ? "null" : JsonString(token.source)) +
           ",\"category\":" + JsonString(token.parts.category) +
           ",\"rating\":" + JsonString(token.parts.rating) +
           ",\"prefix\":" + JsonString(token.parts.prefix) +
           ",\"marks\":" + JsonString(token.parts.marks) +
           ",\"wants\":" + OptionalString(token.parts.wants) +
           ",\"range\":" + OptionalString(token.parts.range) +
           ",\"flavours\":" + JsonString(token.parts.flavours) +
           ",\"fields\":" + StringList(token.parts.fields) +
           ",\"meaning\":" + JsonString(Meaning(token)) + ",\"lines\":" + LinesJson(token.lines) +
           ",\"line\":" + std::to_string(token.line) + "}";
}

}  // namespace

std::string ReadingJson(const CodeReading& reading) {
    std::string json = "{\"version\":" + OptionalString(reading.version) +
                       ",\"result_file\":" + (reading.result_file ? "true" : "false") +
                       ",\"tokens\":[";
    for (std::size_t i = 0; i < reading.tokens.size(); ++i) {
        // The index decides the comma here, because json already holds the object's head and a
        // length test would put one before the first token.
        json += i > 0 ? "," : "";
        json += TokenJson(reading.tokens[i]);
    }
    return json + "],\"skipped\":" + StringList(reading.skipped) +
           ",\"notes\":" + StringList(reading.notes) +
           ",\"unread\":" + std::to_string(reading.unread) + "}";
}
