#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store_platform.h"

namespace kerbside {

class Workers;

enum class PrefType { Int, Float, String };
using PrefValue = std::variant<std::int32_t, float, std::string>;

PrefType prefTypeOf(const PrefValue& value);
std::string_view prefTypeName(PrefType type);  // "int", "float", "string"

// The persistent map from case-sensitive keys to an int, a float or a string. A key read
// with another type than it holds reads as missing; a set replaces both value and type.
// Every read is served from the in-memory copy, so reading in a frame costs a hash look-up.
// Used from the main thread only.
class PreferenceStore {
  public:
    virtual ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Keeps nothing beyond the life of the object: tests and tools.
    static std::unique_ptr<PreferenceStore> inMemory();
    // Opens (creating if needed) `<dataDir>/prefs.sqlite3`; every set is committed before it
    // returns. A damaged file is moved aside, never deleted, and a fresh store starts; a
    // file that may only be read is served as it is, with this run's sets kept in memory;
    // when the directory or the database cannot be used at all, the store lives in memory
    // for this run. Each case is logged as an error and leaves a recoveryNotice(). `log`
    // must outlive the store. `sqliteVfs` names the SQLite VFS to reach the disk through
    // (tests give one that simulates power cuts); empty for the platform's own. The
    // store's flushes and checkpoints run through `workers` (the runtime's: on threads,
    // or as tasks of its main loop), which must outlive the store. `journal` is the
    // platform's unless a test asks for the other one's.
    static std::unique_ptr<PreferenceStore> openFile(const std::filesystem::path& dataDir, Log& log,
                                                     Workers& workers, const std::string& sqliteVfs = {},
                                                     StoreJournal journal = platformStoreJournal());
    // The same with workers of the store's own, on threads as the build has them: tests,
    // tools and benchmarks that have no runtime's frame to run tasks in.
    static std::unique_ptr<PreferenceStore> openFile(const std::filesystem::path& dataDir, Log& log,
                                                     const std::string& sqliteVfs = {},
                                                     StoreJournal journal = platformStoreJournal());

    std::int32_t getInt(std::string_view key) const { return getInt(key, 0); }
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const;
    float getFloat(std::string_view key) const { return getFloat(key, 0.0f); }
    float getFloat(std::string_view key, float fallback) const;
    std::string getString(std::string_view key) const { return getString(key, {}); }
    std::string getString(std::string_view key, std::string_view fallback) const;
    void setInt(std::string_view key, std::int32_t value) { set(key, value); }
    void setFloat(std::string_view key, float value) { set(key, value); }
    void setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

    // What is stored under a key, with its type (scenario scripts and tools read it);
    // nullopt when missing.
    std::optional<PrefValue> find(std::string_view key) const;
    // An in-memory store holding what this one holds now (scenario scripts compare a later
    // state with it).
    std::unique_ptr<PreferenceStore> snapshot() const;
    // The keys, in order, that one of the two stores holds and the other does not, or
    // holds with another type or value.
    std::vector<std::string> keysDifferingFrom(const PreferenceStore& other) const;
    // Non-empty once a damaged store file was set aside at open, or the store cannot save
    // to the disk: the message the player is told once.
    const std::string& recoveryNotice() const { return recoveryNotice_; }

    // Called once at the end of every frame (the program registers it as an end-of-frame
    // hook). The file-backed store returns once every set made before the previous
    // frame's end is on the disk, which it usually is long before; it waits only when the
    // disk is slower than a frame.
    virtual void endFrame();

  protected:
    PreferenceStore() = default;
    // Starts this store's in-memory copy as `other`'s is now (the scratch layer's start).
    void copyValuesOf(const PreferenceStore& other) { values_ = other.values_; }
    // Called after the in-memory copy took the value: a file-backed store makes it durable
    // here. The in-memory store keeps nothing more.
    virtual void persist(const std::string& key, const PrefValue& value);

  private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Values = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;

    template <typename T>
    const T* lookup(std::string_view key) const;
    void set(std::string_view key, PrefValue value);

    Values values_;
    std::string recoveryNotice_;
};

}  // namespace kerbside
