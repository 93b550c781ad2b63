// The game-facing behaviour of the store, the same for every backend. "SqliteReopened"
// closes and reopens the database between the writes and the reads, so that every case
// also checks what survives a restart of the game; "RollbackReopened" does the same with
// the browser's rollback journal.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "temp_store_dir.h"

namespace kerbside {
namespace {

// Runs one set of behaviour checks against a PreferenceStore once per Backend value. The cases
// write through store(), call settle() and read back; settle() leaves Memory and Sqlite alone and
// swaps in a newly opened store for the two reopening values. One log and one temporary folder
// serve every store a case opens, and TearDown() turns each captured log line into a failure, so a
// case must not provoke even a warning.
enum class Backend { Memory, Sqlite, SqliteReopened, RollbackReopened };

// GoogleTest appends the result to each test's name, so it must be unique per value and free of
// spaces and punctuation.
std::string backendName(const testing::TestParamInfo<Backend>& info) {
    switch (info.param) {
        case Backend::Memory:
            return "Memory";
        case Backend::Sqlite:
            return "Sqlite";
        case Backend::SqliteReopened:
            return "SqliteReopened";
        case Backend::RollbackReopened:
            return "RollbackReopened";
    }
    return "Unknown";
}

class PreferenceStoreTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override { open(); }

    void TearDown() override {
        // Closing the store first lets the loop below also see lines logged during the close.
        store_.reset();
        for (const LogEntry& entry : log_.captured()) ADD_FAILURE() << "unexpected log line: " << entry.text;
    }

    // Used by SetUp() and again by settle(). For Memory it makes a new, empty store, which is why
    // settle() must return before reaching it.
    void open() {
        switch (GetParam()) {
            case Backend::Memory:
                store_ = PreferenceStore::inMemory();
                break;
            case Backend::Sqlite:
            // These two open alike; only settle() tells them apart.
            case Backend::SqliteReopened:
                store_ = PreferenceStore::openFile(dir_.path(), log_, {}, StoreJournal::Wal);
                break;
            case Backend::RollbackReopened:
                store_ = PreferenceStore::openFile(dir_.path(), log_, {}, StoreJournal::Rollback);
                break;
        }
        // A fatal failure here skips the test body when it comes from SetUp(), but inside settle()
        // it only leaves open() and the calling case carries on.
        ASSERT_EQ(store_->recoveryNotice(), "");
    }

    // Between writing and reading: what a restart of the game would do to the values.
    void settle() {
        if (GetParam() != Backend::SqliteReopened && GetParam() != Backend::RollbackReopened) return;
        // The old store has to close before open() runs: the assignment there would otherwise open
        // the file a second time while the first store still held it.
        store_.reset();
        open();
    }

    // Looks the store up on each call; a reference kept across settle() would dangle for the
    // reopening backends.
    PreferenceStore& store() { return *store_; }

