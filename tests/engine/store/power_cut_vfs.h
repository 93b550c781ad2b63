#pragma once
// A SQLite VFS over the platform's own that knows what the disk would hold after a power
// cut, as SQLite's own crash tests do. Writes and truncations reach the files at once, as
// the operating system's cache serves them to every reader, but reach the disk only when
// some handle of that file is synced (a sync is of the file, not of the handle). The cut
// falls at a chosen write, truncation, sync or delete, counted across every thread: what
// the disk held just before it is frozen, and restore() later puts exactly that back in
// the folder, as a device finds its files on starting again. SQLite's shared-memory
// (-shm) files are left to the platform and removed by restore(), as a restart loses them.
//
// Simplifications: a file exists on the disk from the moment it is created and is gone
// the moment it is deleted; a write is kept or lost whole (SQLite assumes as much of the
// disks it calls "powersafe overwrite").

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kerbside {

class PowerCutVfs {
  public:
    // Registers the VFS under `name` (not as the default).
    explicit PowerCutVfs(std::string name);
    // Every connection and handle that uses it must be closed by then.
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    const std::string& name() const { return name_; }

    // The cut falls at the `operations`th write, truncation, sync or delete from now, before
    // it takes effect. `atCut` runs at that moment, on whichever thread made the operation.
    void armCut(std::uint64_t operations, std::function<void()> atCut);
    bool cut() const;

    // Once the cut has fallen and every handle is closed: makes the files of `dir` what
    // the disk held at the cut. Without `rng` every write and truncation that was never
    // synced is lost; with it each one survives with even odds, in order, as a disk may
    // write parts of its cache out before the power goes.
    void restore(const std::filesystem::path& dir, std::mt19937* rng);

    struct Pending {
        bool truncate = false;
        std::int64_t offset = 0;  // the new size, for a truncation
        std::string bytes;
    };
    struct DiskFile {
        bool exists = true;
        std::string synced;            // what the disk holds
        std::vector<Pending> pending;  // in order, since the last sync
    };
    // What the methods of the VFS and its files share; public for them only.
    struct State {
        std::mutex mutex;
        sqlite3_vfs* real = nullptr;
        std::map<std::string, DiskFile> files;  // by the name SQLite opened it with
        std::optional<std::map<std::string, DiskFile>> frozen;
        std::uint64_t operationsLeft = 0;
        std::function<void()> atCut;

        // Under the mutex, before each operation that changes what the disk may hold.
        void count();
    };

  private:
    std::string name_;
    std::unique_ptr<State> state_;
    sqlite3_vfs vfs_{};
};

}  // namespace kerbside
