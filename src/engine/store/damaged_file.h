#pragma once

#include <filesystem>
#include <string>

namespace kerbside {

struct SetAside {
    std::filesystem::path movedTo;  // where the database file now is
    std::string error;              // empty when the file and its companions were all moved
};

// Moves a damaged database, with its -wal, -shm and -journal companions, to
// "<name>.damaged-YYYYMMDD-HHMMSS" (local time; "-2", "-3", ... added while that name is
// taken), so that nothing the player saved is ever deleted or overwritten. A companion
// left behind would be replayed into the fresh database, so any failure is reported.
SetAside setAsideDamagedFile(const std::filesystem::path& file);

}  // namespace kerbside
