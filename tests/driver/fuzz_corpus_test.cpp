// Every committed fuzz input, run once under the test build's sanitizers:
// the seeds and every input that once crashed stay regression cases.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> CorpusFiles(const char* target) {
    std::vector<fs::path> files;
    const fs::path folder = fs::path(PUNDARVELL_SOURCE_DIR) / "fuzz" / "corpus" / target;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    return files;
}

void Replay(const char* target, int (*run)(const std::uint8_t*, std::size_t)) {
    const std::vector<fs::path> files = CorpusFiles(target);
    ASSERT_FALSE(files.empty()) << "no corpus for " << target;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(file.string());
        run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

TEST(FuzzCorpus, WholeRunInputsEndCleanly) {
    Replay("whole_run", FuzzWholeRun);
}

TEST(FuzzCorpus, KeyDecoderInputsEndCleanly) {
    Replay("key_decoder", FuzzKeyDecoder);
}

}  // namespace
