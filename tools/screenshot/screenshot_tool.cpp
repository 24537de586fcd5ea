// pundarvell-screenshot: takes the README's pictures by running the program
// on the scripted device, one whole run per shot, and saving the screen at
// the end of the shot's keys as a PNG.
//
//   pundarvell-screenshot [--font FILE] [--catalogue FILE] SHOTS OUTPUT_FOLDER

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "render/psf_font.h"
#include "render/screen_image.h"
#include "tools/screenshot/png_writer.h"
#include "tools/screenshot/shot_run.h"
#include "tools/screenshot/shot_script.h"

namespace {

constexpr std::string_view kUsage =
    "usage: pundarvell-screenshot [--font FILE] [--catalogue FILE] SHOTS OUTPUT_FOLDER\n";

// The font and the catalogue start with paths set at build time, which the options replace; the
// other two always come from the command line.
struct Options {
    std::string font = PUNDARVELL_SCREENSHOT_FONT;
    std::string catalogue = PUNDARVELL_SCREENSHOT_CATALOGUE;
    std::string shots;
    std::filesystem::path output;
};

std::optional<Options> ReadOptions(const std::vector<std::string>& args) {
    Options options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option in last place has no value, so it falls through to the "--" case and is
        // refused like an unknown one.
        const bool has_value = i + 1 < args.size();
        if (args[i] == "--font" && has_value) {
            // The increment steps over the value, so it is not read again as an argument. When an
            // option is repeated, the last one wins.
            options.font = args[++i];
        } else if (args[i] == "--catalogue" && has_value) {
            options.catalogue = args[++i];
        } else if (args[i].starts_with("--")) {
            return std::nullopt;
        } else {
            positional.push_back(args[i]);
        }
    }
    // Exactly the script and the output folder; they may stand before, between or behind the
    // options.
    if (positional.size() != 2) {
        return std::nullopt;
    }
    options.shots = positional[0];
    options.output = positional[1];
    return options;
}

// Empty only when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Script and font are read before the output folder is made, so an error in either leaves no new
// folder behind. The shots then run in script order.
int TakeShots(const Options& options) {
    const std::optional<std::string> text = ReadText(options.shots);
    if (!text) {
        std::cerr << "pundarvell-screenshot: cannot read " << options.shots << "\n";
        return 1;
    }
    std::vector<Shot> shots;
    try {
        shots = ParseShots(*text);
    } catch (const ShotScriptError& error) {
        std::cerr << options.shots << ":" << error.line << ": " << error.what() << "\n";
        return 1;
    }
    const PsfFont font = PsfFont::Load(options.font);
    std::filesystem::create_directories(options.output);
    // Made absolute before the first shot, because a run changes the current folder while it
    // lasts; the paths printed are then full ones too.
    const std::filesystem::path output = std::filesystem::absolute(options.output);
    for (const Shot& shot : shots) {
        try {
            const std::filesystem::path png = output / (shot.name + ".png");
            // From the inside out: run the program, draw its last screen with the font, save the
            // picture. The path is printed only once the file is written.
            WritePng(png, RenderScreen(ShootScreen(shot, options.catalogue), font), kVgaPalette);
            std::cout << png.string() << "\n";
        } catch (const std::runtime_error& error) {
            std::cerr << options.shots << ":" << shot.line << ": shot '" << shot.name
                      << "': " << error.what() << "\n";
            // The first failed shot ends the whole run; pictures already written stay.
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options =
        ReadOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        // Shot failures are reported inside with their line. What arrives below comes from outside
        // that loop, such as a folder that cannot be created.
        return TakeShots(*options);
    } catch (const std::exception& error) {
        std::cerr << "pundarvell-screenshot: " << error.what() << "\n";
        return 1;
    }
}
