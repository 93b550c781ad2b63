#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/core/workers.h"
#include "engine/store/sqlite_handle.h"

namespace kerbside {

// Copies the write-ahead log back into the database on a worker thread with its own
// connection. SQLite would otherwise checkpoint inside whichever commit crosses the
// threshold, and the fsyncs of a checkpoint can hold a set (and so the frame) for tens of
// milliseconds. A passive checkpoint never takes the write lock, so sets go on meanwhile.
// Without threads the checkpoint is a task of the main loop instead, on the same
// connection of its own; one still waiting when the store closes is dropped, as the
// worker drops a wish it has not taken up.
class WalCheckpointer {
  public:
    // nullptr (after a warning) when the worker's connection cannot be opened.
    // `vfs` names the SQLite VFS the writer uses (empty: the platform's own).
    static std::unique_ptr<WalCheckpointer> start(const std::filesystem::path& file, const std::string& vfs,
                                                  Log& log, Workers& workers);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Called on the writer's thread after each commit with the number of pages in the log.
    void walGrew(int pages);

  private:
    WalCheckpointer(DatabaseHandle db, std::filesystem::path file, Log& log, Workers& workers);
    void run();
    void checkpoint();

    DatabaseHandle db_;
    std::filesystem::path file_;
    Log& log_;
    Workers& workers_;
    bool failing_ = false;  // the last checkpoint failed
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    Workers::Job task_;    // without threads: the checkpoint asked for
    Workers::Job worker_;  // with threads: run(); last, so it starts once everything it uses exists
};

}  // namespace kerbside
