#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/core/workers.h"

struct sqlite3_file;
struct sqlite3_vfs;

namespace kerbside {

// Takes every committed set to the disk, off the main thread. A commit in WAL mode with
// synchronous=NORMAL has reached the operating system when the set returns, so a killed
// game loses nothing, but a power cut loses what the system had not yet written out.
// This worker flushes the log file through a handle of its own as soon as a set has
// committed; sets that come while it flushes share the next flush. The frame bounds how
// far it may fall behind: frameEnded() returns only once everything committed before the
// previous frame's end is on the disk, so on storage slower than a frame the frame
// waits rather than the promise breaking.
//
// Without threads the flush after a commit is a task of the main loop (the next frame's
// turn, before the end of the frame that must see it), and the end of a frame or the
// store's close flushes at once whatever that task has not yet taken.
class WalSyncer {
  public:
    // Opens `walFile` (SQLite's own name for the log, from sqlite3_filename_wal) through
    // `vfs`; nullptr with the reason in `error` when it cannot be opened.
    static std::unique_ptr<WalSyncer> start(sqlite3_vfs* vfs, const char* walFile, Log& log, Workers& workers,
                                            std::string& error);
    // Flushes what is still unflushed, then stops.
    ~WalSyncer();
    WalSyncer(const WalSyncer&) = delete;
    WalSyncer& operator=(const WalSyncer&) = delete;

    // On the writer's thread after each commit.
    void committed();
    // On the writer's thread at the end of each frame.
    void frameEnded();

  private:
    struct FileCloser {
        void operator()(sqlite3_file* file) const;
    };
    WalSyncer(std::unique_ptr<sqlite3_file, FileCloser> file, std::string name, Log& log, Workers& workers);
    void run();
    // Takes every set committed so far to the disk: the worker's loop, or a task.
    void flush();

    std::unique_ptr<sqlite3_file, FileCloser> file_;
    std::string name_;
    Log& log_;
    Workers& workers_;
    bool failing_ = false;  // the last flush failed (whoever flushes)
    std::mutex mutex_;
    std::condition_variable wake_;     // a commit to flush, or stop
    std::condition_variable flushed_;  // a flush finished
    std::uint64_t commits_ = 0;        // commits made so far
    std::uint64_t covered_ = 0;        // commits the last finished flush covered
    std::uint64_t frameMark_ = 0;      // commits made by the previous frame's end (writer only)
    bool stopping_ = false;
    Workers::Job flushTask_;  // without threads: the flush queued after a commit
    Workers::Job worker_;     // with threads: run(); last, so it starts once everything it uses exists
};

}  // namespace kerbside
