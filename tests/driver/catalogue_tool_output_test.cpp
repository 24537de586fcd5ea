// The catalogue tool's output on a disk that fills under it: a small tmpfs
// of its own holds the earlier record file, and a build that cannot be
// written whole leaves that file as it was.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kName = "pundarvell-catalogue: ";

// A tmpfs of `kilobytes` mounted on a folder of the test's, for as long as
// it lives; not mounted where the test may not mount.
class SmallDisk {
public:
    SmallDisk(const fs::path& folder, int kilobytes) : folder_(folder) {
        fs::create_directory(folder_);
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    bool Mounted() const { return mounted_; }

private:
    fs::path folder_;
    bool mounted_ = false;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sample's 80 records need about 48 KB, more than a 40 KB disk holds
// beside the one record of the earlier build; the output is named directly
// or through a link on the disk, which stays a link.
TEST(CatalogueToolOutput, AFullDiskKeepsTheEarlierFile) {
    for (const bool through_link : {false, true}) {
        SCOPED_TRACE(through_link ? "through a link" : "named directly");
        TempDir dir;
        const SmallDisk disk(dir.Path() / "m", 40);
        if (!disk.Mounted()) {
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                         << "): the full disk needs one";
        }
        dir.WriteFile("small.txt", "[1]\nletters: d\ntitle: Dress\n  + | Neat\n");
        ASSERT_EQ(RunTool(dir, {"build", "small.txt", "m/geek_in.dat"}).exit_code, 0);
        const std::string earlier = ReadAll(dir.Path() / "m/geek_in.dat");
        ASSERT_FALSE(earlier.empty());
        if (through_link) {
            fs::create_symlink("geek_in.dat", dir.Path() / "m/out.dat");
        }
        const std::string output = through_link ? "m/out.dat" : "m/geek_in.dat";

        const ProgramRun run =
            RunTool(dir, {"build", PUNDARVELL_SOURCE_DIR "/data/geek_in.txt", output});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.err, kName + "cannot write " + output + ": " + std::strerror(ENOSPC) + "\n");
        EXPECT_EQ(ReadAll(dir.Path() / "m/geek_in.dat"), earlier);
        EXPECT_EQ(fs::is_symlink(dir.Path() / "m/out.dat"), through_link);
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path() / "m")) {
            ++files;
        }
        EXPECT_EQ(files, through_link ? 2u : 1u) << "a half-written file was left behind";
    }
}

// Where it fits, the build replaces the file and keeps its permissions.
TEST(CatalogueToolOutput, ReplacesTheFileWithItsPermissions) {
    TempDir dir;
    dir.WriteFile("small.txt", "[1]\nletters: d\ntitle: Dress\n  + | Neat\n");
    dir.WriteFile("out.dat", "earlier bytes");
    fs::permissions(dir.Path() / "out.dat",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(RunTool(dir, {"build", "small.txt", "out.dat"}).exit_code, 0);
    EXPECT_EQ(ReadAll(dir.Path() / "out.dat").size(), 609u);
    EXPECT_EQ(fs::status(dir.Path() / "out.dat").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
