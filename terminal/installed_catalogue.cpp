#include "terminal/installed_catalogue.h"

#include <filesystem>
#include <system_error>

std::optional<std::string> InstalledCatalogue() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    const fs::path copy =
        (program.parent_path() / PUNDARVELL_DATA_FROM_BINDIR / "geek_in.dat").lexically_normal();
    if (!fs::is_regular_file(copy, error)) {
        return std::nullopt;
    }
    return copy.string();
}
