/*
 * Wraps the platform's default SQLite VFS and keeps, beside the real files, a model of each named
 * file's synced bytes and pending changes. SQLite enters through the cut* functions, which hand
 * their calls to the platform, except that a sync acts on the model alone. Writes, truncations,
 * syncs and deletes take the shared mutex and count themselves first, so the countdown set by
 * armCut() can copy the model before the operation happens. restore() rebuilds a folder from that
 * copy, so a test arms, runs to the cut, closes its handles and then restores.
 */
#include "power_cut_vfs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "temp_store_dir.h"

namespace kerbside {

namespace {

using State = PowerCutVfs::State;
using DiskFile = PowerCutVfs::DiskFile;

// Laid out by SQLite in szOsFile bytes: our part first, the platform's file after it.
struct CutFile {
    // Must stay the first member: SQLite holds only a sqlite3_file pointer, and cutFile() casts it
    // straight back to CutFile.
    sqlite3_file base;
    State* state;
    // Points into State::files, whose map nodes do not move when other files are added, so it
    // stays valid while the handle is open.
    DiskFile* disk;  // null for files without a name (temporary ones)

    // The platform's file object starts right after this struct, in the room the constructor adds
    // to szOsFile.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

CutFile* cutFile(sqlite3_file* file) {
    return reinterpret_cast<CutFile*>(file);
}

State* stateOf(sqlite3_vfs* vfs) {
    return static_cast<State*>(vfs->pAppData);
}

// Replays one change on a byte string. A write past the end fills the gap with zeros: 2 bytes at
// offset 8 of a 4-byte string give 10 bytes, with 4 to 7 zero. A truncation can also lengthen the
// string, when restore() dropped the write that had made the file longer.
void apply(std::string& bytes, const PowerCutVfs::Pending& change) {
    const auto offset = static_cast<std::size_t>(change.offset);
    if (change.truncate) {
        bytes.resize(offset);
        return;
    }
    if (bytes.size() < offset + change.bytes.size()) bytes.resize(offset + change.bytes.size());
    std::copy(change.bytes.begin(), change.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Gives two spellings of one path a common form for comparison; the weak variant also accepts a
// path whose last parts do not exist.
std::filesystem::path sameForm(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::weakly_canonical(path, ec);
}

// ---- the files' methods: changes go to the platform and into the model together ----

int cutClose(sqlite3_file* file) {
    // The model entry stays in State::files, so unsynced changes outlive the handle that made them
    // and are still pending on the next open.
    sqlite3_file* real = cutFile(file)->real();
    return real->pMethods->xClose(real);
}

int cutRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = cutFile(file)->real();
    return real->pMethods->xRead(real, buffer, amount, offset);
}

int cutWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    CutFile* f = cutFile(file);
    // Held over the count, the platform's write and the record, so that the pending list has the
    // same order as the changes to the real file.
    std::lock_guard lock(f->state->mutex);
    f->state->count();
    int rc = f->real()->pMethods->xWrite(f->real(), buffer, amount, offset);
    if (rc == SQLITE_OK && f->disk != nullptr)
        f->disk->pending.push_back(
            {false, offset, std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(amount))});
    return rc;
}

int cutTruncate(sqlite3_file* file, sqlite3_int64 size) {
    CutFile* f = cutFile(file);
    std::lock_guard lock(f->state->mutex);
    f->state->count();
    int rc = f->real()->pMethods->xTruncate(f->real(), size);
    if (rc == SQLITE_OK && f->disk != nullptr) f->disk->pending.push_back({true, size, {}});
    return rc;
}

// The model is the disk, so the platform is not asked to sync: the test runs no slower
// than its writes.
int cutSync(sqlite3_file* file, int) {
    CutFile* f = cutFile(file);
    std::lock_guard lock(f->state->mutex);
    // Counted before the pending changes are folded in, so a cut that falls on a sync freezes them
    // as still unsynced.
    f->state->count();
    if (f->disk != nullptr) {
        for (const auto& change : f->disk->pending) apply(f->disk->synced, change);
        f->disk->pending.clear();
    }
    return SQLITE_OK;
}

int cutFileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* real = cutFile(file)->real();
    return real->pMethods->xFileSize(real, size);
}

int cutLock(sqlite3_file* file, int level) {
    sqlite3_file* real = cutFile(file)->real();
    return real->pMethods->xLock(real, level);
}

int cutUnlock(sqlite3_file* file, int level) {
    sqlite3_file* real = cutFile(file)->real();
    return real->pMethods->xUnlock(real, level);
}

int cutCheckReservedLock(sqlite3_file* file, int* reserved) {
    sqlite3_file* real = cutFile(file)->real();
    return real->pMethods->xCheckReservedLock(real, reserved);
}

int cutFileControl(sqlite3_file* file, int op, void* arg) {
    sqlite3_file* real = cutFile(file)->real();
    return real->pMethods->xFileControl(real, op, arg);
}

int cutSectorSize(sqlite3_file* file) {
    sqlite3_file* real = cutFile(file)->real();
    return real->pMethods->xSectorSize(real);
}

int cutDeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* real = cutFile(file)->real();
    return real->pMethods->xDeviceCharacteristics(real);
}

