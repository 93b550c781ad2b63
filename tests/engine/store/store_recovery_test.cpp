// A store file that cannot be used must never cost the player a crash or the file itself:
// a damaged one is set aside under a new name and a fresh store starts; when the disk
// cannot be used at all the game runs on a memory-only store.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "temp_store_dir.h"

namespace kerbside {
namespace {

// Runs a linear congruential generator over unsigned arithmetic, which wraps by definition, so one
// size and seed give the same bytes on each call. Tests rely on this when they call it again to
// rebuild what they wrote. The top byte is used because the low bits of such a generator repeat
// quickly.
std::string garbage(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Appends with +=, which adds no separator: prefs.sqlite3 becomes prefs.sqlite3-wal, where / would
// look for a file inside it.
std::filesystem::path withSuffix(std::filesystem::path path, const char* suffix) {
    path += suffix;
    return path;
}

// The database files set aside in `dir`, without their -wal / -shm companions.
std::vector<std::filesystem::path> damagedFiles(const std::filesystem::path& dir) {
    // regex_match needs the whole name to fit, so a trailing -wal or -shm rules a file out. The
    // optional last number admits names that would otherwise share one time stamp.
    static const std::regex name(R"(prefs\.sqlite3\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
    // directory_iterator promises no order; sorting lets two calls be compared with ==.
    std::sort(found.begin(), found.end());
    return found;
}

// One Error entry has to hold all the fragments; a path in one entry and the rest in another do
// not count.
bool loggedError(const Log& log, const std::vector<std::string>& fragments) {
    for (const LogEntry& entry : log.captured()) {
        if (entry.level != LogLevel::Error) continue;
        bool all = std::all_of(fragments.begin(), fragments.end(),
                               [&](const std::string& f) { return entry.text.find(f) != std::string::npos; });
        if (all) return true;
    }
    return false;
}

// Every path under `dir` with its bytes, to show that nothing was moved, changed or added.
std::map<std::filesystem::path, std::string> snapshot(const std::filesystem::path& dir) {
    // Directories get a marker in place of bytes, so a new empty directory also makes two
    // snapshots differ.
    std::map<std::filesystem::path, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        entries[entry.path()] = entry.is_regular_file() ? readBytes(entry.path()) : "<directory>";
    return entries;
}

template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// leavesLog tells the test that apply also wrote a -wal file, which must then move along with the
// database.
struct Damage {
    const char* name;
    std::function<void(const TempStoreDir&)> apply;
    bool leavesLog;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

const Damage kDamages[] = {
    {"NotADatabase", [](const TempStoreDir& dir) { writeBytes(dir.file(), garbage(8192, 1)); }, false},
    {"NotADatabaseWithItsLog",
     [](const TempStoreDir& dir) {
         writeBytes(dir.file(), garbage(8192, 2));
         writeBytes(withSuffix(dir.file(), "-wal"), garbage(4096, 3));
     },
     true},
    {"CorruptTablePage",
     [](const TempStoreDir& dir) {
         Log log;
         // The store is a temporary, destroyed at the end of this statement, so it is gone before
         // the file is read back.
         PreferenceStore::openFile(dir.path(), log)->setInt("Old", 1);
         std::string bytes = readBytes(dir.file());
         // Keeps the fill below inside the string. A failed ASSERT leaves only this lambda, not
         // the test that called it.
         ASSERT_GE(bytes.size(), 8192u);
         // SQLite counts pages from 1, so with 4096-byte pages this is page 2. Page 1, with the
         // header and schema, stays whole, and the file still looks like a database until the
         // table itself is read.
         std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xa5');  // the prefs table's root page
         writeBytes(dir.file(), bytes);
     },
     false},
    {"ForeignSchema",
     [](const TempStoreDir& dir) {
         // A sound SQLite file with a prefs table, but with the columns name and amount, so
         // neither the header nor the table's name gives it away.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(dir.file().c_str(), &db), SQLITE_OK);
         EXPECT_EQ(
             sqlite3_exec(db,
                          "CREATE TABLE prefs(name TEXT, amount INTEGER); INSERT INTO prefs VALUES('Old', 1)",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
         sqlite3_close(db);
     },
     false},
    // Its columns read like ours, so only asking what prefs is finds it out; by then
    // nothing may have been written (not even the switch to WAL in the file's header).
    {"PrefsIsAView",
     [](const TempStoreDir& dir) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(dir.file().c_str(), &db), SQLITE_OK);
         // The view yields the row Old, int, 1, so a store that merely read it would return a
         // value for "Old" and fail the test's lookup.
         EXPECT_EQ(sqlite3_exec(db, "CREATE VIEW prefs AS SELECT 'Old' AS key, 'int' AS type, 1 AS value",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
     },
     false},
};

class DamagedStoreTest : public testing::TestWithParam<Damage> {};

TEST_P(DamagedStoreTest, IsSetAsideWithItsBytesAndAFreshStoreStarts) {
    TempStoreDir dir;
    GetParam().apply(dir);
    // Read before the store opens, since opening moves the file away from this path.
    const std::string bytes = readBytes(dir.file());
    const std::string logBytes = GetParam().leavesLog ? readBytes(withSuffix(dir.file(), "-wal")) : "";

    Log log;
    auto store = PreferenceStore::openFile(dir.path(), log);
    std::vector<std::filesystem::path> damaged = damagedFiles(dir.path());
    ASSERT_EQ(damaged.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
    EXPECT_TRUE(readBytes(damaged[0]) == bytes) << "the damaged file was changed";
    if (GetParam().leavesLog) {
        // The log must carry the database's new name plus -wal, because SQLite looks for a log
        // under that name only.
        EXPECT_TRUE(readBytes(withSuffix(damaged[0], "-wal")) == logBytes) << "its log was changed";
    }
    EXPECT_TRUE(loggedError(log, {dir.file().string(), damaged[0].string()}));
    EXPECT_NE(store->recoveryNotice().find(damaged[0].string()), std::string::npos)
        << store->recoveryNotice();

    EXPECT_EQ(store->find("Old"), std::nullopt);
    store->setInt("Fresh", 1);
    // Without this the assignment would open the second store while the first still held the file,
    // as the right-hand side runs first.
    store.reset();
    store = PreferenceStore::openFile(dir.path(), log);
    EXPECT_EQ(store->recoveryNotice(), "");
    EXPECT_EQ(store->getInt("Fresh"), 1);
    // The second open must set nothing more aside: the same single file is listed as before.
    EXPECT_EQ(damagedFiles(dir.path()), damaged);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, testing::ValuesIn(kDamages), caseName<Damage>);

// A plain TEST may share the name, because the parameterised suite is registered as
// Damages/DamagedStoreTest.
TEST(DamagedStoreTest, EveryDamagedFileIsKeptEvenWithinOneSecond) {
    TempStoreDir dir;
    Log log;
    std::set<std::string> written;
    // Three quick rounds will usually fall within one second, so the time stamp alone cannot keep
    // the names apart. Each round overwrites the fresh store left by the one before.
    for (unsigned round = 0; round < 3; ++round) {
        written.insert(garbage(4096, 10 + round));
        writeBytes(dir.file(), garbage(4096, 10 + round));
        EXPECT_NE(PreferenceStore::openFile(dir.path(), log)->recoveryNotice(), "");
    }
    std::set<std::string> kept;
    for (const auto& file : damagedFiles(dir.path())) kept.insert(readBytes(file));
    // Compares contents, not names: if one damaged file replaced another, kept would hold fewer
    // than three strings.
    EXPECT_EQ(kept, written);
}

struct Unusable {
    const char* name;
    // Prepares the trap and returns {data directory, path the error must name}.
    std::function<std::pair<std::filesystem::path, std::filesystem::path>(const TempStoreDir&)> prepare;
};

void PrintTo(const Unusable& unusable, std::ostream* out) {
    *out << unusable.name;
}

const Unusable kUnusables[] = {
    {"DataDirUnderAFile",
     [](const TempStoreDir& dir) {
         // A regular file as parent makes creating the directory fail even for root, whom
         // permission bits would not stop.
         writeBytes(dir.path() / "blocker", "not a directory");
         auto dataDir = dir.path() / "blocker" / "kerbside";
         return std::pair(dataDir, dataDir);
     }},
    {"DatabaseIsADirectory",
     [](const TempStoreDir& dir) {
         // The child keeps the directory from being empty, so a plain remove cannot clear it out
         // of the way.
         std::filesystem::create_directories(dir.path() / "data" / "prefs.sqlite3" / "inside");
         return std::pair(dir.path() / "data", dir.path() / "data" / "prefs.sqlite3");
     }},
};

class UnusableStoreTest : public testing::TestWithParam<Unusable> {};

TEST_P(UnusableStoreTest, FallsBackToMemoryAndTouchesNothing) {
    TempStoreDir dir;
    auto [dataDir, culprit] = GetParam().prepare(dir);
    // Taken after the trap is set and before the store opens, so any difference later is the
    // store's doing.
    const auto before = snapshot(dir.path());
    Log log;
    auto store = PreferenceStore::openFile(dataDir, log);
    EXPECT_TRUE(loggedError(log, {culprit.string()}));
    EXPECT_NE(store->recoveryNotice(), "");

    store->setString("DrivingSide", "R");
    EXPECT_EQ(store->getString("DrivingSide"), "R");
    // Checked after a write and with the store still open, so a temporary or log file would show
    // up too.
    EXPECT_EQ(snapshot(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Traps, UnusableStoreTest, testing::ValuesIn(kUnusables), caseName<Unusable>);

}  // namespace
}  // namespace kerbside
