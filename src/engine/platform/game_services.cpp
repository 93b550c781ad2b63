/*
 * Keeps leaderboard scores, achievement progress and the sign-in state in memory and mirrors them
 * to a JSON file once one is given. A report passes acceptReport, is merged so that the best
 * values stay, and then save writes the whole state again. setStorageFile merges an existing file
 * by the same rules before its first write. The two screens are built from the same maps and share
 * one handle, so opening one closes the other.
 */
#include "engine/platform/game_services.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/game_services_screen.h"
#include "engine/platform/service_files.h"

namespace kerbside {

namespace {

constexpr const char* kFormat = "kerbside-game-services/1";
constexpr std::size_t kMaxIdLength = 200;

// Keeps the list sorted from highest to lowest, equal scores included: 80 put into [90, 70, 70]
// gives [90, 80, 70, 70]. The cut comes after the insertion, so it takes the lowest score, which
// may be the one just added.
void keepBest(std::vector<std::int64_t>& scores, std::int64_t score) {
    scores.insert(std::upper_bound(scores.begin(), scores.end(), score, std::greater<>()), score);
    if (scores.size() > GameServices::kScoresKept) scores.resize(GameServices::kScoresKept);
}

// A missing key reads as an empty object, so callers can loop without a test. The reference points
// into `doc` or to the static value, so `doc` must outlive it.
const nlohmann::json& entries(const nlohmann::json& doc, const char* key) {
    static const nlohmann::json none = nlohmann::json::object();
    return doc.is_object() && doc.contains(key) ? doc[key] : none;
}

// What makes the storage file unusable, or "".
std::string shapeProblem(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat)
        return "\"format\" is not \"" + std::string(kFormat) + "\"";
    if (doc.contains("signedIn") && !doc["signedIn"].is_boolean()) return "\"signedIn\" is not true or false";
    const nlohmann::json& boards = entries(doc, "leaderboards");
    const nlohmann::json& progress = entries(doc, "achievements");
    if (!boards.is_object()) return "\"leaderboards\" is not an object";
    if (!progress.is_object()) return "\"achievements\" is not an object";
    // Every score and percentage is checked before load merges the first one, because load
    // converts them without further tests and has no way to undo half a merge.
    for (const auto& [id, list] : boards.items()) {
        if (!list.is_array()) return "leaderboard \"" + id + "\" is not a list of scores";
        for (const auto& score : list)
            if (!score.is_number_integer() ||
                (score.is_number_unsigned() && score.get<std::uint64_t>() > INT64_MAX))
                return "leaderboard \"" + id + "\" holds a score that is not a 64-bit whole number";
    }
    for (const auto& [id, percent] : progress.items()) {
        if (!percent.is_number() || !std::isfinite(percent.get<double>()))
            return "achievement \"" + id + "\" has a progress that is not a number";
    }
    return {};
}

std::string percentText(double percent) {
    char text[16];
    // Rounded down because %.0f alone would show 99.6 as 100%, as if the achievement were
    // complete.
    std::snprintf(text, sizeof text, "%.0f%%", std::floor(percent));
    return text;
}

}  // namespace

GameServices::GameServices(Runtime& runtime) : runtime_(runtime) {}

void GameServices::signIn() {
    signedIn_ = true;
    save();
}

void GameServices::signOut() {
    signedIn_ = false;
    save();
}

// Both kinds of report pass through here before they change anything. The identifier is tested
// first, so a malformed one is an error even when the player is signed out; being signed out or
// held only drops the report.
bool GameServices::acceptReport(const char* what, const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength) {
        runtime_.log().error(std::string("game services: ") + what + " refused: the identifier \"" +
                             id.substr(0, kMaxIdLength) + "\" is empty or longer than " +
                             std::to_string(kMaxIdLength) + " characters");
        return false;
    }
    if (!isSignedIn()) {
        runtime_.log().warning(std::string("game services: ") + what + " for " + id +
                               " ignored: the player is not signed in");
        return false;
    }
    if (held_) {
        runtime_.log().log(std::string("game services: ") + what + " for " + id +
                           " ignored: reports are held");
        return false;
    }
    return true;
}

void GameServices::reportScore(const std::string& leaderboardId, std::int64_t score) {
    if (!acceptReport("score", leaderboardId)) return;
    keepBest(leaderboards_[leaderboardId], score);
    runtime_.log().log("game services: score " + std::to_string(score) + " reported to " + leaderboardId);
    save();
}

void GameServices::reportProgress(const std::string& achievementId, double percent) {
    // Infinity has to be stopped before the clamp, which would turn it into 100 and unlock the
    // achievement.
    if (!std::isfinite(percent)) {
        runtime_.log().error("game services: progress of " + achievementId + " refused: it is not a number");
        return;
    }
    if (!acceptReport("progress", achievementId)) return;
    double& kept = achievements_[achievementId];
    // Progress never goes down: with 40 kept, a report of 25 leaves 40 and one of 130 gives 100. A
    // new entry starts at 0.
    kept = std::max(kept, std::clamp(percent, 0.0, 100.0));
    runtime_.log().log("game services: progress " + percentText(kept) + " of " + achievementId);
    save();
}