// The shared-memory calls neither count nor record anything, so work in that memory does not bring
// the cut closer.
int cutShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** memory) {
    sqlite3_file* real = cutFile(file)->real();
    return real->pMethods->xShmMap(real, page, pageSize, extend, memory);
}

int cutShmLock(sqlite3_file* file, int offset, int n, int flags) {
    sqlite3_file* real = cutFile(file)->real();
    return real->pMethods->xShmLock(real, offset, n, flags);
}

void cutShmBarrier(sqlite3_file* file) {
    sqlite3_file* real = cutFile(file)->real();
    real->pMethods->xShmBarrier(real);
}

int cutShmUnmap(sqlite3_file* file, int deleteFlag) {
    sqlite3_file* real = cutFile(file)->real();
    return real->pMethods->xShmUnmap(real, deleteFlag);
}

// Version 2: no memory-mapped pages, which would bypass the model.
const sqlite3_io_methods kMethods = {
    2,
    cutClose,
    cutRead,
    cutWrite,
    cutTruncate,
    cutSync,
    cutFileSize,
    cutLock,
    cutUnlock,
    cutCheckReservedLock,
    cutFileControl,
    cutSectorSize,
    cutDeviceCharacteristics,
    cutShmMap,
    cutShmLock,
    cutShmBarrier,
    cutShmUnmap,
    nullptr,
    nullptr,
};

// ---- the VFS's methods ----

int cutOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    State* state = stateOf(vfs);
    CutFile* f = cutFile(file);
    // Null until the open has succeeded: SQLite calls xClose after a failed open if this is set.
    f->base.pMethods = nullptr;
    f->state = state;
    f->disk = nullptr;
    int rc = state->real->xOpen(state->real, name, f->real(), flags, outFlags);
    if (rc != SQLITE_OK) {
        // The platform may have set its methods although its open failed; SQLite sees only our
        // null pMethods, so that half-open file has to be closed here.
        if (f->real()->pMethods != nullptr) f->real()->pMethods->xClose(f->real());
        return rc;
    }
    if (name != nullptr) {
        std::lock_guard lock(state->mutex);
        // An entry already there is left alone, so a second handle shares its pending changes
        // instead of taking the unsynced contents of the real file as synced.
        auto [it, added] = state->files.try_emplace(name);
        // A file seen for the first time holds on the disk what it holds now.
        if (added || !it->second.exists) it->second = {true, readBytes(name), {}};
        f->disk = &it->second;
    }
    f->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int cutDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    State* state = stateOf(vfs);
    std::lock_guard lock(state->mutex);
    state->count();
    int rc = state->real->xDelete(state->real, name, syncDir);
    // Assigned in place rather than erased, so a handle still pointing at this entry stays valid.
    // The cleared flag makes a later open read the file afresh.
    if (rc == SQLITE_OK) state->files[name] = {false, {}, {}};
    return rc;
}

int cutAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    sqlite3_vfs* real = stateOf(vfs)->real;
    return real->xAccess(real, name, flags, result);
}

int cutFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    sqlite3_vfs* real = stateOf(vfs)->real;
    return real->xFullPathname(real, name, size, out);
}

void* cutDlOpen(sqlite3_vfs* vfs, const char* name) {
    sqlite3_vfs* real = stateOf(vfs)->real;
    return real->xDlOpen(real, name);
}

void cutDlError(sqlite3_vfs* vfs, int size, char* message) {
    sqlite3_vfs* real = stateOf(vfs)->real;
    real->xDlError(real, size, message);
}

void (*cutDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    sqlite3_vfs* real = stateOf(vfs)->real;
    return real->xDlSym(real, handle, symbol);
}

