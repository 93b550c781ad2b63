#include "engine/store/wal_syncer.h"

#include <sqlite3.h>

#include <cstdlib>

namespace kerbside {

void WalSyncer::FileCloser::operator()(sqlite3_file* file) const {
    // SQLite's rule: a file whose open failed still needs xClose if it has methods.
    if (file->pMethods != nullptr) file->pMethods->xClose(file);
    std::free(file);
}

std::unique_ptr<WalSyncer> WalSyncer::start(sqlite3_vfs* vfs, const char* walFile, Log& log, Workers& workers,
                                            std::string& error) {
    if (vfs == nullptr || walFile == nullptr || *walFile == '\0') {
        error = "the connection names no log file";
        return nullptr;
    }
    std::unique_ptr<sqlite3_file, FileCloser> file(
        static_cast<sqlite3_file*>(std::calloc(1, static_cast<std::size_t>(vfs->szOsFile))));
    if (!file) {
        error = "out of memory";
        return nullptr;
    }
    int flags = 0;
    int rc = vfs->xOpen(vfs, walFile, file.get(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_WAL, &flags);
    if (rc != SQLITE_OK) {
        error = std::string("cannot open ") + walFile + ": " + sqlite3_errstr(rc);
        return nullptr;
    }
    return std::unique_ptr<WalSyncer>(new WalSyncer(std::move(file), walFile, log, workers));
}

WalSyncer::WalSyncer(std::unique_ptr<sqlite3_file, FileCloser> file, std::string name, Log& log,
                     Workers& workers)
    : file_(std::move(file)), name_(std::move(name)), log_(log), workers_(workers) {
    if (workers_.threaded()) worker_ = workers_.start("the flushes of " + name_, [this] { run(); });
}

WalSyncer::~WalSyncer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.wait();
    // Without threads, what the queued flush has not taken yet is flushed here.
    flushTask_.cancel();
    if (!workers_.threaded() && commits_ > covered_) flush();
}

void WalSyncer::committed() {
    {
        std::lock_guard lock(mutex_);
        ++commits_;
    }
    wake_.notify_one();
    if (!workers_.threaded() && flushTask_.done())
        flushTask_ = workers_.start("a flush of " + name_, [this] { flush(); });
}

void WalSyncer::frameEnded() {
    if (!workers_.threaded() && covered_ < frameMark_) {
        // The frame's turn has not come for the flush: it is done now, as a wait would.
        flushTask_.cancel();
        flush();
    }
    std::unique_lock lock(mutex_);
    flushed_.wait(lock, [this] { return covered_ >= frameMark_; });
    frameMark_ = commits_;
}

void WalSyncer::run() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || commits_ > covered_; });
            if (commits_ == covered_) return;
        }
        flush();
    }
}

void WalSyncer::flush() {
    std::uint64_t target = 0;
    {
        std::lock_guard lock(mutex_);
        target = commits_;
    }
    // Everything written to the file before this call is covered, whichever handle
    // wrote it: a flush is of the file, not of the handle.
    int rc = file_->pMethods->xSync(file_.get(), SQLITE_SYNC_NORMAL);
    const bool failed = rc != SQLITE_OK;
    if (failed && !failing_) {
        log_.error("PreferenceStore: could not flush " + name_ + " to the disk (" + sqlite3_errstr(rc) +
                   "); the latest sets survive the game closing but not the device losing power");
    }
    failing_ = failed;
    {
        // A failed flush still ends the wait of the frame: retrying is the next set's.
        std::lock_guard lock(mutex_);
        covered_ = target;
    }
    flushed_.notify_all();
}

}  // namespace kerbside
