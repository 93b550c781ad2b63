#pragma once
// DriveJournal: what the examiner writes down while a lesson is driven. The controller
// and the car's road-rule detector report into it (one call per verdict, instruction
// and ending) and it only keeps notes: it never changes what the rules decide, what they
// log or what they save. The examiner's sheet (src/sheet) is made from these notes.
//
// Evidence is gathered where it is known: the detector names the zone whose event led
// to a call (`Cause`) and how long the car stood in each zone it is inside; the verdict
// itself adds the car's speed, the limit in force and, where it matters, the light's
// colour and the distance to the nearest walker. The car's track (a point every quarter
// of a second) is kept for the map of the drive.
//
// One journal per runtime (`runtime.service<DriveJournal>()`); a scene load starts a new
// drive.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace kerbside {

class MyGameManager;
class Runtime;
class SceneObject;
struct VerdictRow;

// One fact behind a verdict: a number with its unit ("speed" 72 "km/h") or a word
// ("light" "red").
struct Evidence {
    std::string name;
    std::optional<double> value;
    std::string unit;
    std::string text;
    friend bool operator==(const Evidence&, const Evidence&) = default;
};

struct JournalEntry {
    enum class Kind { Verdict, Instruction };
    Kind kind = Kind::Verdict;
    double time = 0;         // game clock, seconds
    Vec3 position{0, 0, 0};  // the player's car
    std::int32_t rule = 0;   // tenths (21 is rule 2.1); for an instruction, its panel
    std::string name;        // the verdict's or the instruction's name
    std::string zone;        // the zone (or the body hit) that led to it; empty if none
    std::int32_t cashBefore = 0;
    std::int32_t cashAfter = 0;
    bool buzzer = false;
    std::string counts;  // "mistake", "damage" or ""
    std::vector<Evidence> evidence;
    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

struct TrackPoint {
    double time = 0;
    Vec3 position{0, 0, 0};
    float kmh = 0;
    friend bool operator==(const TrackPoint&, const TrackPoint&) = default;
};

struct DriveEnding {
    enum class Kind { None, Completed, Failed };
    Kind kind = Kind::None;
    double time = 0;
    std::int32_t payoutCash = 0;
    std::int32_t payoutGold = 0;
    std::int32_t totalCash = 0;  // the totals as saved
    std::int32_t totalGold = 0;
};

class DriveJournal {
  public:
    explicit DriveJournal(Runtime& runtime) : runtime_(runtime) {}

    // The zone (or body) whose event the detector is handling, for the verdicts it
    // leads to; the previous cause comes back when the scope ends.
    class Cause {
      public:
        // `what`: the zone's path or the body's name; `tag`: the zone's tag.
        Cause(DriveJournal& journal, std::string what, std::string tag = {});
        ~Cause();
        Cause(const Cause&) = delete;
        Cause& operator=(const Cause&) = delete;

      private:
        DriveJournal& journal_;
        std::pair<std::string, std::string> previous_;
    };

    // ---- from the detector ----
    void zoneEntered(const MyGameManager& manager, const SceneObject& zone);
    // Once per physics step inside a zone, with the car's speed in whole km/h.
    void zoneStay(const MyGameManager& manager, const SceneObject& zone, std::int32_t kmh);
    void zoneLeft(const MyGameManager& manager, const SceneObject& zone);
    // Every frame: the car's place and speed (kept every quarter of a second).
    void carAt(const MyGameManager& manager, const Vec3& position, float kmh);

    // ---- from the controller ----
    void verdict(const MyGameManager& manager, const VerdictRow& row, std::int32_t cashBefore);
    void instruction(const MyGameManager& manager, std::string name, std::int32_t panel, float seconds);
    void completed(const MyGameManager& manager, std::int32_t payoutCash, std::int32_t payoutGold);
    void failed(const MyGameManager& manager);

    const std::vector<JournalEntry>& entries() const { return entries_; }
    const std::vector<TrackPoint>& track() const { return track_; }
    const DriveEnding& ending() const { return ending_; }
    // The controller of the drive followed last; null once its scene is gone.
    const MyGameManager* manager() const;
    std::int32_t level() const { return level_; }
    int sceneIndex() const { return sceneIndex_; }

  private:
    struct ZoneVisit {
        double entered = 0;
        double stood = 0;  // seconds at 0 km/h
        std::int32_t slowest = 0;
    };
    void follow(const MyGameManager& manager);
    JournalEntry& add(const MyGameManager& manager, JournalEntry::Kind kind);
    void addZoneEvidence(JournalEntry& entry);
    void addWalkerEvidence(JournalEntry& entry);

    Runtime& runtime_;
    std::vector<JournalEntry> entries_;
    std::vector<TrackPoint> track_;
    DriveEnding ending_;
    std::pair<std::string, std::string> cause_;  // what, tag
    std::map<std::string, ZoneVisit> visits_;    // by zone name, while the car is inside
    std::map<std::string, ZoneVisit> lastVisit_;
    std::int32_t level_ = -1;
    int sceneIndex_ = -1;
    Handle<MyGameManager> manager_;  // the drive's controller: another one is a new drive
};

}  // namespace kerbside
