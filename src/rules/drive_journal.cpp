/*
 * Keeps the notes of one drive: verdicts and instructions with their evidence, a sampled track of
 * the car, and how the drive ended. The public notes pass through follow first, which drops the
 * old ones when the controller changes. Zone calls build up visits, and a verdict reads them back
 * through the current cause, a text and a tag set for the life of a Cause object. The zone must
 * therefore be reported, and its cause be open, before the verdict is noted.
 */
#include "rules/drive_journal.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/vehicle/vehicle_controller.h"
#include "level/my_game_manager.h"
#include "level/verdict_table.h"
#include "rules/driving_rules.h"
#include "world/pedestrians.h"

namespace kerbside {

namespace {

constexpr double kTrackEvery = 0.25;  // seconds of game time between points of the track
constexpr float kWalkerNear = 40;     // walkers further away are not worth a note

// With no default case, a compiler that warns about unhandled enumerators can point out a new
// Verdict without a text. A number outside the enum, such as 82, gets the neutral word at the end.
const char* verdictName(std::int32_t number) {
    switch (static_cast<Verdict>(number)) {
        case Verdict::DoubleLine:
            return "crossed the double line";
        case Verdict::StopFine:
            return "did not stop at the stop line";
        case Verdict::StopCorrect:
            return "stopped at the stop line";
        case Verdict::SeatBeltOn:
            return "fastened the seat belt";
        case Verdict::SeatBeltOff:
            return "unfastened the seat belt";
        case Verdict::GreenLight:
            return "passed the light correctly";
        case Verdict::RedLight:
            return "ran the red light";
        case Verdict::Accident:
            return "accident";
        case Verdict::YieldCorrect:
            return "yielded";
        case Verdict::YieldFine:
            return "did not yield";
        case Verdict::Enter:
            return "entered where entry is allowed";
        case Verdict::DoNotEnter:
            return "entered a no-entry road";
        case Verdict::UTurn:
            return "U-turn where allowed";
        case Verdict::UTurnFine:
            return "forbidden U-turn";
        case Verdict::RightTurn:
            return "right turn where allowed";
        case Verdict::RightTurnFine:
            return "forbidden right turn";
        case Verdict::RoadSignFollowed:
            return "followed the road sign";
        case Verdict::RoadSignNotFollowed:
            return "did not follow the road sign";
        case Verdict::OverSpeeding:
            return "over the speed limit";
        case Verdict::IndicatorUsed:
            return "signalled before the turn";
    }
    return "verdict";
}

const char* countsName(Counts counts) {
    switch (counts) {
        case Counts::Mistake:
            return "mistake";
        case Counts::Damage:
            return "damage";
        case Counts::Nothing:
            break;
    }
    return "";
}

Evidence number(std::string name, double value, std::string unit) {
    return {std::move(name), value, std::move(unit), {}};
}

// nullopt, not 0, marks evidence without a number, since 0 is a real reading, such as the speed of
// a standing car.
Evidence word(std::string name, std::string text) {
    return {std::move(name), std::nullopt, {}, std::move(text)};
}

// The light zones are named by their colour's tag.
const char* lightColour(const std::string& tag) {
    if (tag == "Red") return "red";
    if (tag == "Yellow") return "yellow";
    if (tag == "Green") return "green";
    return nullptr;
}

std::string zoneKey(const SceneObject& zone) {
    return zone.path();
}

}  // namespace

// The exchange sets the new cause and keeps the old one for the destructor, so causes can nest.
// The journal has to outlive this object, which writes to it when destroyed.
DriveJournal::Cause::Cause(DriveJournal& journal, std::string what, std::string tag)
    : journal_(journal), previous_(std::exchange(journal.cause_, {std::move(what), std::move(tag)})) {}

DriveJournal::Cause::~Cause() {
    journal_.cause_ = std::move(previous_);
}

const MyGameManager* DriveJournal::manager() const {
    return manager_.get();
}

// A controller the journal has not seen is a new drive: the notes of the last one go.
void DriveJournal::follow(const MyGameManager& manager) {
    if (manager_.get() == &manager) return;
    manager_ = handleOf(manager);
    // cause_ is not cleared here, so a Cause opened before the first call of a new drive still
    // names the zone for its verdict.
    entries_.clear();
    track_.clear();
    ending_ = {};
    visits_.clear();
    lastVisit_.clear();
    level_ = manager.LevelValue;
    sceneIndex_ = runtime_.scenes().activeBuildIndex();
}

void DriveJournal::zoneEntered(const MyGameManager& manager, const SceneObject& zone) {
    follow(manager);
    // The largest int stands for "no speed seen yet"; the first stay brings it down. Entering the
    // same zone again starts its visit afresh.
    visits_[zoneKey(zone)] = {runtime_.time().time(), 0, std::numeric_limits<std::int32_t>::max()};
}

void DriveJournal::zoneStay(const MyGameManager& manager, const SceneObject& zone, std::int32_t kmh) {
    follow(manager);
    // A stay without a noted entry opens the visit itself, so the time in the zone counts from
    // that first stay.
    auto [visit, added] = visits_.try_emplace(zoneKey(zone));
    if (added) visit->second = {runtime_.time().time(), 0, kmh};
    // Each call adds one physics step, so 50 standing calls at a step of 0.02 s make 1 s.
    if (kmh <= 0) visit->second.stood += runtime_.time().fixedDeltaTime();
    visit->second.slowest = std::min(visit->second.slowest, kmh);
}

void DriveJournal::zoneLeft(const MyGameManager& manager, const SceneObject& zone) {
    follow(manager);
    const auto visit = visits_.find(zoneKey(zone));
    if (visit == visits_.end()) return;
    // Kept until the exit's verdict has been noted (the detector leaves, then calls).
    lastVisit_[visit->first] = visit->second;
    visits_.erase(visit);
}

void DriveJournal::carAt(const MyGameManager& manager, const Vec3& position, float kmh) {
    follow(manager);
    const double now = runtime_.time().time();
    // The first point of a drive is kept at once. After a point at 10 s, a call at 10.2 s is
    // dropped and one at 10.25 s is kept.
    if (!track_.empty() && now - track_.back().time < kTrackEvery) return;
    track_.push_back({now, position, std::isfinite(kmh) ? kmh : 0.0f});
}

JournalEntry& DriveJournal::add(const MyGameManager& manager, JournalEntry::Kind kind) {
    follow(manager);
    JournalEntry& entry = entries_.emplace_back();
    entry.kind = kind;
    entry.time = runtime_.time().time();
    if (const SceneObject* car = manager.PlayerCar.get()) entry.position = car->transform().position();
    entry.zone = cause_.first;
    // Equal amounts suit an instruction, which changes no cash; a verdict overwrites cashBefore
    // afterwards.
    entry.cashBefore = entry.cashAfter = manager.CurrentCash;
    return entry;
}

// giveVerdict calls this after the cash has changed, so CurrentCash is already the result: a loss
// of 20 from a score of 15 is noted as 15 before and 0 after.
void DriveJournal::verdict(const MyGameManager& manager, const VerdictRow& row, std::int32_t cashBefore) {
    JournalEntry& entry = add(manager, JournalEntry::Kind::Verdict);
    entry.rule = row.number;
    entry.name = verdictName(row.number);
    entry.cashBefore = cashBefore;
    entry.buzzer = row.buzzer;
    entry.counts = countsName(row.counts);

    const SceneObject* car = manager.PlayerCar.get();
    // Speed and limit are noted only for a car with DrivingRules; a speed override there replaces
    // the controller's reading.
    const DrivingRules* rules = car ? car->getComponent<DrivingRules>() : nullptr;
    if (rules && !rules->speedOverride) {
        if (const VehicleController* controller = manager.PlayerCarScript.get())
            entry.evidence.push_back(number("speed", std::floor(controller->speed()), "km/h"));
    } else if (rules) {
        entry.evidence.push_back(number("speed", std::floor(*rules->speedOverride), "km/h"));
    }
    if (rules && rules->targetSpeed < 1000)
        entry.evidence.push_back(number("limit", rules->targetSpeed, "km/h"));
    if (row.number == static_cast<std::int32_t>(Verdict::IndicatorUsed))
        entry.evidence.push_back(word("indicator", manager.IndicatorSide == 1 ? "left" : "right"));
    addZoneEvidence(entry);
    if (row.number == static_cast<std::int32_t>(Verdict::RoadSignNotFollowed) ||
        row.number == static_cast<std::int32_t>(Verdict::Accident))
        addWalkerEvidence(entry);
}

// How long the car was in the zone that led to the verdict and how long it stood there;
// for a light zone, the light's colour.
void DriveJournal::addZoneEvidence(JournalEntry& entry) {
    if (entry.zone.empty()) return;
    if (const char* colour = lightColour(cause_.second)) entry.evidence.push_back(word("light", colour));
    // An open visit comes first; the last finished one serves a verdict given on exit, when
    // zoneLeft has already moved the visit. Both maps are keyed by the zone's path, so the cause's
    // text must be that path.
    const auto inside = visits_.find(entry.zone);
    const ZoneVisit* visit = inside != visits_.end() ? &inside->second : nullptr;
    if (!visit) {
        const auto left = lastVisit_.find(entry.zone);
        if (left != lastVisit_.end()) visit = &left->second;
    }
    if (!visit) return;
    // Runs up to the verdict, not to the exit: entered at 12 s, with the verdict at 15.5 s, gives
    // 3.5 s.
    entry.evidence.push_back(number("in zone", entry.time - visit->entered, "s"));
    entry.evidence.push_back(number("stood", visit->stood, "s"));
    if (visit->slowest != std::numeric_limits<std::int32_t>::max())
        entry.evidence.push_back(number("slowest", visit->slowest, "km/h"));
}

void DriveJournal::addWalkerEvidence(JournalEntry& entry) {
    const Scene* scene = runtime_.scenes().active();
    if (!scene) return;
    // Starting from the limit lets one comparison find the nearest walker and drop the far ones; a
    // walker at exactly 40 is not noted.
    float nearest = kWalkerNear;
    bool found = false;
    for (const Pedestrians* walker : scene->findObjectsOfType<Pedestrians>()) {
        const float d = glm::distance(walker->gameObject().transform().position(), entry.position);
        if (d < nearest) {
            nearest = d;
            found = true;
        }
    }
    // Rounds to tenths: 7.26 becomes 72.6, then 73, then 7.3.
    if (found) entry.evidence.push_back(number("nearest walker", std::round(nearest * 10) / 10, "m"));
}

void DriveJournal::instruction(const MyGameManager& manager, std::string name, std::int32_t panel,
                               float seconds) {
    JournalEntry& entry = add(manager, JournalEntry::Kind::Instruction);
    // For an instruction the rule field holds the panel's number, not tenths of a rule number, so
    // readers must look at the kind first.
    entry.rule = panel;
    entry.name = std::move(name);
    entry.evidence.push_back(number("shown", seconds, "s"));
}

void DriveJournal::completed(const MyGameManager& manager, std::int32_t payoutCash, std::int32_t payoutGold) {
    // Has to run before the ending is set, because for a new controller it clears the ending. A
    // later completed or failed replaces this one.
    follow(manager);
    ending_ = {DriveEnding::Kind::Completed,
               runtime_.time().time(),
               payoutCash,
               payoutGold,
               manager.TotalCash,
               manager.TotalGold};
}

void DriveJournal::failed(const MyGameManager& manager) {
    follow(manager);
    ending_ = {DriveEnding::Kind::Failed, runtime_.time().time(), 0, 0, manager.TotalCash, manager.TotalGold};
}

}  // namespace kerbside
