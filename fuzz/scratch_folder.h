#pragma once
// A fresh folder for a fuzz target's files, made once per process and
// removed with everything in it when the process ends.

#include <filesystem>
#include <string>

class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    // The folder of this process, made at the first call.
    static const ScratchFolder& OfProcess();

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
