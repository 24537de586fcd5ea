// Every committed fuzz input, run once under the test build's sanitizers:
// the seeds and every input that once crashed stay regression cases.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

// Lists one level of the folder in no particular order. A missing folder makes directory_iterator
// throw, which gtest reports as a failed test.
std::vector<fs::path> CorpusFiles(const char* target) {
    std::vector<fs::path> files;
    const fs::path folder = fs::path(PUNDARVELL_SOURCE_DIR) / "fuzz" / "corpus" / target;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    return files;
}

// The target's return value is ignored: an input passes when the call comes back. The function
// returns void because ASSERT_FALSE needs that.
void Replay(const char* target, int (*run)(const std::uint8_t*, std::size_t)) {
    const std::vector<fs::path> files = CorpusFiles(target);
    ASSERT_FALSE(files.empty()) << "no corpus for " << target;
    for (const fs::path& file : files) {
        // Binary mode keeps bytes such as CR LF as they were committed.
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        // Adds the input's path to any gtest failure reported while it runs.
        SCOPED_TRACE(file.string());
        run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

struct Target {
    const char* name;
    int (*run)(const std::uint8_t*, std::size_t);
};

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, InputsEndCleanly) {
    Replay(GetParam().name, GetParam().run);
}

// The list macro expands the entry macro once per target, and #name turns the target's name into
// the string that serves as both corpus folder and test suffix.
const Target kTargets[] = {
#define PUNDARVELL_FUZZ_TARGET(name, function) Target{#name, function},
    PUNDARVELL_FUZZ_TARGETS(PUNDARVELL_FUZZ_TARGET)
#undef PUNDARVELL_FUZZ_TARGET
};

// gtest accepts only unique suffixes of letters, digits and underscores, so target names must keep
// to that.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// A corpus folder without its target would never be replayed.
TEST(FuzzCorpusFolders, AreTheTargetsNames) {
    std::set<std::string> folders;
    for (const auto& entry :
         fs::directory_iterator(fs::path(PUNDARVELL_SOURCE_DIR) / "fuzz" / "corpus")) {
        folders.insert(entry.path().filename().string());
    }
    std::set<std::string> names;
    for (const Target& target : kTargets) {
        names.insert(target.name);
    }
    // Equality works both ways: a target without a folder fails as well, and so does a stray file
    // beside the folders. Sets make the directory's order irrelevant.
    EXPECT_EQ(folders, names);
}

}  // namespace
