/*
 * Feeds word lists to ReadOptions on a fresh RunState and checks the two display switches and the
 * result name it leaves there. Nothing is opened or drawn, so the scripted device needs no keys.
 * Each failure message carries the words in brackets, which shows where one argument ends and the
 * next begins.
 */
#include <gtest/gtest.h>

#include "console/scripted_device.h"
#include "driver/startup.h"

namespace {

struct Case {
    std::vector<std::string> words;
    bool show_splash;
    bool show_intro;
    std::string result_name;
};

TEST(ReadOptions, SubstringTestsAndNameFromTheThirdCharacter) {
    const std::string long_name(80, 'n');
    // The name starts at the word's third character wherever "-f" stands, so "x-fout.txt" gives
    // "fout.txt". The switches are looked for inside names as well: "-fmy-stuff.txt" contains "-s"
    // and turns the splash off. The last "-f" wins, and a bare one brings back geek.res.
    const Case cases[] = {
        {{}, true, true, "geek.res"},
        {{"-s", "-h"}, false, false, "geek.res"},
        {{"-S", "-H"}, false, false, "geek.res"},
        {{"-fout.txt"}, true, true, "out.txt"},
        {{"-Fout.txt"}, true, true, "out.txt"},
        {{"-f"}, true, true, "geek.res"},
        {{"-fa.txt", "-f"}, true, true, "geek.res"},
        {{"-fa.txt", "-fb.txt"}, true, true, "b.txt"},
        {{"x-fout.txt"}, true, true, "fout.txt"},
        {{"-fmy-stuff.txt"}, false, true, "my-stuff.txt"},
        {{"-Fa-h"}, true, false, "a-h"},
        {{"-f" + long_name}, true, true, long_name.substr(0, 70)},
        {{"-x", "s", "h", "--", "F"}, true, true, "geek.res"},
        {{"-s -fx.txt"}, false, true, "x.txt"},  // one argument, two words
        // Only the whole words --help and --version ask instead of running.
        {{"-help"}, true, false, "geek.res"},
        {{"x--help"}, true, false, "geek.res"},
        {{"--helps"}, true, false, "geek.res"},
        {{"--version-fv.txt"}, true, true, "version-fv.txt"},
    };
    for (const Case& c : cases) {
        ScriptedDevice device;
        Console console(device);
        RunState state(console);
        ReadOptions(CommandLine(c.words), state);
        std::string shown;
        for (const auto& w : c.words) {
            shown += "[" + w + "]";
        }
        EXPECT_EQ(state.ShowSplash, c.show_splash) << shown;
        EXPECT_EQ(state.ShowIntro, c.show_intro) << shown;
        EXPECT_EQ(state.ResultName.Str(), c.result_name) << shown;
    }
}

}  // namespace
