// PreferenceStore::openFile: the file-backed store, and what happens when the file cannot
// be used.

#include <system_error>
#include <utility>

#include "engine/core/workers.h"
#include "engine/store/damaged_file.h"
#include "engine/store/preference_store.h"
#include "engine/store/sqlite_backend.h"

namespace kerbside {

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
constexpr const char* kNotKept =
    "Your progress cannot be saved on this device right now: it lasts only until the game closes.";

class SqlitePreferenceStore final : public PreferenceStore {
  public:
    SqlitePreferenceStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}
    void attach(std::unique_ptr<SqliteBackend> backend) { backend_ = std::move(backend); }
    void keep(std::unique_ptr<Workers> workers) { ownWorkers_ = std::move(workers); }
    void endFrame() override { backend_->frameEnded(); }

  protected:
    void persist(const std::string& key, const PrefValue& value) override {
        std::string error = backend_->write(key, value);
        if (error.empty()) return;
        log_.error("PreferenceStore: could not save key '" + key + "' to " + file_.string() + ": " + error +
                   "; the value is kept for this run only");
    }

  private:
    std::filesystem::path file_;
    Log& log_;
    std::unique_ptr<Workers> ownWorkers_;  // when the opener gave none; outlives the backend
    std::unique_ptr<SqliteBackend> backend_;
};

bool holdsData(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > 0 && !ec;
}

// A store the game may not write to (a read-only folder or file) still holds the player's
// progress: read it as it is. SQLite reads a WAL file only with its -shm, which a
// read-only folder cannot give once the game has quit cleanly; the file is then read as
// an immutable one. Read that way while a -wal or -journal still holds data, it would
// miss saves or show half of one, so then it is not read at all.
SqliteBackend::Opened openReadOnly(const std::filesystem::path& file, Log& log,
                                   const SqliteBackend::RowSink& sink, const std::string& vfs) {
    using Access = SqliteBackend::Access;
    SqliteBackend::Opened opened = SqliteBackend::open(file, log, sink, {Access::ReadOnly, vfs});
    if (opened.failure != SqliteBackend::Failure::Unavailable) return opened;
    std::filesystem::path wal = file, journal = file;
    wal += "-wal";
    journal += "-journal";
    if (holdsData(wal) || holdsData(journal)) return opened;
    return SqliteBackend::open(file, log, sink, {Access::Immutable, vfs});
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::openFile(const std::filesystem::path& dataDir, Log& log,
                                                           const std::string& sqliteVfs,
                                                           StoreJournal journal) {
    auto workers = std::make_unique<Workers>(Workers::kBuildHasThreads ? Threads::On : Threads::Off, &log);
    std::unique_ptr<PreferenceStore> store = openFile(dataDir, log, *workers, sqliteVfs, journal);
    if (auto* file = dynamic_cast<SqlitePreferenceStore*>(store.get())) file->keep(std::move(workers));
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::openFile(const std::filesystem::path& dataDir, Log& log,
                                                           Workers& workers, const std::string& sqliteVfs,
                                                           StoreJournal journal) {
    std::string notice;
    auto inMemoryInstead = [&](const std::string& problem) {
        log.error("PreferenceStore: " + problem + "; nothing will be saved this run");
        auto store = inMemory();
        store->recoveryNotice_ = notice + (notice.empty() ? "" : " ") + kNotKept;
        return store;
    };

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        return inMemoryInstead("cannot create the data directory " + dataDir.string() + ": " + ec.message());

    const std::filesystem::path file = dataDir / kFileName;
    auto store = std::make_unique<SqlitePreferenceStore>(file, log);
    Values& values = static_cast<PreferenceStore&>(*store).values_;
    auto load = [&values](std::string key, PrefValue value) {
        values.insert_or_assign(std::move(key), std::move(value));
    };

    SqliteBackend::Opened opened = SqliteBackend::open(
        file, log, load, {SqliteBackend::Access::ReadWrite, sqliteVfs, &workers, journal});
    if (opened.failure == SqliteBackend::Failure::Damaged) {
        values.clear();
        SetAside moved = setAsideDamagedFile(file);
        if (!moved.error.empty()) {
            return inMemoryInstead(file.string() + " is damaged (" + opened.reason +
                                   ") and could not be set aside: " + moved.error);
        }
        log.error("PreferenceStore: " + file.string() + " is damaged (" + opened.reason + "); moved it to " +
                  moved.movedTo.string() + " and started a fresh store");
        notice = "Your saved progress could not be read, so the game starts afresh. ";
        notice += "The damaged file was kept as " + moved.movedTo.string() + ".";
        opened = SqliteBackend::open(file, log, load,
                                     {SqliteBackend::Access::ReadWrite, sqliteVfs, &workers, journal});
    }
    if (opened.failure == SqliteBackend::Failure::Unavailable && std::filesystem::is_regular_file(file, ec)) {
        values.clear();
        SqliteBackend::Opened readOnly = openReadOnly(file, log, load, sqliteVfs);
        if (readOnly.failure == SqliteBackend::Failure::Damaged) {
            return inMemoryInstead(file.string() + " is damaged (" + readOnly.reason +
                                   ") and cannot be set aside (" + opened.reason + "); it is left as it is");
        }
        if (readOnly.failure != SqliteBackend::Failure::None) {
            return inMemoryInstead("cannot open " + file.string() + ": " + opened.reason +
                                   "; reading it without writing failed too: " + readOnly.reason);
        }
        log.error("PreferenceStore: cannot write to " + file.string() + " (" + opened.reason +
                  "); the saved progress it holds is served, and changes last only for this run");
        auto served = inMemory();
        served->values_ = std::move(values);
        served->recoveryNotice_ = notice + (notice.empty() ? "" : " ") +
                                  "Your saved progress is loaded, but new progress cannot be saved on this "
                                  "device right now: it lasts only until the game closes.";
        return served;
    }
    if (opened.failure != SqliteBackend::Failure::None)
        return inMemoryInstead("cannot open " + file.string() + ": " + opened.reason);

    // In the browser the folder may have to live in memory: the store works all the same,
    // and the player is told once that this run's progress will not last.
    if (std::string problem = platformStoreProblem(); !problem.empty()) {
        log.error("PreferenceStore: " + problem + "; " + file.string() + " lasts only for this run");
        notice += (notice.empty() ? "" : " ");
        notice += kNotKept;
    }
    store->attach(std::move(opened.backend));
    static_cast<PreferenceStore&>(*store).recoveryNotice_ = std::move(notice);
    // What opening did (a damaged file set aside, a fresh database) is kept as a set is.
    platformStoreCommitted(file);
    return store;
}

}  // namespace kerbside
