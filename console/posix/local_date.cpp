#include "console/local_date.h"

#include <sys/stat.h>
#include <time.h>

#include <cstdlib>
#include <string>

namespace {

// The zone file the C library reads for TZ: /etc/localtime without TZ, the
// value itself where it is a path (after an optional ':'), else a name in
// the zone folder (TZDIR or the system's).
std::string ZoneFile() {
    const char* tz = std::getenv("TZ");
    if (tz == nullptr) {
        return "/etc/localtime";
    }
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    if (name.empty() || name[0] == '/') {
        return name;
    }
    const char* folder = std::getenv("TZDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : "/usr/share/zoneinfo") +
           "/" + name;
}

}  // namespace

void SettleTimeZone() {
    struct stat info {};
    if (const std::string file = ZoneFile();
        !file.empty() && ::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        ::unsetenv("TZDIR");
        ::setenv("TZ", "UTC0", 1);
    }
    tzset();
}

Date LocalDate() {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}