    // Members are destroyed in reverse order, so the store goes before the folder with its file
    // and the log it was given.
    Log log_;
    TempStoreDir dir_;
    std::unique_ptr<PreferenceStore> store_;
};

TEST_P(PreferenceStoreTest, MissingKeysReadAsTheirDefaults) {
    // An unrelated key makes the reads below miss in a store that is not empty.
    store().setInt("Other", 1);
    settle();
    EXPECT_EQ(store().getInt("TotalCash"), 0);
    EXPECT_EQ(store().getInt("Graphics", 1), 1);
    EXPECT_EQ(store().getFloat("SV"), 0.0f);
    EXPECT_EQ(store().getFloat("SV", 0.5f), 0.5f);
    EXPECT_EQ(store().getString("PlayDate"), "");
    EXPECT_EQ(store().getString("INIT_ADMOB", "true"), "true");
    EXPECT_EQ(store().find("TotalCash"), std::nullopt);
}

TEST_P(PreferenceStoreTest, StoredValuesWinOverTheDefault) {
    store().setInt("TotalCash", 35000);
    store().setFloat("SV", 0.75f);
    store().setString("DrivingSide", "L");
    settle();
    EXPECT_EQ(store().getInt("TotalCash"), 35000);
    // The default differs from the stored value, so falling back to it would show.
    EXPECT_EQ(store().getInt("TotalCash", 7), 35000);
    EXPECT_EQ(store().getFloat("SV"), 0.75f);
    EXPECT_EQ(store().getFloat("SV", 0.5f), 0.75f);
    EXPECT_EQ(store().getString("DrivingSide"), "L");
    EXPECT_EQ(store().getString("DrivingSide", "R"), "L");
    EXPECT_EQ(store().find("TotalCash"), PrefValue(35000));
    EXPECT_EQ(store().find("DrivingSide"), PrefValue(std::string("L")));
}

TEST_P(PreferenceStoreTest, AValueOfAnotherTypeReadsAsMissing) {
    store().setInt("Int", 5);
    store().setFloat("Float", 2.5f);
    store().setString("String", "text");
    settle();

    // No conversion takes place: the stored 5 reads as 0.0f, not 5.0f.
    EXPECT_EQ(store().getFloat("Int"), 0.0f);
    EXPECT_EQ(store().getFloat("Int", 9.0f), 9.0f);
    EXPECT_EQ(store().getString("Int"), "");
    EXPECT_EQ(store().getString("Int", "d"), "d");

    EXPECT_EQ(store().getInt("Float"), 0);
    EXPECT_EQ(store().getInt("Float", 9), 9);
    EXPECT_EQ(store().getString("Float", "d"), "d");

    EXPECT_EQ(store().getInt("String", 9), 9);
    EXPECT_EQ(store().getFloat("String", 9.0f), 9.0f);

    EXPECT_EQ(prefTypeOf(*store().find("Int")), PrefType::Int);
    EXPECT_EQ(prefTypeOf(*store().find("Float")), PrefType::Float);
    EXPECT_EQ(prefTypeOf(*store().find("String")), PrefType::String);
}

TEST_P(PreferenceStoreTest, ASetReplacesValueAndType) {
    store().setInt("Key", 1);
    store().setString("Key", "now a string");
    settle();
    EXPECT_EQ(store().find("Key"), PrefValue(std::string("now a string")));
    EXPECT_EQ(store().getInt("Key", -1), -1);

    // In the reopening backends this replaces a value loaded from the file, whereas the sets above
    // replace one written in the same session.
    store().setFloat("Key", 1.5f);
    settle();
    EXPECT_EQ(store().find("Key"), PrefValue(1.5f));
    EXPECT_EQ(store().getString("Key", "gone"), "gone");

    store().setInt("Key", 3);
    store().setInt("Key", 4);
    settle();
    EXPECT_EQ(store().find("Key"), PrefValue(4));
}

TEST_P(PreferenceStoreTest, KeysAreCaseSensitive) {
    store().setInt("WhichLevel", 1);
    store().setInt("whichlevel", 2);
    store().setInt("WHICHLEVEL", 3);
    settle();
    EXPECT_EQ(store().getInt("WhichLevel"), 1);
    EXPECT_EQ(store().getInt("whichlevel"), 2);
    EXPECT_EQ(store().getInt("WHICHLEVEL"), 3);
    // A fourth spelling, never written, must match none of the three.
    EXPECT_EQ(store().find("Whichlevel"), std::nullopt);
}

TEST_P(PreferenceStoreTest, NumbersKeepEveryBit) {
    // Given as bit patterns because comparing floats would not do: a NaN differs from itself, and
    // -0 equals 0.
    const std::vector<std::uint32_t> floatBits = {
        0x00000000,  // 0
        0x80000000,  // -0
        0x3dcccccd,  // 0.1f
        0x00000001,  // smallest subnormal
        0x7f7fffff,  // largest finite
        0xff800000,  // -infinity
        0x7fc01234,  // quiet NaN with a payload
        0xffc00001,  // negative quiet NaN
    };
    for (std::size_t i = 0; i < floatBits.size(); ++i)
        store().setFloat("Float" + std::to_string(i), std::bit_cast<float>(floatBits[i]));
    const std::vector<std::int32_t> ints = {std::numeric_limits<std::int32_t>::min(), -1, 0,
                                            std::numeric_limits<std::int32_t>::max()};
    for (std::size_t i = 0; i < ints.size(); ++i) store().setInt("Int" + std::to_string(i), ints[i]);
    settle();

    for (std::size_t i = 0; i < floatBits.size(); ++i) {
        // The default 1.0f is not among the patterns, so a missing key cannot pass.
        float value = store().getFloat("Float" + std::to_string(i), 1.0f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), floatBits[i]) << "float " << i;
    }
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(store().getInt("Int" + std::to_string(i)), ints[i]);
}

TEST_P(PreferenceStoreTest, UnusualKeysAndTextsAreKeptApart) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL inside "a\0b"; cut off there, that key would collide with "a",
    // the next entry.
    const std::vector<std::string> keys = {
        "",
        " ",
        "it's",
        "\"quoted\"",
        "'); DROP TABLE prefs; --",
        "%_*?[]\\",
        "key\nwith\tcontrols",
        "a\0b"s,
        "a",
        "ключ",
        "車18",
        "مفتاح",
        "🚗💨",
        std::string(10000, 'k'),
    };
    // Each value names its key and index, so "a" holds "a=8". Were two keys merged, the later set
    // would overwrite the earlier and the first one's check would fail.
    for (std::size_t i = 0; i < keys.size(); ++i)
        store().setString(keys[i], keys[i] + "=" + std::to_string(i));
    store().setString("Empty", "");
    settle();

    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store().find(keys[i]), PrefValue(keys[i] + "=" + std::to_string(i))) << "key " << i;
    EXPECT_EQ(store().find("Empty"), PrefValue(std::string()));
    // A stored empty string counts as present, so the default must not replace it.
    EXPECT_EQ(store().getString("Empty", "default"), "");
}

// Each case runs once per value listed; a new backend needs an entry here as well as in open() and
// backendName().
INSTANTIATE_TEST_SUITE_P(Backends, PreferenceStoreTest,
                         testing::Values(Backend::Memory, Backend::Sqlite, Backend::SqliteReopened,
                                         Backend::RollbackReopened),
                         backendName);

}  // namespace
}  // namespace kerbside
