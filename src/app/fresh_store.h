#pragma once
// --fresh: a run that starts from empty saved state, for tests. Only the store's own
// files go: the database and its -wal, -shm and -journal companions. Damaged stores
// that were set aside ("prefs.sqlite3.damaged-...") and anything else in the folder
// are kept, so that no player's saved progress is ever deleted by a flag.

#include <filesystem>
#include <string>

namespace kerbside {

// Empty on success (also when there was nothing to remove), else what could not go.
std::string removeStoreFiles(const std::filesystem::path& dataDir);

}  // namespace kerbside
