/*
 * Turns trigger, collision and per-frame events on the car into calls on the controller found at
 * awake. A zone event is first told to the journal, then run through its rule table in order; the
 * rows call the controller, change the limit or count parking corners. The frame update reads the
 * limit and the corner count that the zones left behind to judge speeding and angle parking.
 * One-shot flags keep a lasting condition from being reported on every frame or step: each is
 * tested before its call and cleared after it.
 */
#include "rules/driving_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/vehicle/vehicle_controller.h"
#include "level/my_game_manager.h"
#include "rules/drive_journal.h"
#include "rules/driving_rule_tables.h"

namespace kerbside {

namespace {

constexpr double kCrashArmDelay = 3;    // after the scene starts
constexpr double kCrashRearmDelay = 2;  // after a counted accident
constexpr std::int32_t kSpeedMargin = 10;
constexpr float kCornersOfABay = 4;
constexpr float kSignSpeed = 5;    // fraction of the way per second
constexpr int kLowDetailTown = 2;  // only that build moves the parking sign
constexpr const char* kBracker = "Bracker";
constexpr const char* kAngleParkingPlane = "AngleParking/Plane";

// Whole km/h, rounded down, held within what an int can hold; nothing for a broken reading.
std::optional<std::int32_t> wholeKmh(float kmh) {
    // NaN and infinity are turned away first, as converting them to an integer is undefined; the
    // clamp then keeps huge values inside 32 bits. 20.9 gives 20, and -0.5 gives -1.
    if (!std::isfinite(kmh)) return std::nullopt;
    return static_cast<std::int32_t>(std::clamp(std::floor(kmh), -1e9f, 1e9f));
}

// Compares the whole text, case included, so the tag "100" does not fit the row for "1".
bool matches(ZoneMatch match, std::string_view literal, const std::string& name, const std::string& tag) {
    return (match == ZoneMatch::Name ? name : tag) == literal;
}

}  // namespace

// The timers in start and onCollisionEnter find the method by this text, so the strings must stay
// the same in all three places.
void DrivingRules::reflect(TypeBuilder<DrivingRules>& t) {
    t.op("TrueCrashBool", &DrivingRules::TrueCrashBool);
}

// The car's own scene is asked first, so its controller wins over one in another loaded scene.
// When neither search finds one, GMObj stays empty and manager() reports it at first need.
void DrivingRules::awake() {
    const Scene* scene = gameObject().scene();
    MyGameManager* found = scene ? scene->findObjectOfType<MyGameManager>(true) : nullptr;
    if (!found) found = runtime().scenes().findObjectOfType<MyGameManager>(true);
    if (found) GMObj = handleOf(*found);
}

void DrivingRules::start() {
    invoke("TrueCrashBool", kCrashArmDelay);
}

void DrivingRules::TrueCrashBool() {
    CrashBool = true;
}

MyGameManager* DrivingRules::manager() {
    MyGameManager* m = GMObj.get();
    if (!m && !reportedNoManager_) {
        reportedNoManager_ = true;
        runtime().log().error("DrivingRules (" + gameObject().path() +
                              "): the scene has no MyGameManager; no road rule is judged");
    }
    return m;
}

std::optional<std::int32_t> DrivingRules::carSpeed() {
    if (speedOverride) return wholeKmh(*speedOverride);
    const auto* car = gameObject().getComponent<VehicleController>();
    if (!car) {
        if (!reportedNoCar_) {
            reportedNoCar_ = true;
            runtime().log().error(
                "DrivingRules (" + gameObject().path() +
                "): the car has no VehicleController; the rules that need its speed are skipped");
        }
        return std::nullopt;
    }
    return wholeKmh(car->speed());
}

// The journal hears only about the player's car, and never makes the rules log.
DriveJournal* DrivingRules::journal(const MyGameManager*& m) {
    // Reads the handle directly, because manager() would log when it is empty. `m` is set even
    // when null is returned, so callers use it only with a journal in hand.
    m = GMObj.get();
    if (!m || m->PlayerCar.get() != &gameObject()) return nullptr;
    return &runtime().service<DriveJournal>();
}

// The journal hears of the zone event, and of the verdicts the event leads to while
// `cause` lives.
void DrivingRules::noteZone(std::optional<DriveJournal::Cause>& cause, const SceneObject& zone,
                            ZoneEvent event) {
    const MyGameManager* m = nullptr;
    DriveJournal* j = journal(m);
    if (!j) return;
    switch (event) {
        case ZoneEvent::Enter:
            j->zoneEntered(*m, zone);
            break;
        case ZoneEvent::Stay:
            if (const std::optional<std::int32_t> kmh = quietSpeed()) j->zoneStay(*m, zone, *kmh);
            break;
        case ZoneEvent::Exit:
            j->zoneLeft(*m, zone);
            break;
    }
    // Built inside the caller's optional, as a Cause cannot be copied; it lives until the trigger
    // handler returns and so covers the calls of all matching rows.
    cause.emplace(*j, zone.path(), zone.tag());
}

std::optional<std::int32_t> DrivingRules::quietSpeed() const {
    if (speedOverride) return wholeKmh(*speedOverride);
    const auto* car = gameObject().getComponent<VehicleController>();
    return car ? wholeKmh(car->speed()) : std::nullopt;
}

// ---- every frame ---------------------------------------------------------------------

void DrivingRules::update() {
    const MyGameManager* m = nullptr;
    // A missing speed is passed as 0, so the journal still gets the car's position.
    if (DriveJournal* j = journal(m))
        j->carAt(*m, gameObject().transform().position(), static_cast<float>(quietSpeed().value_or(0)));
    checkSpeedLimit();
    moveParkingSign();
    checkAngleParking();
}

// Fires once per excursion above the limit plus 10 km/h, and is armed again only when
// the car is back down at the limit itself.
void DrivingRules::checkSpeedLimit() {
    const std::optional<std::int32_t> s = carSpeed();
    if (!s) return;
    const std::int64_t speed = *s;
    // With a limit of 50, 60 passes and 61 fires; slowing to 55 and returning to 61 stays silent,
    // since only 50 or less arms it again. The sum is 64-bit so that a large limit cannot
    // overflow.
    if (speed > std::int64_t{targetSpeed} + kSpeedMargin && overSpeedingBool) {
        if (MyGameManager* m = manager()) m->OverSpeedFunction();
        overSpeedingBool = false;
    }
    if (speed <= targetSpeed) overSpeedingBool = true;
}

void DrivingRules::moveParkingSign() {
    parkingSignStatus = parkingStatus * 0.25f;
    if (runtime().scenes().activeBuildIndex() != kLowDetailTown) return;
    MyGameManager* m = manager();
    if (!m) return;
    Image* sign = m->ParkingSign.get();
    if (!sign) return;
    // The fill covers a share of the remaining gap: at 0.02 s a frame the share is 0.1, so with
    // three corners (target 0.75) a fill of 0 moves to 0.075. The cap of 1 makes a frame of 0.2 s
    // or longer land on the target instead of passing it.
    const float fraction = std::min(1.0f, kSignSpeed * static_cast<float>(runtime().time().deltaTime()));
    const float fill = sign->fillAmount();
    sign->setFillAmount(fill + (parkingSignStatus - fill) * fraction);
}

void DrivingRules::checkAngleParking() {
    // The count moves in whole ones, which a float holds exactly, so testing it for equality with
    // 4 works.
    if (parkingStatus != kCornersOfABay || !MissionCompleteBool) return;
    const std::optional<std::int32_t> s = carSpeed();
    if (!s || *s > 0) return;
    if (MyGameManager* m = manager()) m->CompleteWindow();
    MissionCompleteBool = false;
}

// ---- collisions ----------------------------------------------------------------------

void DrivingRules::onCollisionEnter(const Collision& collision) {
    const SceneObject* other = collision.bodyObject.get();
    if (!other) other = collision.object.get();
    // Tested before the flag, so touching such a body neither counts as an accident nor starts the
    // two-second pause.
    if (other && other->compareTag(kBracker)) return;
    if (!CrashBool) return;
    const MyGameManager* watched = nullptr;
    DriveJournal* j = journal(watched);
    std::optional<DriveJournal::Cause> cause;
    // Must outlive the Accident() call, so that a verdict reported during it is tied to the body
    // hit.
    if (j && other) cause.emplace(*j, other->path());
    if (MyGameManager* m = manager()) m->Accident();
    CrashBool = false;
    invoke("TrueCrashBool", kCrashRearmDelay);
}

// ---- zones ---------------------------------------------------------------------------

void DrivingRules::speedZoneEntered(std::int32_t limit) {
    // The armed flag is left alone: a car doing 65 under a limit of 80 is armed, and entering a 50
    // zone fires at the next update, as 65 is over 60.
    targetSpeed = limit;
}

void DrivingRules::parkingCornerEntered() {
    parkingStatus += 1;
    if (MyGameManager* m = manager()) m->setShown(m->ParkingSignBack, true);
    // OneTime is cleared only when the plane was found, so a failed lookup is tried again at the
    // next corner.
    if (OneTime) detachAngleParkingPlane();
}

// The bay's plane stays where it lies when the car moves on: it leaves its parent and
// becomes an object of the scene's top level, keeping its world pose.
void DrivingRules::detachAngleParkingPlane() {
    Scene* scene = runtime().scenes().active();
    SceneObject* plane = scene ? scene->findPath(kAngleParkingPlane) : nullptr;
    if (!plane) return;
    plane->transform().setParent(nullptr, true);
    OneTime = false;
}

void DrivingRules::onTriggerEnter(Collider& zone) {
    SceneObject& object = zone.gameObject();
    // Copies: a row's call may switch the zone off, and the rows after it still apply.
    const std::string name = object.name();
    const std::string tag = object.tag();
    std::optional<DriveJournal::Cause> cause;
    noteZone(cause, object, ZoneEvent::Enter);
    for (const EnterRow& row : enterRows()) {
        if (!matches(row.match, row.literal, name, tag)) continue;
        switch (row.step) {
            case EnterStep::None:
                if (MyGameManager* m = manager()) (m->*row.operation)();
                break;
            case EnterStep::SpeedLimit: {
                std::int32_t limit = 0;
                std::from_chars(row.literal.data(), row.literal.data() + row.literal.size(), limit);
                speedZoneEntered(limit);
                break;
            }
            case EnterStep::ParkingCorner:
                parkingCornerEntered();
                break;
        }
        if (row.switchOff) object.setActive(false);
    }
}

void DrivingRules::onTriggerStay(Collider& zone) {
    SceneObject& object = zone.gameObject();
    const std::string name = object.name();
    const std::string tag = object.tag();
    std::optional<DriveJournal::Cause> cause;
    noteZone(cause, object, ZoneEvent::Stay);
    for (const StayRow& row : stayRows()) {
        if (!matches(row.match, row.literal, name, tag)) continue;
        if (!row.exceptName.empty() && name == row.exceptName) continue;
        if (row.once && !(this->*row.once)) continue;
        // Read after the match and flag tests, so a car without a VehicleController is logged only
        // when a row really needs its speed.
        const std::optional<std::int32_t> s = carSpeed();
        if (!s || *s > row.maxSpeed) continue;
        MyGameManager* m = manager();
        if (row.operation) {
            if (m) (m->*row.operation)();
        } else {
            // Stopped where entry is not allowed: the panel says so, once.
            object.setActive(false);
            if (m) m->InstructionParkingFunctionDonotEnter(name);
        }
        // Later steps in the zone now stay quiet until an exit row sets the flag again; the
        // parking flag has no such row.
        if (row.once) this->*row.once = false;
    }
}

void DrivingRules::onTriggerExit(Collider& zone) {
    const SceneObject& object = zone.gameObject();
    const std::string name = object.name();
    const std::string tag = object.tag();
    std::optional<DriveJournal::Cause> cause;
    noteZone(cause, object, ZoneEvent::Exit);
    for (const ExitRow& row : exitRows()) {
        if (!matches(row.match, row.literal, name, tag)) continue;
        if (row.operation) {
            if (MyGameManager* m = manager()) (m->*row.operation)();
        }
        if (row.rearm) this->*row.rearm = true;
        parkingStatus += row.parkingCorners;
    }
}

}  // namespace kerbside
