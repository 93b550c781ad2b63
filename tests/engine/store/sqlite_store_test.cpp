// The database file as other programs may leave it: rows written by another tool, and a
// lock held by another process while the game saves.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "temp_store_dir.h"

namespace kerbside {
namespace {

// A second connection to the same file, standing in for another tool or process.
class RawDatabase {
  public:
    explicit RawDatabase(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << error;
        sqlite3_free(error);
    }

  private:
    sqlite3* db_ = nullptr;
};

struct ForeignRow {
    const char* key;
    const char* type;
    const char* valueSql;
};

TEST(SqlitePreferenceStoreTest, RowsNotInTheStoreFormatReadAsMissingWithOneWarningEach) {
    const std::vector<ForeignRow> rows = {
        {"IntBeyond32Bits", "int", "4294967296"},
        {"IntBelow32Bits", "int", "-2147483649"},
        {"IntAsText", "int", "'5'"},
        {"IntAsReal", "int", "1.5"},
        {"FloatNegativeBits", "float", "-1"},
        {"FloatBeyond32Bits", "float", "4294967296"},
        {"FloatAsReal", "float", "0.5"},
        {"StringAsNumber", "string", "7"},
        {"StringNull", "string", "NULL"},
        {"UnknownType", "bool", "1"},
    };
    TempStoreDir dir;
    Log log;
    PreferenceStore::openFile(dir.path(), log).reset();  // creates the table
    {
        RawDatabase raw(dir.file());
        for (const ForeignRow& row : rows) {
            raw.exec(std::string("INSERT INTO prefs VALUES('") + row.key + "', '" + row.type + "', " +
                     row.valueSql + ")");
        }
        raw.exec("INSERT INTO prefs VALUES('Good', 'int', 42)");
    }

    auto store = PreferenceStore::openFile(dir.path(), log);
    EXPECT_EQ(store->recoveryNotice(), "");
    EXPECT_EQ(store->getInt("Good"), 42);
    for (const ForeignRow& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(store->find(row.key), std::nullopt);
        EXPECT_EQ(log.count(std::string("'") + row.key + "'"), 1u);
    }
    EXPECT_EQ(log.captured().size(), rows.size());

    // Setting such a key again repairs its row.
    store->setInt("IntBeyond32Bits", 7);
    store.reset();
    log.clearCapture();
    store = PreferenceStore::openFile(dir.path(), log);
    EXPECT_EQ(store->getInt("IntBeyond32Bits"), 7);
    EXPECT_FALSE(log.contains("'IntBeyond32Bits'"));
}

TEST(SqlitePreferenceStoreTest, ASetTheDatabaseRefusesIsKeptForThisRunAndNamed) {
    TempStoreDir dir;
    Log log;
    auto store = PreferenceStore::openFile(dir.path(), log);
    {
        RawDatabase other(dir.file());
        other.exec("BEGIN IMMEDIATE");  // holds the write lock, as a second game would mid-save
        store->setInt("TotalCash", 35500);
        EXPECT_EQ(store->getInt("TotalCash"), 35500);
        ASSERT_EQ(log.captured().size(), 1u);
        EXPECT_EQ(log.captured()[0].level, LogLevel::Error);
        EXPECT_NE(log.captured()[0].text.find("'TotalCash'"), std::string::npos) << log.captured()[0].text;
        EXPECT_NE(log.captured()[0].text.find(dir.file().string()), std::string::npos)
            << log.captured()[0].text;
        other.exec("ROLLBACK");
    }
    log.clearCapture();
    store->setInt("TotalGold", 53);
    EXPECT_TRUE(log.captured().empty());

    store.reset();
    store = PreferenceStore::openFile(dir.path(), log);
    EXPECT_EQ(store->find("TotalCash"), std::nullopt);
    EXPECT_EQ(store->getInt("TotalGold"), 53);
}

TEST(SqlitePreferenceStoreTest, TheLogIsCopiedBackIntoTheDatabaseWhileTheGameRuns) {
    // Otherwise the -wal file grows for the whole session and only shrinks at quit.
    TempStoreDir dir;
    Log log;
    auto store = PreferenceStore::openFile(dir.path(), log);
    const auto sizeAtStart = std::filesystem::file_size(dir.file());
    constexpr int kKeys = 400;
    for (int i = 0; i < kKeys; ++i) store->setString("Key" + std::to_string(i), std::string(1000, 'x'));

    // The copy runs on a worker; each later set (as the game makes now and then) asks for
    // another one until the database file holds every key.
    const auto wanted = sizeAtStart + kKeys * 1000;
    for (int tick = 0; tick < 1000 && std::filesystem::file_size(dir.file()) < wanted; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        store->setInt("Tick", tick);
    }
    EXPECT_GE(std::filesystem::file_size(dir.file()), wanted);
    EXPECT_TRUE(log.captured().empty());
}

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The browser copies the data folder file by file after a commit: between commits the
// folder must hold the database alone, and the database alone must be the whole save.
TEST(SqlitePreferenceStoreTest, WithTheRollbackJournalTheDatabaseAloneHoldsEveryCommit) {
    TempStoreDir dir;
    TempStoreDir copy;
    Log log;
    auto store = PreferenceStore::openFile(dir.path(), log, {}, StoreJournal::Rollback);
    const std::vector<std::string> justTheDatabase = {"prefs.sqlite3"};
    EXPECT_EQ(namesIn(dir.path()), justTheDatabase);
    store->setInt("Cash", 100);
    store->setString("Name", std::string(100000, 'n'));  // spills over many pages
    store->setFloat("Volume", 0.25f);
    EXPECT_EQ(namesIn(dir.path()), justTheDatabase);

    std::filesystem::copy_file(dir.file(), copy.file());
    auto copied = PreferenceStore::openFile(copy.path(), log, {}, StoreJournal::Rollback);
    EXPECT_EQ(copied->recoveryNotice(), "");
    EXPECT_EQ(copied->getInt("Cash"), 100);
    EXPECT_EQ(copied->getString("Name").size(), 100000u);
    EXPECT_EQ(copied->getFloat("Volume"), 0.25f);
    EXPECT_TRUE(log.captured().empty());
}

}  // namespace
}  // namespace kerbside
