/*
 * Works out the data folder from the environment, falling back to the user database and then to a
 * relative path. It only computes the path and creates nothing on disk.
 */
#include "engine/store/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kerbside {

namespace {

std::filesystem::path homeDir() {
    // An empty HOME is treated like an unset one.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        // pw_dir points into the local buffer; the returned path takes its own copy before the
        // buffer goes.
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path defaultDataDir() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr) {
        std::filesystem::path dir(xdg);
        if (dir.is_absolute()) return dir / "kerbside";
    }
    std::filesystem::path home = homeDir();
    if (home.empty()) return "kerbside-data";
    return home / ".local" / "share" / "kerbside";
}

}  // namespace kerbside
