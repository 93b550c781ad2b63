#pragma once
// Owning handles for SQLite objects, so that a failed open or an early return can never
// leak a connection or leave a statement unfinalized.

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace kerbside {

struct DatabaseCloser {
    void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// "<SQLite's message> (code N)" for the last failure on `db`, or for `rc` alone when the
// connection could not even be allocated.
std::string describeSqliteError(sqlite3* db, int rc);

}  // namespace kerbside
