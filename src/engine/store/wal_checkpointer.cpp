#include "engine/store/wal_checkpointer.h"

#include <sqlite3.h>

namespace kerbside {

namespace {

// About 512 KB of log: small enough that a checkpoint is quick, large enough that the
// worker wakes only every hundred or so sets.
constexpr int kCheckpointPages = 128;

}  // namespace

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const std::filesystem::path& file,
                                                        const std::string& vfs, Log& log, Workers& workers) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             vfs.empty() ? nullptr : vfs.c_str());
    DatabaseHandle db(raw);
    // A connection only learns that the file is in WAL mode once it reads it; until then a
    // checkpoint call does nothing at all.
    if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        log.warning("PreferenceStore: no background checkpoints for " + file.string() + " (" +
                    describeSqliteError(raw, rc) + "); SQLite will checkpoint during sets");
        return nullptr;
    }
    return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(std::move(db), file, log, workers));
}

WalCheckpointer::WalCheckpointer(DatabaseHandle db, std::filesystem::path file, Log& log, Workers& workers)
    : db_(std::move(db)), file_(std::move(file)), log_(log), workers_(workers) {
    if (workers_.threaded())
        worker_ = workers_.start("the checkpoints of " + file_.string(), [this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.wait();
    task_.cancel();
}

void WalCheckpointer::walGrew(int pages) {
    if (pages < kCheckpointPages) return;
    if (!workers_.threaded()) {
        if (task_.done())
            task_ = workers_.start("a checkpoint of " + file_.string(), [this] { checkpoint(); });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        wanted_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::run() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return wanted_ || stopping_; });
            if (stopping_) return;
            wanted_ = false;
        }
        checkpoint();
    }
}

void WalCheckpointer::checkpoint() {
    int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // BUSY only means another connection is checkpointing right now.
    bool failed = rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY;
    if (failed && !failing_) {
        log_.warning("PreferenceStore: checkpoint of " + file_.string() +
                     " failed: " + describeSqliteError(db_.get(), rc) + "; the log file keeps growing");
    }
    failing_ = failed;
}

}  // namespace kerbside
