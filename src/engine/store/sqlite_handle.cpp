/*
 * Frees SQLite connections and statements for their owning handles and words SQLite errors.
 */
#include "engine/store/sqlite_handle.h"

#include <sqlite3.h>

namespace kerbside {

void DatabaseCloser::operator()(sqlite3* db) const {
    // Unlike sqlite3_close, this accepts unfinalized statements and delays the close until they
    // are finalized.
    sqlite3_close_v2(db);
}

void StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::string describeSqliteError(sqlite3* db, int rc) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return std::string(message) + " (code " + std::to_string(rc) + ")";
}

}  // namespace kerbside