std::vector<std::int64_t> GameServices::scores(const std::string& leaderboardId) const {
    // An unknown board gives an empty list and is not added to the map.
    auto it = leaderboards_.find(leaderboardId);
    return it == leaderboards_.end() ? std::vector<std::int64_t>{} : it->second;
}

double GameServices::progress(const std::string& achievementId) const {
    auto it = achievements_.find(achievementId);
    return it == achievements_.end() ? 0.0 : it->second;
}

bool GameServices::setStorageFile(const std::filesystem::path& file) {
    // Loading comes first: on failure the path is not adopted, which keeps save from writing over
    // a file that was neither read nor moved aside.
    if (!load(file)) return false;
    storageFile_ = file;
    save();
    return true;
}

// Merges the file into what this run already holds, so that a report made before the
// file was given is not lost. A file of the wrong shape is moved aside like a damaged one.
bool GameServices::load(const std::filesystem::path& file) {
    JsonFileRead read = readJsonFile(file);
    if (!read.error.empty()) {
        runtime_.log().error("game services: " + read.error);
        // Set aside: a fresh file starts. Unreadable or still in place: leave it alone.
        return read.movedAside;
    }
    // No error and no document means there is nothing to merge, and the path can still be used.
    if (!read.document) return true;
    const nlohmann::json& doc = *read.document;
    if (std::string problem = shapeProblem(doc); !problem.empty()) {
        bool moved = false;
        runtime_.log().error("game services: " + setAsideUnusable(file, problem, moved));
        return moved;
    }
    const nlohmann::json& boards = entries(doc, "leaderboards");
    const nlohmann::json& progress = entries(doc, "achievements");
    // Signed in on either side wins, so a file that says true signs the player in even after a
    // signOut earlier in this run.
    signedIn_ = signedIn_ || doc.value("signedIn", false);
    for (const auto& [id, list] : boards.items()) {
        // A board whose list is empty adds no entry, since the map is touched only for a score.
        for (const auto& score : list) keepBest(leaderboards_[id], score.get<std::int64_t>());
    }
    for (const auto& [id, percent] : progress.items()) {
        double& kept = achievements_[id];
        kept = std::max(kept, std::clamp(percent.get<double>(), 0.0, 100.0));
    }
    return true;
}

void GameServices::save() {
    // Until setStorageFile succeeds, changes live in memory only.
    if (storageFile_.empty()) return;
    nlohmann::json doc = {{"format", kFormat}, {"signedIn", signedIn_}};
    doc["leaderboards"] = leaderboards_;
    doc["achievements"] = achievements_;
    if (std::string error = writeJsonFile(storageFile_, doc); !error.empty()) {
        runtime_.log().error("game services: " + error + "; the change is kept for this run only");
    }
}

void GameServices::showLeaderboard() {
    Scene* scene = runtime_.activeScene();
    if (!scene) {
        runtime_.log().error("game services: no scene to show the leaderboard over");
        return;
    }
    std::vector<std::string> rows;
    // Signing out hides nothing: the kept scores are still listed below this notice.
    if (!isSignedIn()) rows.push_back("Not signed in");
    for (const auto& [id, scores] : leaderboards_) {
        rows.push_back(entryTitle(id));
        for (std::size_t i = 0; i < scores.size(); ++i)
            rows.push_back("  " + std::to_string(i + 1) + ".  " + std::to_string(scores[i]));
    }
    if (leaderboards_.empty()) rows.push_back("No scores yet");
    open(buildGameServicesScreen(*scene, kScreenName, "Leaderboard", rows));
}

void GameServices::showAchievements() {
    Scene* scene = runtime_.activeScene();
    if (!scene) {
        runtime_.log().error("game services: no scene to show the achievements over");
        return;
    }
    std::vector<std::string> rows;
    if (!isSignedIn()) rows.push_back("Not signed in");
    for (const auto& [id, percent] : achievements_) {
        rows.push_back(entryTitle(id) + "  " +
                       (percent >= 100.0 ? std::string("unlocked") : percentText(percent)));
    }
    if (achievements_.empty()) rows.push_back("No achievements yet");
    open(buildGameServicesScreen(*scene, kScreenName, "Achievements", rows));
}

void GameServices::open(SceneObject& screen) {
    // The new screen is already built at this point. The old one must be closed while screen_
    // still refers to it; with the two steps swapped, the new screen would be destroyed and the
    // old one left standing.
    closeScreen();
    screen_ = screen.handle();
}

void GameServices::closeScreen() {
    if (SceneObject* open = screen_.get()) runtime_.destroy(*open);
    // Cleared so that a later call finds no screen to destroy.
    screen_ = {};
}

}  // namespace kerbside
