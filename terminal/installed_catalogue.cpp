#include "terminal/installed_catalogue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Drops the path's last component (a ".." taken off lexically).
void DropLast(std::string& path) {
    const std::size_t slash = path.rfind('/');
    path.resize(slash == std::string::npos ? 0 : slash);
}

}  // namespace

// POSIX calls rather than std::filesystem, whose static library would bring
// about a megabyte of locale code into the program for these few lines.
std::optional<std::string> InstalledCatalogue() {
    std::array<char, 4096> link{};
    const ssize_t length = readlink("/proc/self/exe", link.data(), link.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) {
        return std::nullopt;
    }
    std::string path(link.data(), static_cast<std::size_t>(length));
    DropLast(path);  // the program's folder
    for (std::string_view way = PUNDARVELL_DATA_FROM_BINDIR; !way.empty();) {
        const std::size_t end = std::min(way.find('/'), way.size());
        const std::string_view part = way.substr(0, end);
        if (part == "..") {
            DropLast(path);
        } else if (!part.empty() && part != ".") {
            path += '/';
            path += part;
        }
        way.remove_prefix(std::min(end + 1, way.size()));
    }
    path += "/geek_in.dat";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return path;
}
