// Typed text in a locale whose charset is multi-byte but not UTF-8: the
// real binary in a pty under Shift JIS, EUC-JP and Big5 locales, made for
// the test with localedef, reads the name typed in that charset and echoes
// it in that charset; a character that code page 866 lacks is '?'.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "program_in_pty.h"
#include "support/tmux_session.h"

namespace {

using namespace std::chrono_literals;

struct LocaleCase {
    const char* source;   // of /usr/share/i18n/locales
    const char* charmap;  // of /usr/share/i18n/charmaps
    const char* name;
    std::string typed;
    std::string echoed;
};

TEST(LocaleInput, MultiByteCharsetsAreReadAsAStream) {
    const LocaleCase cases[] = {
        // "Иван Ii": every second byte is an ASCII one
        {"ja_JP", "SHIFT_JIS", "ja_JP.SJIS", "\x84\x49\x84\x72\x84\x70\x84\x7e Ii",
         "\x84\x49\x84\x72\x84\x70\x84\x7e Ii"},
        {"ja_JP", "EUC-JP", "ja_JP.EUC-JP", "\xa7\xaa\xa7\xd3\xa7\xd1\xa7\xdf Ii",
         "\xa7\xaa\xa7\xd3\xa7\xd1\xa7\xdf Ii"},
        // "一 Ii": Big5 has no Cyrillic, and code page 866 no Chinese
        {"zh_TW", "BIG5", "zh_TW.BIG5", "\xa4\x40 Ii", "? Ii"},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::filesystem::copy_file(PUNDARVELL_SAMPLE_DAT, dir.Path() / "geek_in.dat");
        const std::filesystem::path locales = dir.Path() / "locales";
        std::filesystem::create_directory(locales);
        // The warning that Shift JIS is not ASCII-compatible (its 0x5C is
        // the yen sign) makes localedef end with 1; -c writes the locale.
        const std::string make = "localedef -c -i " + std::string(c.source) + " -f " + c.charmap +
                                 " " + ShellQuoted((locales / c.name).string()) +
                                 " >/dev/null 2>&1";
        if (std::system(make.c_str()) == -1 || !std::filesystem::exists(locales / c.name)) {
            FAIL() << "localedef cannot make " << c.name
                   << " here (the libc-bin and locales sources are needed)";
        }
        ProgramInPty program(dir, "xterm-256color",
                             {{"LOCPATH", locales.string()}, {"LC_ALL", c.name}});
        ASSERT_NE(program.ReadUntil(":", 5s).find(':'), std::string::npos) << "the name prompt";
        program.Type(c.typed);
        const std::string echoed = program.ReadUntil(c.echoed, 3s);
        EXPECT_NE(echoed.find(c.echoed), std::string::npos) << "echoed otherwise: " << echoed;
        program.Signal(SIGTERM);
        program.Wait();
    }
}

}  // namespace
