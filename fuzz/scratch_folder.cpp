#include "fuzz/scratch_folder.h"

#include <stdlib.h>

#include <cstdlib>

ScratchFolder::ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pundarvell-fuzz-XXXXXX").string();
    const char* folder = ::mkdtemp(pattern.data());
    if (folder == nullptr) {
        std::abort();  // a target that cannot write its files tests nothing
    }
    path_ = folder;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const ScratchFolder& ScratchFolder::OfProcess() {
    // A static's destructor runs when the process exits, as libFuzzer's
    // runs end (and the test binary's).
    static const ScratchFolder folder;
    return folder;
}