void cutDlClose(sqlite3_vfs* vfs, void* handle) {
    sqlite3_vfs* real = stateOf(vfs)->real;
    real->xDlClose(real, handle);
}

int cutRandomness(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs* real = stateOf(vfs)->real;
    return real->xRandomness(real, size, out);
}

int cutSleep(sqlite3_vfs* vfs, int micros) {
    sqlite3_vfs* real = stateOf(vfs)->real;
    return real->xSleep(real, micros);
}

int cutCurrentTime(sqlite3_vfs* vfs, double* now) {
    sqlite3_vfs* real = stateOf(vfs)->real;
    return real->xCurrentTime(real, now);
}

int cutGetLastError(sqlite3_vfs* vfs, int size, char* out) {
    sqlite3_vfs* real = stateOf(vfs)->real;
    return real->xGetLastError(real, size, out);
}

int cutCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    sqlite3_vfs* real = stateOf(vfs)->real;
    return real->xCurrentTimeInt64(real, now);
}

}  // namespace

// Callers hold the mutex, and it is not recursive, so atCut must not call armCut(), cut() or
// restore(), nor write through this VFS on the same thread.
void State::count() {
    // Zero means not armed, or already fired. After the cut, operations go on changing the real
    // files and the live model, but not the frozen copy.
    if (frozen || operationsLeft == 0) return;
    // With armCut(3), two calls lower the count to 2 and 1 and return; the third reaches 0 and
    // freezes the model before its own operation takes effect.
    if (--operationsLeft > 0) return;
    frozen = files;
    if (atCut) atCut();
}

PowerCutVfs::PowerCutVfs(std::string name) : name_(std::move(name)), state_(std::make_unique<State>()) {
    state_->real = sqlite3_vfs_find(nullptr);
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(sizeof(CutFile)) + state_->real->szOsFile;
    vfs_.mxPathname = state_->real->mxPathname;
    // SQLite keeps this pointer and the address of vfs_ while registered, so name_ must not change
    // and the object cannot be copied.
    vfs_.zName = name_.c_str();
    vfs_.pAppData = state_.get();
    vfs_.xOpen = cutOpen;
    vfs_.xDelete = cutDelete;
    vfs_.xAccess = cutAccess;
    vfs_.xFullPathname = cutFullPathname;
    vfs_.xDlOpen = cutDlOpen;
    vfs_.xDlError = cutDlError;
    vfs_.xDlSym = cutDlSym;
    vfs_.xDlClose = cutDlClose;
    vfs_.xRandomness = cutRandomness;
    vfs_.xSleep = cutSleep;
    vfs_.xCurrentTime = cutCurrentTime;
    vfs_.xGetLastError = cutGetLastError;
    vfs_.xCurrentTimeInt64 = cutCurrentTimeInt64;
    EXPECT_EQ(sqlite3_vfs_register(&vfs_, 0), SQLITE_OK);
}

PowerCutVfs::~PowerCutVfs() {
    sqlite3_vfs_unregister(&vfs_);
}

void PowerCutVfs::armCut(std::uint64_t operations, std::function<void()> atCut) {
    std::lock_guard lock(state_->mutex);
    state_->frozen.reset();
    // Zero would read as not armed, so it is raised to 1 and the cut falls on the very next
    // operation.
    state_->operationsLeft = std::max<std::uint64_t>(operations, 1);
    state_->atCut = std::move(atCut);
}

bool PowerCutVfs::cut() const {
    std::lock_guard lock(state_->mutex);
    return state_->frozen.has_value();
}

void PowerCutVfs::restore(const std::filesystem::path& dir, std::mt19937* rng) {
    std::lock_guard lock(state_->mutex);
    // On failure this returns from restore() at once, with the folder untouched.
    ASSERT_TRUE(state_->frozen) << "restore() before the cut";
    std::set<std::filesystem::path> kept;
    for (const auto& [name, disk] : *state_->frozen) {
        if (!disk.exists) continue;
        // A copy, so the frozen state is unchanged and cut() stays true until armCut() is called
        // again.
        std::string bytes = disk.synced;
        for (const auto& change : disk.pending)
            if (rng != nullptr && (*rng)() % 2 == 0) apply(bytes, change);
        writeBytes(name, bytes);
        kept.insert(sameForm(name));
    }
    // Removes what the disk did not hold at the cut, such as files created later. Comparing in the
    // common form keeps a file whose name SQLite spelled differently from the directory listing.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (!kept.contains(sameForm(entry.path()))) std::filesystem::remove(entry.path());
}

}  // namespace kerbside
