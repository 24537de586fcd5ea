// The catalogue tool on inputs no catalogue author writes: special files,
// files far beyond any catalogue or result, records whose length bytes lie,
// and result lines built to blow up the explanation. Each gives a clear
// error or a bounded answer.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/catalogue.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kName = "pundarvell-catalogue: ";

// A file of `size` bytes that holds no data: a hole the system fills with zeros.
void MakeSparse(const TempDir& dir, const std::string& name, std::uintmax_t size) {
    std::ofstream(dir.Path() / name, std::ios::binary).put('\0');
    fs::resize_file(dir.Path() / name, size);
}

// Every command that reads a catalogue or a result, given the one file.
std::vector<std::vector<std::string>> CommandsOn(const std::string& name) {
    return {{"check", name},
            {"dump", name},
            {"build", name, "out.dat"},
            {"explain", "geek.res", name},
            {"explain", name, "cat.txt"},
            {"explain", "--block", name}};
}

TEST(CatalogueToolInputs, OnlyRegularFilesAreRead) {
    struct Case {
        const char* what;
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {"a folder", "folder", "cannot read folder: " + std::string(std::strerror(EISDIR))},
        {"a link to /dev/zero", "zero.dat", "cannot read zero.dat: not a regular file"},
        {"a FIFO nobody writes", "fifo.dat", "cannot read fifo.dat: not a regular file"},
    };
    TempDir dir;
    fs::create_directory(dir.Path() / "folder");
    fs::create_symlink("/dev/zero", dir.Path() / "zero.dat");
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo.dat").c_str(), 0600), 0);
    dir.WriteFile("cat.txt", "[1]\nletters: d\n");
    dir.WriteFile("geek.res", "GC: d\r\n");
    for (const Case& c : cases) {
        for (const std::vector<std::string>& args : CommandsOn(c.name)) {
            const ProgramRun run = RunTool(dir, args);
            EXPECT_EQ(run.exit_code, 1) << c.what << ": " << args[0];
            EXPECT_EQ(run.err, kName + c.reason + "\n") << c.what << ": " << args[0];
            EXPECT_FALSE(dir.Exists("out.dat"));
        }
    }
}

// A sparse file is refused by its size, without reading it.
TEST(CatalogueToolInputs, FilesBeyondTheSizeLimitsAreRefused) {
    TempDir dir;
    MakeSparse(dir, "huge.dat", std::uintmax_t{10} << 30);
    MakeSparse(dir, "big.res", 2 * 1024 * 1024 + 1);
    dir.WriteFile("cat.txt", "[1]\nletters: d\n");
    const ProgramRun check = RunTool(dir, {"check", "huge.dat"});
    EXPECT_EQ(check.exit_code, 1);
    EXPECT_EQ(check.err, kName + "huge.dat: larger than any catalogue (at most 1048576 bytes)\n");
    const ProgramRun explain = RunTool(dir, {"explain", "big.res", "cat.txt"});
    EXPECT_EQ(explain.exit_code, 1);
    EXPECT_EQ(explain.err, kName + "big.res: larger than any text (at most 2097152 bytes)\n");
}

TEST(CatalogueToolInputs, FilesAtTheSizeLimitsAreRead) {
    TempDir dir;
    // Comments fill a source up to the limit; records beyond slot 80 fill a record file.
    const std::string source = "[1]\nletters: q\n  a |\n  b |\n  c |\n  ; |\n";
    dir.WriteFile("cat.txt", source + std::string(1024 * 1024 - source.size() - 1, '#') + "\n");
    const ProgramRun check = RunTool(dir, {"check", "cat.txt"});
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    std::string records;
    while (records.size() + kRecordSize <= 1024 * 1024) {
        records += EncodeRecord(CategoryRecord{});
    }
    dir.WriteFile("many.dat", records);
    const ProgramRun dump = RunTool(dir, {"dump", "many.dat"});
    EXPECT_EQ(dump.exit_code, 0) << dump.err;
    EXPECT_NE(dump.err.find("records beyond slot 80 are ignored"), std::string::npos) << dump.err;
}

// One token as wide as the file allows beside thousands of short ones, and
// a line of colons: the explanation grows with the input, not its square.
TEST(CatalogueToolInputs, ExplanationsStayInProportionToTheResult) {
    struct Case {
        const char* what;
        std::string line;
    };
    std::string mixed = "GC: " + std::string(40000, 'W');
    for (int i = 0; i < 5000; ++i) {
        mixed += " d";
    }
    const Case cases[] = {
        {"a wide token among short ones", mixed},
        {"a line of colons", "GC: " + std::string(60000, ':')},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.WriteFile("cat.txt", "[1]\nletters: d\ntitle: Dress\n      | Plain\n  ; |\n");
        dir.WriteFile("geek.res", c.line + "\r\n");
        const ProgramRun run = RunTool(dir, {"explain", "geek.res", "cat.txt"});
        EXPECT_EQ(run.exit_code, 1) << c.what << ": " << run.err.substr(0, 200);
        EXPECT_LT(run.out.size(), 64 * c.line.size()) << c.what;
        EXPECT_NE(run.out.find("неизвестн"), std::string::npos) << c.what;
    }
}

// A wide token stands alone on its line, its reading below it at the
// column of the others.
TEST(CatalogueToolInputs, AWideTokenDoesNotPushTheColumn) {
    TempDir dir;
    dir.WriteFile("cat.txt", "[1]\nletters: d\ntitle: Dress\n      | Plain\n  ; |\n");
    const std::string wide(30, 'W');
    dir.WriteFile("geek.res", "GC: d " + wide + "\r\n");
    const ProgramRun run = RunTool(dir, {"explain", "geek.res", "cat.txt"});
    const std::string reading = "     неизвестный токен \"" + wide + "\"\n";
    EXPECT_EQ(run.out.substr(0, run.out.find(reading) + reading.size()),
              "\nGC: d " + wide + "\n  d  Dress (d) — Plain\n  " + wide + "\n" + reading);
}

// A length byte above its field's maximum: check reports the record, dump
// warns and shows the text as the program reads it, up to the first zero.
TEST(CatalogueToolInputs, OverlongLengthBytesAreReported) {
    TempDir dir;
    CategoryRecord record;
    // A ladder from the most "+" down, entry 3, the default, the empty middle.
    record.ValueCodes[0].Assign("++");
    record.ValueCodes[1].Assign("+");
    record.ValueCodes[3].Assign(";");
    const std::string first = EncodeRecord(record);
    record.Abbrev.Assign("q");
    record.Title.Assign("Dress");
    std::string bytes = EncodeRecord(record);
    bytes[3] = static_cast<char>(255);
    dir.WriteFile("cat.dat", first + bytes);
    const ProgramRun check = RunTool(dir, {"check", "cat.dat"});
    EXPECT_EQ(check.exit_code, 1);
    EXPECT_EQ(check.out,
              "cat.dat: slot 2: title: its length byte 255 is above the maximum 80, so the "
              "program reads the text only up to the maximum or its first zero byte\n");
    const ProgramRun dump = RunTool(dir, {"dump", "cat.dat"});
    EXPECT_EQ(dump.exit_code, 0);
    EXPECT_NE(dump.err.find("cat.dat: slot 2: title: its length byte 255"), std::string::npos)
        << dump.err;
    EXPECT_NE(dump.out.find("[2]\nletters: q\ntitle: Dress\n"), std::string::npos) << dump.out;
}

}  // namespace
