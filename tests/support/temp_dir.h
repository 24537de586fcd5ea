/*
 * Creates a uniquely named folder, steps into it, and on destruction steps back and deletes it
 * with its contents. The current directory belongs to the whole process, so nested instances must
 * end in reverse order of creation.
 */
#pragma once
// A fresh folder for one test, made the current directory while it lives.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class TempDir {
public:
    TempDir() {
        // mkdtemp writes the real name over the X's, so it needs a string it may change.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pundarvell-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        // With an error code these calls report a failure there instead of throwing from the
        // destructor.
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }

    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as empty.
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};
