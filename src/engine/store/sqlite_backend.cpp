#include "engine/store/sqlite_backend.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/core/bit_cast.h"
#include "engine/store/wal_checkpointer.h"
#include "engine/store/wal_syncer.h"

namespace kerbside {

namespace {

// Start-up may wait for another process's write to finish; it is not inside a frame.
constexpr int kOpenBusyMs = 1000;
// A set runs inside a frame: rather than hold it, fail and keep the value in memory.
constexpr int kSetBusyMs = 10;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* kPrefsKind = "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";

using Failure = SqliteBackend::Failure;

// Whether an error code proves the file itself is bad. A SQL error while reading our own
// table (no such column, a view named prefs) means a foreign schema: damaged as well.
Failure classify(int rc, bool readingSchema) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Failure::Damaged;
        case SQLITE_ERROR:
            return readingSchema ? Failure::Damaged : Failure::Unavailable;
        default:
            return Failure::Unavailable;
    }
}

// A "file:" URI for `file`, with every byte that could end the path or start a query
// percent-encoded.
std::string fileUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        bool plain = std::isalnum(c) != 0 || c == '/' || c == '.' || c == '-' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri;
}

struct Query {
    int rc = SQLITE_OK;
    std::string firstColumn;  // of the first row, if any
};

// Runs a statement to the end, keeping the first column of its first row (pragmas answer
// that way).
Query run(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    Query query;
    query.rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StatementHandle statement(raw);
    if (query.rc != SQLITE_OK) return query;
    bool first = true;
    while ((query.rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (first && sqlite3_column_type(raw, 0) == SQLITE_TEXT) {
            query.firstColumn.assign(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)),
                                     static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
        }
        first = false;
    }
    if (query.rc == SQLITE_DONE) query.rc = SQLITE_OK;
    return query;
}

std::string columnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

// A row another tool wrote may hold anything; only exact matches of our format load.
std::optional<PrefValue> decodeValue(std::string_view type, sqlite3_stmt* row) {
    int storage = sqlite3_column_type(row, 2);
    if (type == "string") {
        if (storage != SQLITE_TEXT) return std::nullopt;
        return PrefValue(columnText(row, 2));
    }
    if (storage != SQLITE_INTEGER) return std::nullopt;
    sqlite3_int64 number = sqlite3_column_int64(row, 2);
    if (type == "int") {
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return PrefValue(static_cast<std::int32_t>(number));
    }
    if (type == "float") {
        if (number < 0 || number > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        return PrefValue(bitCast<float>(static_cast<std::uint32_t>(number)));
    }
    return std::nullopt;
}

int bindValue(sqlite3_stmt* statement, const PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return sqlite3_bind_int64(statement, 3, *i);
    if (const auto* f = std::get_if<float>(&value))
        return sqlite3_bind_int64(statement, 3, bitCast<std::uint32_t>(*f));
    const auto& text = std::get<std::string>(value);
    return sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int onWalCommit(void* checkpointer, sqlite3*, const char*, int pages) {
    static_cast<WalCheckpointer*>(checkpointer)->walGrew(pages);
    return SQLITE_OK;
}

}  // namespace

struct SqliteBackend::Step {
    Failure failure = Failure::None;
    std::string reason;

    bool ok() const { return failure == Failure::None; }
    static Step of(sqlite3* db, int rc, bool readingSchema) {
        if (rc == SQLITE_OK || rc == SQLITE_DONE) return {};
        return {classify(rc, readingSchema), describeSqliteError(db, rc)};
    }
};

SqliteBackend::~SqliteBackend() = default;

SqliteBackend::Opened SqliteBackend::open(const std::filesystem::path& file, Log& log, const RowSink& sink,
                                          const Options& options) {
    std::unique_ptr<SqliteBackend> backend(new SqliteBackend());
    StatementHandle select;
    const bool writing = options.access == Access::ReadWrite;
    // Everything that can find the file damaged runs before the first step that writes
    // to it, so that a damaged file is set aside exactly as it was found.
    Step step = backend->connect(file, options);
    if (step.ok()) step = backend->inspect(select, writing);
    if (step.ok() && select) step = backend->load(select.get(), file, log, sink);
    select.reset();
    if (!writing || !step.ok()) return {nullptr, step.failure, std::move(step.reason)};
    // The table is made once the file is in WAL mode: made before, a fresh file would be
    // written and flushed twice over, once through the rollback journal and once more
    // when it switches, which is most of a fresh start's wait for the disk.
    step = backend->enableWal(file, log);
    if (step.ok()) step = backend->createTable();
    if (step.ok()) step = backend->prepareWrites(file, log, options);
    if (!step.ok()) return {nullptr, step.failure, std::move(step.reason)};
    return {std::move(backend), Failure::None, {}};
}

SqliteBackend::Step SqliteBackend::connect(const std::filesystem::path& file, const Options& options) {
    sqlite3* raw = nullptr;
    std::string name = file.string();
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (options.access) {
        case Access::ReadWrite:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
        case Access::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case Access::Immutable:
            flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            name = fileUri(file) + "?immutable=1";
            break;
    }
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, options.vfs.empty() ? nullptr : options.vfs.c_str());
    db_.reset(raw);
    if (rc != SQLITE_OK) return {Failure::Unavailable, describeSqliteError(raw, rc)};
    // SQLite quietly opens a file it may not write read-only; sets would then fail one by one.
    if (options.access == Access::ReadWrite && sqlite3_db_readonly(raw, "main") == 1)
        return {Failure::Unavailable, "the file or its folder is read-only"};
    sqlite3_extended_result_codes(raw, 1);
    // The file is outside input: its schema must not run functions with side effects.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Until the file has proved sound, closing must not checkpoint: SQLite would then
    // delete the -wal of a damaged file, which has to be set aside with it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, kOpenBusyMs);
    return {};
}

