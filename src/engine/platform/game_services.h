#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace kerbside {

class Runtime;
class SceneObject;

// The game-services platform, kept locally: whether the player is signed in, the best
// scores of each leaderboard and the progress of each achievement. A runtime service:
// runtime.service<GameServices>().
//
// Reports are accepted only while signed in, as the platforms do; the game tests the
// sign-in (and the running platform) itself before it reports. The state stays in memory
// until a storage file is given (setStorageFile), after which every change is written
// before the call returns; a damaged file is moved aside, never lost.
//
// The leaderboard and achievements screens are UI objects built in the active scene (a
// canvas with a title, one row per entry and a close button), so headless runs and tests
// can open, read and close them. Main thread only.
class GameServices {
  public:
    static constexpr std::size_t kScoresKept = 10;
    static constexpr const char* kScreenName = "GameServicesScreen";
    // The storage file's name in the player's data directory.
    static constexpr const char* kStorageFileName = "game-services.json";

    explicit GameServices(Runtime& runtime);
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // The saved sign-in, unless pretended for this run (--signed-in, tests, scenarios).
    bool isSignedIn() const { return pretended_.value_or(signedIn_); }
    void pretendSignedIn(bool signedIn) { pretended_ = signedIn; }
    // The player's own sign-in and sign-out, kept in the storage file.
    void signIn();
    void signOut();

    // While held (a demonstration drive), reports are refused with a log line and nothing
    // is kept or written.
    void holdReports(bool held) { held_ = held; }
    bool reportsHeld() const { return held_; }

    // Keeps `score` on the leaderboard if it is among the best kScoresKept.
    void reportScore(const std::string& leaderboardId, std::int64_t score);
    // Progress in percent, 0 to 100; an achievement never loses progress, 100 unlocks it.
    void reportProgress(const std::string& achievementId, double percent);

    // The scores kept for a leaderboard, best first; empty when it has none.
    std::vector<std::int64_t> scores(const std::string& leaderboardId) const;
    // 0 for an achievement never reported.
    double progress(const std::string& achievementId) const;
    bool unlocked(const std::string& achievementId) const { return progress(achievementId) >= 100.0; }
    const std::map<std::string, std::vector<std::int64_t>>& leaderboards() const { return leaderboards_; }
    const std::map<std::string, double>& achievements() const { return achievements_; }

    // Loads the file when it exists and keeps every later change in it. False, with an
    // error naming the file, when it cannot be used; the state in memory then stays.
    bool setStorageFile(const std::filesystem::path& file);

    // Opens the screen over the active scene, replacing one already open.
    void showLeaderboard();
    void showAchievements();
    // The open screen's root object, or null.
    SceneObject* openScreen() const { return screen_.get(); }
    void closeScreen();

  private:
    bool acceptReport(const char* what, const std::string& id);
    bool load(const std::filesystem::path& file);
    void save();
    void open(SceneObject& screen);

    Runtime& runtime_;
    bool signedIn_ = false;
    std::optional<bool> pretended_;
    bool held_ = false;
    std::map<std::string, std::vector<std::int64_t>> leaderboards_;
    std::map<std::string, double> achievements_;
    std::filesystem::path storageFile_;
    Handle<SceneObject> screen_;
};

}  // namespace kerbside
