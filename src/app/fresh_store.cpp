/*
 * Deletes the store's files one by one and stops at the first that cannot go, leaving those
 * already removed gone.
 */
#include "app/fresh_store.h"

#include <system_error>

namespace kerbside {

std::string removeStoreFiles(const std::filesystem::path& dataDir) {
    for (const char* name :
         {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm", "prefs.sqlite3-journal"}) {
        const std::filesystem::path file = dataDir / name;
        std::error_code ec;
        // symlink_status: a link named like the store is removed itself, never what it points at.
        const auto status = std::filesystem::symlink_status(file, ec);
        // Tested before ec, because a missing file may set ec too, and absence counts as success.
        if (status.type() == std::filesystem::file_type::not_found) continue;
        if (ec) return file.string() + " cannot be looked at: " + ec.message();
        if (std::filesystem::is_directory(status))
            return file.string() + " is a folder, not a store file: left alone";
        // False without an error means the file vanished since the check, which is fine.
        if (!std::filesystem::remove(file, ec) && ec)
            return file.string() + " cannot be removed: " + ec.message();
    }
    return {};
}

}  // namespace kerbside
