/*
 * Pins down how saved values are named, typed and read back. Compile-time checks settle which
 * value types each kind of key takes, and plain tests cover the graphics chosen from memory size
 * and the numbered names. The fixture tests then compare the typed keys with the raw store,
 * writing on one side and reading on the other, so that a changed name, type or default shows up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/store/preference_store.h"
#include "state/saved_keys.h"

namespace kerbside {
namespace {

// A key can only be written with a value of its own type.
template <class K, class V>
concept Settable = requires(PreferenceStore& prefs, const K& key, const V& value) {
    keys::set(prefs, key, value);
};
static_assert(Settable<keys::IntKey, std::int32_t>);
static_assert(Settable<keys::FloatKey, float>);
static_assert(Settable<keys::StringKey, std::string>);
static_assert(Settable<keys::StringKey, const char*>);
// Ordinary conversion would let these through and lose data on the way: 0.75 passed to an int
// parameter arrives as 0.
static_assert(!Settable<keys::IntKey, double>);
static_assert(!Settable<keys::IntKey, float>);
static_assert(!Settable<keys::FloatKey, double>);
static_assert(!Settable<keys::FloatKey, std::int32_t>);
static_assert(!Settable<keys::IntKey, const char*>);
static_assert(!Settable<keys::StringKey, std::int32_t>);

TEST(GraphicsForMemoryTest, FollowsTheMemoryTableAtItsEdges) {
    struct Case {
        int megabytes;
        std::int32_t graphics;
    };
    // Both limits belong to the lower step: 4000 is still low and 8000 still medium. Zero and
    // negative sizes have rows of their own because a bare "up to 4000" comparison would call them
    // low, where high is expected.
    const Case cases[] = {
        {1, keys::kGraphicsLow},
        {4000, keys::kGraphicsLow},
        {4001, keys::kGraphicsMedium},
        {8000, keys::kGraphicsMedium},
        {8001, keys::kGraphicsHigh},
        {0, keys::kGraphicsHigh},  // size not reported
        {-5, keys::kGraphicsHigh},
        {std::numeric_limits<int>::min(), keys::kGraphicsHigh},
        {std::numeric_limits<int>::max(), keys::kGraphicsHigh},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys::graphicsForMemory(c.megabytes), c.graphics) << c.megabytes << " MB";
}

TEST(NumberedKeysTest, NameLevelsAndCarsInDecimalAndRefuseOthers) {
    EXPECT_EQ(keys::levelKey(0), "0");
    EXPECT_EQ(keys::levelKey(7), "7");
    EXPECT_EQ(keys::levelKey(39), "39");
    EXPECT_EQ(keys::carKey(0), "Car0");
    EXPECT_EQ(keys::carKey(18), "Car18");
    // The built name and the named constant must agree, or one car would be saved under two
    // entries.
    EXPECT_EQ(keys::carKey(0), keys::Car0.name);

    // Levels run from 0 to 39 and cars from 0 to 18. The first number past each end gives no name
    // at all.
    for (int level : {-1, 40, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(keys::levelKey(level), std::nullopt) << "level " << level;
    for (int car : {-1, 19, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(keys::carKey(car), std::nullopt) << "car " << car;
}

class TypedAccessTest : public ::testing::Test {
  protected:
    // Has to stay above `prefs`, which is bound to the object it owns: members are initialised in
    // the order they are declared.
    std::unique_ptr<PreferenceStore> store = PreferenceStore::inMemory();
    PreferenceStore& prefs = *store;
};

TEST_F(TypedAccessTest, NeverWrittenKeysReadTheirMissingValue) {
    EXPECT_EQ(get(prefs, keys::TotalCash), 0);
    EXPECT_EQ(get(prefs, keys::SV), 0.0f);
    EXPECT_EQ(get(prefs, keys::DrivingSide), "");
    EXPECT_EQ(get(prefs, keys::ShowChooseGraphic), 0);
    // The settings screens see no choice; the level loader picks the low-detail town.
    EXPECT_EQ(get(prefs, keys::Graphics), 0);
    // The default passed here takes the place of the key's own 0, so the same unwritten key reads
    // differently for different callers.
    EXPECT_EQ(get(prefs, keys::Graphics, keys::kGraphicsLoadDefault), keys::kGraphicsLow);
    // The advertising keys read as the defaults their reads pass.
    EXPECT_EQ(get(prefs, keys::INIT_ADMOB), "true");
    EXPECT_EQ(get(prefs, keys::IS_SMART_BANNER), "true");
    EXPECT_EQ(get(prefs, keys::ClientSide), "false");
    EXPECT_EQ(get(prefs, keys::TrackNetwork), "true");
    EXPECT_EQ(get(prefs, keys::CBLocation), "");
    EXPECT_EQ(get(prefs, keys::CBAutucache), "");
    EXPECT_EQ(get(prefs, keys::TEST_SUITE), "false");
}

TEST_F(TypedAccessTest, WritesLandUnderTheExactNameAndReadBack) {
    set(prefs, keys::TotalCash, 35500);
    set(prefs, keys::SV, 0.75f);
    set(prefs, keys::DrivingSide, std::string("R"));
    set(prefs, keys::FTTTTTTTT, 1);
    set(prefs, keys::Graphics, keys::kGraphicsMedium);
    set(prefs, keys::CBAutucache, "false");

    // Reads by literal name, since a set and a get that shared a misspelt key would still agree
    // with each other.
    EXPECT_EQ(prefs.getInt("TotalCash"), 35500);
    EXPECT_EQ(prefs.getFloat("SV"), 0.75f);
    EXPECT_EQ(prefs.getString("DrivingSide"), "R");
    EXPECT_EQ(prefs.getInt("FTTTTTTTT"), 1);
    EXPECT_EQ(prefs.getString("CBAutucache"), "false");

    EXPECT_EQ(get(prefs, keys::TotalCash), 35500);
    EXPECT_EQ(get(prefs, keys::SV), 0.75f);
    EXPECT_EQ(get(prefs, keys::DrivingSide), "R");
    EXPECT_EQ(get(prefs, keys::CBAutucache), "false");
    // A written value wins over both the plain and the explicit default.
    EXPECT_EQ(get(prefs, keys::Graphics), keys::kGraphicsMedium);
    EXPECT_EQ(get(prefs, keys::Graphics, keys::kGraphicsLoadDefault), keys::kGraphicsMedium);
}

TEST_F(TypedAccessTest, AValueOfAnotherTypeReadsAsMissing) {
    // Each value is stored with a type its key does not have, and none is converted: the text
    // "35000" does not become a number, and the int 1 does not become 1.0f. INIT_ADMOB falls back
    // to "true" even though a 0 is stored there.
    prefs.setString("TotalCash", "35000");
    prefs.setInt("INIT_ADMOB", 0);
    prefs.setInt("SV", 1);

    EXPECT_EQ(get(prefs, keys::TotalCash), 0);
    EXPECT_EQ(get(prefs, keys::INIT_ADMOB), "true");
    EXPECT_EQ(get(prefs, keys::SV), 0.0f);
}

}  // namespace
}  // namespace kerbside
