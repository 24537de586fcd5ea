// pundarvell-web-reference: what the terminal edition's program gives for
// the shots of a shot list, computed on the scripted device, for the browser
// tests to compare the page with:
//
//   pundarvell-web-reference CATALOGUE SHOTS OUTPUT_FOLDER
//
// writes for each shot NAME.json: its command-line words, its keys as the
// browser names them (KeyboardEvent.key), the date the run was given, the
// exit code if the run ended, and the text the page's mirror must show; and
// NAME.res, the result file, if the run wrote one.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "console/json_text.h"
#include "console/key_codes.h"
#include "tools/screenshot/shot_run.h"
#include "tools/screenshot/shot_script.h"
#include "web/screen_mirror.h"

namespace {

// The KeyboardEvent.key of the browser key that gives this PC key.
std::string BrowserKeyName(const Key& key) {
    switch (key.code) {
        case 0:
            switch (key.scan) {
                case scan::kUp:
                    return "ArrowUp";
                case scan::kDown:
                    return "ArrowDown";
                case scan::kLeft:
                    return "ArrowLeft";
                case scan::kRight:
                    return "ArrowRight";
                default:
                    throw std::runtime_error("no browser key for scan code " +
                                             std::to_string(key.scan));
            }
        case keys::kEnter:
            return "Enter";
        case keys::kEsc:
            return "Escape";
        case keys::kBackspace:
            return "Backspace";
        default:
            if (key.code < ' ') {
                throw std::runtime_error("no browser key for code " + std::to_string(key.code));
            }
            return cp866::ToUtf8(std::string(1, static_cast<char>(key.code)));
    }
}

std::string ShotJson(const Shot& shot, const ShotOutcome& outcome) {
    std::string json = "{\n  \"options\": [";
    for (std::size_t i = 0; i < shot.options.size(); ++i) {
        json += (i > 0 ? ", " : "") + JsonString(shot.options[i]);
    }
    json += "],\n  \"keys\": [";
    const std::vector<Key>& keys = shot.keys.Keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        json += (i > 0 ? ", " : "") + JsonString(BrowserKeyName(keys[i]));
    }
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", kShotDate.year, kShotDate.month,
                  kShotDate.day);
    json += "],\n  \"date\": " + JsonString(date) + ",\n  \"exit\": ";
    json += outcome.exit_code ? std::to_string(*outcome.exit_code) : "null";
    json += ",\n  \"mirror\": " + JsonString(MirrorText(outcome.screen)) + "\n}\n";
    return json;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: pundarvell-web-reference CATALOGUE SHOTS OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        std::ifstream in(argv[2], std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        const std::filesystem::path output = std::filesystem::absolute(argv[3]);
        std::filesystem::create_directories(output);
        for (const Shot& shot : ParseShots(text)) {
            const ShotOutcome outcome = ShootRun(shot, argv[1]);
            Write(output / (shot.name + ".json"), ShotJson(shot, outcome));
            if (outcome.result_file) {
                Write(output / (shot.name + ".res"), *outcome.result_file);
            }
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "pundarvell-web-reference: " << error.what() << "\n";
        return 1;
    }
}