// Nothing here writes to a file that already has a prefs table. The table must be one
// that takes our rows: a view of the same name, even one whose columns read like ours,
// is a foreign schema.
SqliteBackend::Step SqliteBackend::inspect(StatementHandle& select, bool writing) {
    sqlite3* db = db_.get();
    Query check = run(db, "PRAGMA quick_check");
    if (check.rc != SQLITE_OK) return Step::of(db, check.rc, false);
    if (check.firstColumn != "ok") return {Failure::Damaged, "integrity check failed: " + check.firstColumn};
    Query kind = run(db, kPrefsKind);
    if (kind.rc != SQLITE_OK) return Step::of(db, kind.rc, true);
    if (!kind.firstColumn.empty() && kind.firstColumn != "table")
        return {Failure::Damaged, "prefs is a " + kind.firstColumn + ", not a table"};
    // A file with no table yet holds nothing to load; its table is made once it is in WAL.
    if (kind.firstColumn.empty()) return {};
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr);
    select.reset(raw);
    if (rc != SQLITE_OK || !writing) return Step::of(db, rc, true);
    return prepareUpsert();
}

SqliteBackend::Step SqliteBackend::prepareUpsert() {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db_.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    upsert_.reset(raw);
    return Step::of(db_.get(), rc, true);
}

SqliteBackend::Step SqliteBackend::createTable() {
    if (upsert_) return {};  // the file has its table
    if (int rc = run(db_.get(), kCreateTable).rc; rc != SQLITE_OK) return Step::of(db_.get(), rc, true);
    return prepareUpsert();
}

SqliteBackend::Step SqliteBackend::enableWal(const std::filesystem::path& file, Log& log) {
    sqlite3* db = db_.get();
    Query mode = run(db, "PRAGMA journal_mode=WAL");
    if (mode.rc != SQLITE_OK) return Step::of(db, mode.rc, false);
    wal_ = mode.firstColumn == "wal";
    if (!wal_) {
        log.warning("PreferenceStore: " + file.string() + " runs in journal mode '" + mode.firstColumn +
                    "' instead of WAL; sets will be slower");
    }
    // The log is only rewound when a checkpoint has caught up with it, which a long run of
    // back-to-back sets does not allow; once it is rewound, give the disk back.
    if (int rc = run(db, "PRAGMA journal_size_limit=4194304").rc; rc != SQLITE_OK)
        return Step::of(db, rc, false);
    // In WAL mode a commit need not wait for the disk: the syncer flushes the log behind
    // it. Without WAL each commit has to, or a power cut could tear the file.
    return Step::of(db, run(db, wal_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL").rc, false);
}

SqliteBackend::Step SqliteBackend::load(sqlite3_stmt* select, const std::filesystem::path& file, Log& log,
                                        const RowSink& sink) {
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = columnText(select, 0);
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
            log.warning("PreferenceStore: skipped a row of " + file.string() + " whose key '" + key +
                        "' is not text");
            continue;
        }
        std::string type = columnText(select, 1);
        std::optional<PrefValue> value = decodeValue(type, select);
        if (!value) {
            log.warning("PreferenceStore: key '" + key + "' in " + file.string() +
                        " holds no valid value of type '" + type +
                        "'; it reads as missing until it is set again");
            continue;
        }
        sink(std::move(key), std::move(*value));
    }
    return Step::of(db_.get(), rc, false);
}

SqliteBackend::Step SqliteBackend::prepareWrites(const std::filesystem::path& file, Log& log,
                                                 const Options& options) {
    sqlite3* db = db_.get();
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db, kSetBusyMs);
    if (!wal_) return {};
    if (options.workers == nullptr)
        throw std::logic_error("SqliteBackend::open for writing needs Options::workers");
    if (Step step = startSyncer(file, log, *options.workers); !step.ok()) return step;
    checkpointer_ = WalCheckpointer::start(file, options.vfs, log, *options.workers);
    // Installing our hook replaces SQLite's own automatic checkpoint, so only do it when
    // the worker is there to take over.
    if (checkpointer_) sqlite3_wal_hook(db, &onWalCommit, checkpointer_.get());
    return {};
}

SqliteBackend::Step SqliteBackend::startSyncer(const std::filesystem::path& file, Log& log,
                                               Workers& workers) {
    sqlite3* db = db_.get();
    // SQLite opens the log at the first read after the switch to WAL.
    if (int rc = run(db, "PRAGMA user_version").rc; rc != SQLITE_OK) return Step::of(db, rc, false);
    sqlite3_vfs* vfs = nullptr;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs);
    std::string error;
    syncer_ =
        WalSyncer::start(vfs, sqlite3_filename_wal(sqlite3_db_filename(db, "main")), log, workers, error);
    if (syncer_) return {};
    log.warning("PreferenceStore: no background flushes for " + file.string() + " (" + error +
                "); every set waits for the disk instead");
    return Step::of(db, run(db, "PRAGMA synchronous=FULL").rc, false);
}

void SqliteBackend::frameEnded() {
    if (syncer_) syncer_->frameEnded();
}

std::string SqliteBackend::write(const std::string& key, const PrefValue& value) {
    sqlite3_stmt* statement = upsert_.get();
    if (statement == nullptr) return "the store was opened read-only";
    std::string_view type = prefTypeName(prefTypeOf(value));
    int rc = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text64(statement, 2, type.data(), type.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = bindValue(statement, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    std::string error = rc == SQLITE_DONE ? std::string() : describeSqliteError(db_.get(), rc);
    if (error.empty() && syncer_) syncer_->committed();
    // The bindings point at the caller's strings: let none outlive this call.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return error;
}

}  // namespace kerbside
