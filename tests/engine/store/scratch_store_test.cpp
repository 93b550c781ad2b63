// The scratch layer over a store: what a demonstration drive saves is seen by its own
// reads and never reaches the store below, on disk or in memory.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "temp_store_dir.h"

namespace kerbside {
namespace {

TEST(ScratchStoreTest, ReadsTheStoreBelowAndKeepsItsOwnSetsToItself) {
    auto under = PreferenceStore::inMemory();
    under->setInt("TotalCash", 1200);
    under->setString("Name", "Ada");
    under->setFloat("Sensitivity", 0.5f);
    auto scratch = scratchLayerOver(*under);

    // Below's values, of their own types.
    EXPECT_EQ(scratch->getInt("TotalCash"), 1200);
    EXPECT_EQ(scratch->getString("Name"), "Ada");
    EXPECT_EQ(scratch->getFloat("Sensitivity"), 0.5f);
    EXPECT_EQ(scratch->getInt("Name", -1), -1);

    // Its own sets: a changed value, a new key, a changed type.
    scratch->setInt("TotalCash", 6200);
    scratch->setInt("0", 1);
    scratch->setInt("Name", 7);
    EXPECT_EQ(scratch->getInt("TotalCash"), 6200);
    EXPECT_EQ(scratch->getInt("0"), 1);
    EXPECT_EQ(scratch->getInt("Name"), 7);
    EXPECT_EQ(scratch->getString("Name", "gone"), "gone");

    // None of them below.
    EXPECT_EQ(under->getInt("TotalCash"), 1200);
    EXPECT_FALSE(under->find("0"));
    EXPECT_EQ(under->getString("Name"), "Ada");

    // Thrown away, it leaves the store as it was.
    scratch.reset();
    EXPECT_EQ(under->getInt("TotalCash"), 1200);
    EXPECT_FALSE(under->find("0"));
}

TEST(ScratchStoreTest, NothingReachesTheFileBelowAndTheFileReopensAsItWas) {
    TempStoreDir dir;
    Log log;
    auto under = PreferenceStore::openFile(dir.path(), log);
    under->setInt("TotalCash", 45000);
    under->setInt("TotalGold", 20);
    {
        auto scratch = scratchLayerOver(*under);
        for (int i = 0; i < 50; ++i) scratch->setInt("TotalCash", 45000 + i);
        scratch->setInt("3", 1);
        scratch->setString("PlayerName", "demo");
        scratch->endFrame();  // the file below finishes what it took, and takes nothing new
        EXPECT_EQ(scratch->getInt("TotalCash"), 45049);
    }
    EXPECT_EQ(under->getInt("TotalCash"), 45000);

    under.reset();
    auto reopened = PreferenceStore::openFile(dir.path(), log);
    EXPECT_EQ(reopened->getInt("TotalCash"), 45000);
    EXPECT_EQ(reopened->getInt("TotalGold"), 20);
    EXPECT_FALSE(reopened->find("3"));
    EXPECT_FALSE(reopened->find("PlayerName"));
}

}  // namespace
}  // namespace kerbside
