#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"
#include "engine/store/sqlite_handle.h"
#include "engine/store/store_platform.h"

namespace kerbside {

class WalCheckpointer;
class Workers;
class WalSyncer;

// The prefs database: one table prefs(key TEXT PRIMARY KEY, type TEXT, value) where type
// is "int" (value an INTEGER within 32 bits), "float" (value the INTEGER bit pattern of the
// 32-bit float, so that every float, -0 and NaN payloads included, comes back bit for bit;
// SQLite itself turns a NaN REAL into NULL) or "string" (value TEXT). WAL mode with
// synchronous=NORMAL: a committed set survives the process being killed at any moment,
// and WalSyncer takes it to the disk behind the set, so that a set made in one frame also
// survives a power cut once the next frame has ended. In the browser the file lives in
// memory with a rollback journal instead (store_platform.h), and the page keeps it.
// Keys and values only ever reach SQL as bound parameters.
class SqliteBackend {
  public:
    enum class Failure { None, Damaged, Unavailable };
    // ReadWrite creates the file and its table when missing and takes sets. ReadOnly and
    // Immutable only hand the rows to the sink, write nothing and leave no backend:
    // Immutable also does without SQLite's locks and -shm file, so it reads a WAL file in
    // a folder where no -shm can be made; it ignores any -wal or -journal, so use it only
    // where they hold nothing.
    enum class Access { ReadWrite, ReadOnly, Immutable };
    struct Options {
        Access access = Access::ReadWrite;
        std::string vfs;  // the SQLite VFS to open the file with; empty for the platform's own
        // Where the flushes and checkpoints run (ReadWrite needs it): threads or tasks.
        Workers* workers = nullptr;
        StoreJournal journal = platformStoreJournal();
    };
    struct Opened {
        std::unique_ptr<SqliteBackend> backend;  // set when failure is None and access ReadWrite
        Failure failure = Failure::None;
        std::string reason;
    };
    using RowSink = std::function<void(std::string key, PrefValue value)>;

    // Opens (creating if needed) the database at `file` and hands every valid row to `sink`.
    // Damaged means the file is not a usable prefs database (not SQLite, corrupt, a foreign
    // schema) and may be set aside; Unavailable means it could not be used at all (no
    // permission, I/O error, locked) and must be left alone.
    static Opened open(const std::filesystem::path& file, Log& log, const RowSink& sink,
                       const Options& options);
    ~SqliteBackend();
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    // Commits one value; returns what went wrong, or an empty string once it is committed.
    std::string write(const std::string& key, const PrefValue& value);
    // At the end of each frame: waits, if it must, until every set committed before the
    // previous frame's end is on the disk.
    void frameEnded();

  private:
    struct Step;  // how far opening got: a failure and its reason, or none
    SqliteBackend() = default;
    Step connect(const std::filesystem::path& file, const Options& options);
    Step inspect(StatementHandle& select, bool writing);
    Step chooseJournal(const std::filesystem::path& file, Log& log, StoreJournal journal);
    Step enableWal(const std::filesystem::path& file, Log& log);
    Step useRollbackJournal(const std::filesystem::path& file, Log& log);
    Step load(sqlite3_stmt* select, const std::filesystem::path& file, Log& log, const RowSink& sink);
    Step createTable();
    Step prepareUpsert();
    Step prepareWrites(const std::filesystem::path& file, Log& log, const Options& options);
    Step startSyncer(const std::filesystem::path& file, Log& log, Workers& workers);

    // Destroyed in reverse: the workers stop first (the syncer after a last flush), the
    // connection closes last.
    DatabaseHandle db_;
    StatementHandle upsert_;
    bool wal_ = false;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    std::unique_ptr<WalSyncer> syncer_;
};

}  // namespace kerbside
