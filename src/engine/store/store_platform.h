#pragma once
// What the saved state does differently in the browser (store_platform_web.cpp) and on
// the desktop (store_platform_desktop.cpp). The file stays SQLite everywhere, so a saved
// game reads the same and a damaged one is handled the same.

#include <filesystem>
#include <string>

namespace kerbside {

// How the prefs database journals its commits. Wal: the desktop's WAL with the workers
// that flush and checkpoint it. Rollback: a rollback journal deleted at each commit, one
// connection and no workers, for a data folder that lives in memory and is copied whole,
// file by file, to the browser's storage after each commit: between commits the folder
// holds the database alone, so a copy taken then is a whole save.
enum class StoreJournal { Wal, Rollback };

// The journal this platform's store uses.
StoreJournal platformStoreJournal();

// Empty when the platform keeps the data folder past this run; else why it cannot (the
// browser refused its storage), for the store's notice to the player.
std::string platformStoreProblem();

// After every commit to `file`, and once the store is open: the browser then copies the
// data folder to its storage (several commits share one copy). Nothing to do on the
// desktop, where the commit itself reached the file.
void platformStoreCommitted(const std::filesystem::path& file);

}  // namespace kerbside
