// --fresh removes the store and its companions, and nothing else a player may need.

#include "app/fresh_store.h"

#include "engine/store/temp_store_dir.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

// Of the seven files written, the database and its -wal, -shm and -journal companions must go. The
// two .damaged- files begin with the same names, so matching by prefix would wrongly remove them.
TEST(FreshStoreTest, RemovesOnlyTheStoreFiles) {
    TempStoreDir dir;
    for (const char* name :
         {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm", "prefs.sqlite3-journal",
          "prefs.sqlite3.damaged-20240501-120000", "prefs.sqlite3-wal.damaged-20240501-120000", "notes.txt"})
        writeBytes(dir.path() / name, "x");
    // An empty string means success; otherwise the result is a message, as the folder test below
    // shows.
    EXPECT_EQ(removeStoreFiles(dir.path()), "");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    // The order in which a directory is listed is unspecified, so the names are compared without
    // order.
    EXPECT_THAT(left,
                ::testing::UnorderedElementsAre("prefs.sqlite3.damaged-20240501-120000",
                                                "prefs.sqlite3-wal.damaged-20240501-120000", "notes.txt"));
}

TEST(FreshStoreTest, ALinkGoesButNotWhatItPointsAt) {
    TempStoreDir dir;
    writeBytes(dir.path() / "elsewhere.sqlite3", "kept");
    std::filesystem::create_symlink(dir.path() / "elsewhere.sqlite3", dir.path() / "prefs.sqlite3");
    EXPECT_EQ(removeStoreFiles(dir.path()), "");
    // symlink_status looks at the link itself. A plain exists() follows it, and would also say
    // false for a link left dangling after its target was deleted.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.path() / "prefs.sqlite3")));
    EXPECT_EQ(readBytes(dir.path() / "elsewhere.sqlite3"), "kept");
}

// A folder is not removed, even an empty one, and the returned message names it.
TEST(FreshStoreTest, AFolderInTheStoresPlaceIsLeftAndReported) {
    TempStoreDir dir;
    std::filesystem::create_directory(dir.path() / "prefs.sqlite3");
    EXPECT_THAT(removeStoreFiles(dir.path()), ::testing::HasSubstr("prefs.sqlite3 is a folder"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "prefs.sqlite3"));
}

// Nothing to remove counts as success, so a first run with --fresh does not fail here.
TEST(FreshStoreTest, AMissingFolderHasNothingToRemove) {
    EXPECT_EQ(removeStoreFiles("/nonexistent/kerbside-data"), "");
}

}  // namespace
}  // namespace kerbside::testing
