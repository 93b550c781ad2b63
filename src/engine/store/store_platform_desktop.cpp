/*
 * Answers with constants: WAL journalling, no storage problem, and nothing done after a commit.
 */
#include "engine/store/store_platform.h"

namespace kerbside {

StoreJournal platformStoreJournal() {
    return StoreJournal::Wal;
}

std::string platformStoreProblem() {
    return {};
}

void platformStoreCommitted(const std::filesystem::path&) {}

}  // namespace kerbside
