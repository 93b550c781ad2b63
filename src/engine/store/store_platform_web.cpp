// The browser's side of the saved state lives in the page (web_store.web.js): it mounts
// the data folder on IndexedDB before main runs and copies it back after commits.

#include <string>

#include "engine/store/store_platform.h"

extern "C" {
// Defined in web_store.web.js.
int kerbside_store_persistent(void);
void kerbside_store_committed(const char* file);
}

namespace kerbside {

// A rollback journal rather than WAL here. WAL's shared index is an mmap of the -shm file,
// which this file system only copies, so a second connection (the checkpointer's) would
// not share it; and the page copies whole files to IndexedDB, so a WAL that grows up to
// its checkpoint would be copied whole after every set, where the database alone is a
// few pages.
StoreJournal platformStoreJournal() {
    return StoreJournal::Rollback;
}

std::string platformStoreProblem() {
    if (kerbside_store_persistent() != 0) return {};
    return "the browser gave no storage to keep the data folder in (IndexedDB is missing or refused)";
}

void platformStoreCommitted(const std::filesystem::path& file) {
    kerbside_store_committed(file.c_str());
}

}  // namespace kerbside
