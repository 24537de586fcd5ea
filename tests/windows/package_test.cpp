// The zip that make windows packs: one folder with both programs, the
// sample catalogue, the README in both languages and the licence, the
// programs static (only Windows' own DLLs imported).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

const std::filesystem::path kBuild = PUNDARVELL_WINDOWS_BUILD;
// The literals join at compile time, so the macro must be a quoted string. The same name serves
// for the zip and for the folder inside it.
const std::string kFolder = "pundarvell-" PUNDARVELL_VERSION "-win64";

// Returns what the command wrote to standard output. The exit status is not reported, and a
// command that cannot run gives an empty string, so callers must look for something that success
// alone prints.
std::string Output(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            // Appends by count, because fread puts no terminating zero in the buffer and the last
            // piece is usually shorter.
            output.append(buffer, n);
        }
        pclose(pipe);
    }
    return output;
}

class WindowsPackage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kBuild / (kFolder + ".zip"))) {
            FAIL() << "no " << kFolder << ".zip in " << kBuild << " (make windows packs it)";
        }
    }
};

TEST_F(WindowsPackage, HoldsOneFolderWithEverythingTheProgramNeeds) {
    std::istringstream listing(
        Output(PUNDARVELL_CMAKE " -E tar tf '" + (kBuild / (kFolder + ".zip")).string() + "'"));
    std::set<std::string> names;
    for (std::string name; std::getline(listing, name);) {
        names.insert(name);
    }
    const std::set<std::string> expected = {kFolder + "/",
                                            kFolder + "/pundarvell.exe",
                                            kFolder + "/pundarvell-catalogue.exe",
                                            kFolder + "/geek_in.dat",
                                            kFolder + "/README.txt",
                                            kFolder + "/LICENSE.txt"};
    EXPECT_EQ(names, expected);

    TempDir dir;
    ASSERT_EQ(Output(PUNDARVELL_CMAKE " -E tar xf '" + (kBuild / (kFolder + ".zip")).string() +
                     "' && echo unpacked"),
              "unpacked\n");
    const auto read = [&dir](const std::string& name) {
        return dir.ReadFile(kFolder + "/" + name);
    };
    std::ifstream native(PUNDARVELL_SAMPLE_DAT, std::ios::binary);  // as the native build made it
    EXPECT_EQ(read("geek_in.dat"), std::string(std::istreambuf_iterator<char>(native), {}));
    const std::string readme = read("README.txt");
    for (const char* text : {"Запуск", "To run", "pundarvell.exe", "geek_in.dat", "MIT"}) {
        EXPECT_NE(readme.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(readme.find('\n'), readme.find("\r\n") + 1) << "Windows line ends";
    // UTF-8 that Notepad before Windows 10 reads as such, not as the ANSI code page.
    EXPECT_TRUE(readme.starts_with("\xEF\xBB\xBF")) << "a byte order mark";
    EXPECT_NE(read("LICENSE.txt").find("MIT"), std::string::npos);
}

// A DLL beside the .exe would be lost on the way: the C++ runtime,
// libgcc and winpthreads are linked in, and only Windows' own are imported.
TEST_F(WindowsPackage, ProgramsImportOnlyWindowsOwnLibraries) {
    // Names are matched exactly, including upper and lower case, as objdump prints them.
    const std::set<std::string> system = {"KERNEL32.dll", "msvcrt.dll", "SHELL32.dll",
                                          "WINMM.dll",    "USER32.dll", "ADVAPI32.dll"};
    for (const char* program : {"pundarvell.exe", "pundarvell-catalogue.exe"}) {
        std::istringstream dump(
            Output("x86_64-w64-mingw32-objdump -p '" + (kBuild / program).string() + "'"));
        int imports = 0;
        for (std::string line; std::getline(dump, line);) {
            const auto at = line.find("DLL Name: ");
            if (at != std::string::npos) {
                ++imports;
                // "DLL Name: " has 10 characters, so the rest of the line is the library's name.
                EXPECT_TRUE(system.contains(line.substr(at + 10))) << program << ": " << line;
            }
        }
        // Without this an empty dump, as when objdump is not installed, would pass with no import
        // checked.
        EXPECT_GT(imports, 0) << program << " was read";
    }
}

}  // namespace
