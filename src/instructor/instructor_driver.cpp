#include "instructor/instructor_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/colliders.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/steering.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "instructor/ground.h"
#include "instructor/lane_graph.h"
#include "instructor/route_line.h"
#include "instructor/route_plan.h"
#include "instructor/speed_plan.h"
#include "instructor/u_turns.h"
#include "level/my_game_manager.h"
#include "world/ai_move.h"
#include "world/car_sensor.h"
#include "world/checkpoint_system.h"
#include "world/pedestrians.h"

namespace kerbside {

namespace {

// Zones a driver must never drive into: what their signs forbid.
constexpr const char* kForbiddenTags[] = {"DoubleLine", "DoNotEnter", "UTNF", "NRT",
                                          "OWN",        "DNP",        "RSNF", "KRNF"};
// Seconds it takes to settle in before it drives off, and to stand at a stop line.
constexpr double kSettling = 1.0;
constexpr double kStandAtStop = 1.5;
// It signals this many metres before a turn.
constexpr float kSignalAhead = 35;
// Gaps it keeps, metres: to a car or walker in front, and its bumper to a line it waits at.
constexpr float kGapToObstacle = 3.5f;
constexpr float kGapToLine = 1.0f;
// The route's last points, the way into the bay, which it drives as they are laid.
constexpr std::size_t kBayApproachPoints = 14;
// What it keeps in hand over the tightest circle its lock can follow at turning speed, metres.
constexpr float kTurnRoom = 1.0f;
// Further from its lane than this, metres, and it has lost the route.
constexpr float kLostAt = 8;
// How far its rays look, metres; what they see counts when it is this near the route:
// half the car's width and a little room. A car standing further off does not block it,
// and one that stands because it waits for the learner must not be waited for in turn.
constexpr float kRayLength = 30;
constexpr float kLaneReach = 1.4f;
// How far ahead it reads its lane's limit, metres.
constexpr float kLaneLimitAhead = 30;
// Steering: how far ahead it reads the bend, seconds at its speed, and how firmly it
// steers back onto the lane, per metre off it.
constexpr float kSteerLead = 0.3f;
constexpr float kOffsetGain = 1.5f;
// Harder than this it does not brake for a yellow light, m/s per second.
constexpr float kHardBrake = 5.0f;
// How far ahead it watches a light, metres.
constexpr float kSignalSight = 80;
// A light's green and yellow, as a driver who has watched them knows them, seconds; and
// the time it wants in hand to be over the line before red.
constexpr double kGreenSeconds = 4;
constexpr double kYellowSeconds = 1;
constexpr double kMarginSeconds = 0.5;
// Giving way at a stop or yield line: it looks at the junction this far past the line, at
// cars this near it, from this far before the line, metres.
constexpr float kJunctionAhead = 6;
constexpr float kGiveWayReach = 28;
constexpr float kYieldLook = 12;
// Walkers this near a crossing box are watched as they cross, metres.
constexpr float kWalkerReach = 3;
// A walker this near the line of its lane is in the car's way: half the car and a margin.
constexpr float kClearOfWalker = 1.7f;
// What it counts on over a zebra: crossing it from rest at this pace on average, m/s, and a
// walker on it at least this quick, whatever it seems to do now (one turning round at the
// kerb stands still for a moment).
constexpr float kCrossingPace = 2.5f;
constexpr float kSlowestWalker = 1.0f;
// A zebra's box is walked on as soon as a walker's body touches it: half a walker's
// width, metres. Anyone on it when the car's nose comes in is a fine, wherever they are,
// so the car goes in only when its nose is there this long, seconds, before a walker by
// the box could be on it, pulling away from where it is at least this briskly, m/s². While
// it waits it stands this far before the box, metres: near enough to be in quickly when
// a walker has turned away, far enough to stop short when one turns back.
constexpr float kWalkerHalfWidth = 0.3f;
constexpr float kStepOnMargin = 0.3f;
constexpr float kPullAway = 1.5f;
constexpr float kGapToBox = 0.5f;
// How long a walker's pace is smoothed over, seconds.
constexpr float kPaceSmoothing = 0.25f;

}  // namespace

void Instructor::reflect(TypeBuilder<Instructor>&) {}

void Instructor::fixedUpdate() {
    VehicleController* car = gameObject().getComponent<VehicleController>();
    if (!manager_) {
        Scene* scene = gameObject().scene();
        if (MyGameManager* found = scene ? scene->findObjectOfType<MyGameManager>() : nullptr)
            manager_ = handleOf(*found);
    }
    MyGameManager* manager = manager_.get();
    if (outcome_ != LessonOutcome::Driving) {
        if (car) car->setInput(InputSource::Autopilot, {});
        return;
    }
    if (!car || !manager) {
        finish(LessonOutcome::GaveUp,
               car ? "the scene has no MyGameManager" : "the car has no VehicleController");
        return;
    }
    const double dt = runtime().time().deltaTime();
    clock_ += dt;
    place_ = car->transform().position();
    if (cash_ >= 0 && manager->CurrentCash < cash_)
        fines_.push_back({clock_, place_, lastZone_, manager->CurrentCash - cash_});
    cash_ = manager->CurrentCash;

    if (manager->Completewindow && manager->Completewindow->activeInHierarchy()) {
        car->setInput(InputSource::Autopilot, {});
        if (manager->engineOn) manager->EngineStartFunction();
        finish(LessonOutcome::Completed, "");
        return;
    }
    if (manager->FailWindow && manager->FailWindow->activeInHierarchy()) {
        finish(LessonOutcome::Failed,
               fines_.empty() ? "the failure window came up"
                              : "fined at zone " + fines_.back().zone + " " + placeText(fines_.back().place));
        return;
    }
    if (!planned_ && !plan()) return;
    if (clock_ < kSettling) {
        prepare(*manager);
        return;
    }
    drive(*manager, *car);
}

bool Instructor::plan() {
    planned_ = true;
    Scene& scene = *gameObject().scene();
    std::vector<RouteGoal> goals;
    std::string why;
    if (!routeGoals(scene, goals, why)) {
        finish(LessonOutcome::GaveUp, "route not connected: " + why);
        return false;
    }
    std::vector<ZoneBox> forbidden, uTurns;
    scene.walk([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return true;
        const std::optional<ZoneBox> box = zoneBoxOf(o);
        if (!box) return true;
        if (std::any_of(std::begin(kForbiddenTags), std::end(kForbiddenTags),
                        [&](const char* tag) { return o.tag() == tag; }))
            forbidden.push_back(*box);
        if (o.tag() == "UTF") uTurns.push_back(*box);
        return true;
    });
    measureCar();

    const Transform& body = gameObject().transform();
    LaneGraph lanes = LaneGraph::fromScene(scene);
    addUTurns(lanes, uTurns);
    Route route = planRoute(lanes, body.position(), body.forward(), goals, forbidden);
    if (!route.error.empty()) {
        finish(LessonOutcome::GaveUp, route.error);
        return false;
    }
    if (const VehicleController* car = gameObject().getComponent<VehicleController>()) {
        const SteeringTuning tuning{car->maxSteerAngle, car->highSpeedSteerAngle, car->highSpeedKmh,
                                    car->steerRate, car->steerReturnRate};
        const float lock = glm::radians(std::max(1.0f, steeringLock(tuning, kSlowestTurnKmh)));
        easeTightBends(route.points, wheelBase_ / std::tan(lock) + kTurnRoom, kBayApproachPoints);
    }
    road_ = RoadAhead(std::move(route.points), scene, std::move(route.limits));
    for (const Pedestrians* walker : scene.findObjectsOfType<Pedestrians>(true))
        walkers_.push_back(walker->gameObject().handle());
    for (const AIMove* car : scene.findObjectsOfType<AIMove>(true))
        traffic_.push_back(car->gameObject().handle());
    return true;
}

bool Instructor::routeGoals(const Scene& scene, std::vector<RouteGoal>& goals, std::string& why) const {
    const CheckpointSystem* chain = scene.findObjectOfType<CheckpointSystem>();
    if (!chain) {
        why = "the lesson has no active CheckpointSystem";
        return false;
    }
    for (const Handle<SceneObject>& cp : chain->CP)
        if (const SceneObject* o = cp.get())
            if (std::optional<ZoneBox> box = zoneBoxOf(*o)) goals.push_back({o->name(), *box});
    const SceneObject* bay = chain->ParkingArea.get();
    const std::optional<ZoneBox> bayBox = bay ? zoneBoxOf(*bay) : std::nullopt;
    if (!bayBox) {
        why = "the lesson's parking area has no box";
        return false;
    }
    goals.push_back({bay->name(), *bayBox});
    return true;
}

void Instructor::measureCar() {
    float front = -1e9f, rear = 1e9f;
    for (const VehicleWheel* wheel : gameObject().getComponentsInChildren<VehicleWheel>()) {
        const float z = gameObject().transform().inverseTransformPoint(wheel->transform().position()).z;
        front = std::max(front, z);
        rear = std::min(rear, z);
    }
    if (front > rear) wheelBase_ = front - rear;
    float nose = 0;
    for (const BoxCollider* body : gameObject().getComponentsInChildren<BoxCollider>()) {
        const std::optional<ZoneBox> box = body->isTrigger ? std::nullopt : zoneBoxOf(body->gameObject());
        if (box)
            nose =
                std::max(nose, gameObject().transform().inverseTransformPoint(box->centre).z + box->half.z);
    }
    if (nose > 0) nose_ = nose;
}

void Instructor::prepare(MyGameManager& manager) {
    if (!manager.engineOn) manager.EngineStartFunction();
    if (!manager.seatbelton) manager.seatbeltFucntion();
}

void Instructor::drive(MyGameManager& manager, VehicleController& car) {
    const float dt = static_cast<float>(runtime().time().deltaTime());
    const Vec3 position = car.transform().position();
    follow(position);
    if (glm::length(flat(position - road_.pointAt(progress_))) > kLostAt) {
        finish(LessonOutcome::GaveUp, "lost its lane at " + placeText(position));
        return;
    }
    for (const SpeedSign& sign : road_.speedSigns())
        if (progress_ + halfLength_ >= sign.at.from) limit_ = sign.limit;
    signal(manager);
    watch(walkers_, walkerSeen_, dt);
    watch(traffic_, trafficSeen_, dt);
    const float speed = car.speed();
    const float wanted = wantedSpeed(car, speed, dt);
    if (outcome_ != LessonOutcome::Driving) return;
    steer(car, wanted, speed);

    // Stood in the bay and the lesson not complete: the bay is not where the route ended.
    if (progress_ >= road_.length() - 1.5f && speed < 0.5f) {
        parked_ += dt;
        if (parked_ > 5)
            finish(LessonOutcome::GaveUp, "stood in the bay for 5 s and the lesson did not complete");
    }
}

void Instructor::follow(const Vec3& position) {
    const std::vector<Vec3>& points = road_.points();
    const std::size_t last = std::min(points.size(), at_ + 40);
    float best = 1e9f;
    for (std::size_t i = at_; i < last; ++i) {
        const float d = glm::length(flat(points[i] - position));
        if (d < best) {
            best = d;
            at_ = i;
        }
    }
    // Along the piece that leads on from the nearest point.
    progress_ = road_.distances()[at_];
    if (at_ + 1 < points.size()) {
        const Vec3 piece = flat(points[at_ + 1] - points[at_]);
        const float length = glm::length(piece);
        if (length > 1e-4f)
            progress_ += std::clamp(glm::dot(flat(position - points[at_]), piece / length), 0.0f, length);
    } else if (at_ > 0) {
        // Nearest the last point but short of it: the way still to go is measured along
        // the last piece, or the car would stand as much as half that piece short of the
        // route's end (of a bay's middle).
        const Vec3 piece = flat(points[at_] - points[at_ - 1]);
        const float length = glm::length(piece);
        if (length > 1e-4f)
            progress_ -= std::clamp(glm::dot(flat(points[at_] - position), piece / length), 0.0f, length);
    }
}

float Instructor::wantedSpeed(const VehicleController& car, float speed, float dt) {
    SpeedChoice choice{paceFor(limit_), speed, {}};
    paceAhead(choice);
    atStopLines(choice, dt);
    atYieldLines(choice);
    std::string what;
    const float obstacle = obstacleAhead(car, what);
    atLightsAndCrossings(choice, obstacle);
    if (obstacle < kRayLength) choice.standAt(obstacle - kGapToObstacle, what);
    // The bay at the route's end: standing there is the point, not a wait.
    SpeedChoice bay = choice;
    bay.standAt(road_.length() - progress_, "the bay");
    waitFor(choice.standingFor, dt);
    return bay.kmh;
}

void Instructor::paceAhead(SpeedChoice& choice) const {
    const float front = progress_ + halfLength_;
    // The lane's own limit, here and just ahead, where its road has one.
    for (const float ahead : {0.0f, kLaneLimitAhead})
        if (const int lane = road_.laneLimitAt(front + ahead); lane > 0)
            choice.atMost(speedToSlowTo(paceFor(lane), ahead));
    // A lower limit ahead: down to its pace before the sign.
    for (const SpeedSign& sign : road_.speedSigns())
        if (sign.at.from > front) choice.atMost(speedToSlowTo(paceFor(sign.limit), sign.at.from - front));
    const std::vector<float>& distances = road_.distances();
    for (std::size_t i = at_; i < distances.size() && distances[i] < progress_ + 40; ++i)
        choice.atMost(speedToSlowTo(speedForRadius(road_.tightestRadius(distances[i], distances[i])),
                                    distances[i] - progress_));
    for (const Stretch& yield : road_.yields())
        if (progress_ < yield.to + halfLength_) choice.atMost(speedToSlowTo(kYieldKmh, yield.from - front));
}

void Instructor::atStopLines(SpeedChoice& choice, float dt) {
    // Stand with the car's middle in the middle of the line's zone.
    const std::vector<Stretch>& stops = road_.stops();
    while (stop_ < stops.size() && progress_ > stops[stop_].to + halfLength_) ++stop_;
    if (stop_ >= stops.size()) return;
    const float middle = (stops[stop_].from + stops[stop_].to) / 2;
    if (progress_ > middle - 1.5f && choice.now < 0.5f) stood_ += dt;
    if (stood_ >= kStandAtStop && !trafficComing(stops[stop_])) {
        ++stop_;
        stood_ = 0;
        return;
    }
    choice.standAt(middle - progress_, "the stop line " + stops[stop_].name);
}

void Instructor::atYieldLines(SpeedChoice& choice) {
    // Give way: before the line, stand while a car comes along the road it joins or crosses.
    const float front = progress_ + halfLength_;
    for (const Stretch& yield : road_.yields())
        if (front < yield.from && yield.from - front < kYieldLook && trafficComing(yield))
            choice.standAt(yield.from - kGapToLine - front, "traffic to give way to");
}

bool Instructor::trafficComing(const Stretch& line) const {
    // Where the route meets the other road: a little past the line, in the junction. A car
    // on the move toward it and near enough to be there before the car has cleared it is
    // one to give way to; one that stands, or drives away from it, is not.
    const Vec3 meet = flat(road_.pointAt(line.to + kJunctionAhead));
    const Vec3 ours = road_.directionAt(line.to + kJunctionAhead);
    for (std::size_t i = 0; i < traffic_.size() && i < trafficSeen_.size(); ++i) {
        const SceneObject* car = traffic_[i].get();
        if (!car || !car->activeInHierarchy() || trafficSeen_[i].speed < 1) continue;
        const Vec3 to = meet - trafficSeen_[i].at;
        const float distance = glm::length(to);
        if (distance > kGiveWayReach || distance < 1e-3f) continue;
        const Vec3 heading = flat(car->transform().forward());
        if (glm::dot(heading, to / distance) < 0.3f) continue;                   // going away from it
        if (glm::dot(heading, ours) > 0.9f && glm::dot(to, ours) < 0) continue;  // ahead, our way
        return true;
    }
    return false;
}

bool Instructor::roomBeyond(const Signal& signal, float obstacle) const {
    // A driver does not go over a light into a junction it cannot leave: the whole car
    // must fit past the light's zone before whatever stands ahead, or it would stand in
    // the zone as the light turns red and leave it on red.
    const float front = progress_ + halfLength_;
    const float clear = signal.at.to + 2 * halfLength_ + kGapToObstacle;
    if (obstacle < kRayLength && obstacle < clear - front) return false;
    // A crossing just beyond is judged as from a standing start at the light.
    for (const Crossing& crossing : road_.crossings())
        if (crossing.at.from > signal.at.to && crossing.at.from < clear + 2 * halfLength_ &&
            !crossingClear(crossing, 0))
            return false;
    return true;
}

void Instructor::atLightsAndCrossings(SpeedChoice& choice, float obstacle) {
    // Wait before a light unless it lets the car clear its line in time.
    const float front = progress_ + halfLength_;
    const std::vector<Signal>& signals = road_.signals();
    watches_.resize(signals.size());
    for (std::size_t i = 0; i < signals.size(); ++i) {
        const Signal& signal = signals[i];
        if (front > signal.at.from - 0.2f || signal.at.from - front > kSignalSight) continue;
        SignalWatch& watch = watches_[i];
        const std::string colour = litColour(signal);
        if (colour != watch.colour) {
            watch.before = watch.colour;
            watch.colour = colour;
            watch.since = clock_;
        }
        const float toLine = signal.at.from - kGapToLine - front;
        const bool room = roomBeyond(signal, obstacle);
        if (room && goesOver(watch, signal.at.to + 1 - (progress_ - halfLength_))) continue;
        // Yellow too close to stop even firmly: on over the line before the red.
        if (colour == "yellow" && speedToStopIn(toLine + kGapToLine, kHardBrake) < choice.now) continue;
        choice.standAt(toLine, room ? "the " + (colour.empty() ? std::string("dark") : colour) + " light"
                                    : "room beyond the light");
    }
    // Once the nose is in the box nobody stepping on is a fine; the rays keep it off them.
    const float nose = progress_ + nose_;
    for (const Crossing& crossing : road_.crossings()) {
        if (nose >= crossing.edge || crossing.edge - nose > 40) continue;
        if (!crossingClear(crossing, choice.now))
            choice.standAt(crossing.edge - kGapToBox - nose, "walkers on the crossing");
    }
}

float Instructor::obstacleAhead(const VehicleController& car, std::string& what) {
    const Transform& body = car.transform();
    const Vec3 nose = body.position() + body.forward() * halfLength_ + Vec3{0, 0.6f, 0};
    QueryFilter filter;
    filter.includeTriggers = false;
    const SceneObject* self = &gameObject();
    filter.acceptHit = [self](const Collider& c) {
        const SceneObject& owner = hitOwner(c);
        return &owner != self && (owner.tag() == "Traffic" || owner.getComponent<Pedestrians>() != nullptr);
    };
    PhysicsWorld& world = runtime().service<PhysicsWorld>();
    float nearest = kRayLength;
    const Vec3 looks[] = {body.forward(), road_.pointAt(progress_ + 8) - nose,
                          road_.pointAt(progress_ + 16) - nose};
    // The rays run as the car is pitched, along the road's slope: level rays over a crest
    // or down a hill pass over the roof of a car ahead.
    const Vec3 facing = body.forward();
    const float slope = facing.y / std::max(1e-3f, glm::length(flat(facing)));
    for (Vec3 look : looks) {
        look = flat(look);
        if (glm::length(look) < 1e-3f) continue;
        look.y = slope * glm::length(look);
        RaycastHit hit;
        if (!world.raycast(nose, glm::normalize(look), kRayLength, hit, filter) || hit.distance >= nearest ||
            !onTheRoute(hit.point))
            continue;
        nearest = hit.distance;
        const SceneObject& owner = hitOwner(*hit.collider);
        what = (owner.tag() == "Traffic" ? "a car in front (" : "a walker in front (") + owner.name() + ")";
    }
    return nearest;
}

bool Instructor::onTheRoute(const Vec3& point) const {
    const std::vector<Vec3>& points = road_.points();
    const std::vector<float>& distances = road_.distances();
    for (std::size_t i = at_; i < points.size() && distances[i] < progress_ + kRayLength + halfLength_; ++i)
        if (glm::length(flat(points[i] - point)) < kLaneReach) return true;
    return false;
}

bool Instructor::goesOver(const SignalWatch& watch, float clearing) const {
    // Over the junction it may slow to its slowest turning speed, whatever it does now.
    const float seconds = clearing / (kSlowestTurnKmh / 3.6f);
    // Yellow after red: green follows at once, and the whole green after it.
    if (watch.colour == "yellow") return watch.before == "red";
    if (watch.colour != "green" || watch.before.empty()) return false;
    const double left = kGreenSeconds - (clock_ - watch.since) + kYellowSeconds;
    return seconds + kMarginSeconds < left;
}

void Instructor::watch(const std::vector<Handle<SceneObject>>& objects, std::vector<Seen>& seenAs, float dt) {
    seenAs.resize(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const SceneObject* o = objects[i].get();
        if (!o) continue;
        const Vec3 now = flat(o->transform().position());
        Seen& seen = seenAs[i];
        seen.speed = seen.known && dt > 0 ? glm::length(now - seen.at) / dt : 0;
        seen.pace =
            seen.known ? seen.pace + (seen.speed - seen.pace) * std::min(1.0f, dt / kPaceSmoothing) : 0;
        seen.at = now;
        seen.known = true;
    }
}

bool Instructor::walkerInTheWay(const Crossing& crossing) const {
    // A driver lets a walker over the zebra pass its lane: the walkers that matter are those
    // who could reach the line the car takes over the crossing before the car is through,
    // walking as fast as they are seen to walk, either way (they turn round at the kerb).
    const std::optional<ZoneBox> box = crossing.box ? zoneBoxOf(*crossing.box) : std::nullopt;
    if (!box) return false;
    const float middle = (crossing.at.from + crossing.at.to) / 2;
    const Vec3 line = flat(road_.pointAt(middle));
    const Vec3 along = road_.directionAt(middle);
    const Vec3 across{along.z, 0, -along.x};
    const float through = crossing.at.to + halfLength_ * 2 - progress_;
    const float seconds = std::max(0.0f, through) / kCrossingPace;
    for (std::size_t i = 0; i < walkers_.size() && i < walkerSeen_.size(); ++i) {
        const SceneObject* w = walkers_[i].get();
        if (!w || !w->activeInHierarchy() || !box->containsFlat(w->transform().position(), kWalkerReach))
            continue;
        const float off = std::abs(glm::dot(walkerSeen_[i].at - line, across));
        if (off - kClearOfWalker < std::max(walkerSeen_[i].pace, kSlowestWalker) * seconds) return true;
    }
    return false;
}

bool Instructor::crossingClear(const Crossing& crossing, float kmh) const {
    if (crossingOccupied(crossing)) return false;
    const std::optional<ZoneBox> box = crossing.box ? zoneBoxOf(*crossing.box) : std::nullopt;
    if (!box) return true;
    // How soon the nose can be in the box, keeping on or pulling away from here. A walker
    // may turn round at any moment: one walking away from the box is as near as one
    // walking toward it.
    const float v = kmh / 3.6f;
    const float gap = std::max(0.0f, crossing.edge - (progress_ + nose_));
    const float seconds = (std::sqrt(v * v + 2 * kPullAway * gap) - v) / kPullAway + kStepOnMargin;
    const Quat inverse = glm::inverse(box->rotation);
    for (std::size_t i = 0; i < walkers_.size() && i < walkerSeen_.size(); ++i) {
        const SceneObject* w = walkers_[i].get();
        if (!w || !w->activeInHierarchy() || !box->containsFlat(w->transform().position(), kWalkerReach))
            continue;
        // From the walker's side to the box's nearest edge; below 0 they are on it, which
        // its name may not show after three were on it at once, but a driver sees them.
        const Vec3 local = inverse * (w->transform().position() - box->centre);
        const float away = std::max(std::abs(local.x) - box->half.x, std::abs(local.z) - box->half.z);
        if (away - kWalkerHalfWidth < std::max(walkerSeen_[i].pace, kSlowestWalker) * seconds) return false;
    }
    return !walkerInTheWay(crossing);
}

void Instructor::signal(MyGameManager& manager) {
    const std::vector<Turn>& turns = road_.turns();
    if (turn_ >= turns.size()) return;
    const Turn& turn = turns[turn_];
    bool& on = turn.side < 0 ? manager.LeftON : manager.RightON;
    if (!signalled_ && progress_ >= turn.from - kSignalAhead) {
        if (!on) turn.side < 0 ? manager.LeftOnFunction() : manager.RightonFunction();
        signalled_ = true;
    }
    // The turn check normally switches it off in the turn; after it, it goes off by hand.
    if (signalled_ && progress_ > turn.to + 5) {
        if (on) turn.side < 0 ? manager.LeftOnFunction() : manager.RightonFunction();
        signalled_ = false;
        ++turn_;
    }
}

void Instructor::steer(VehicleController& car, float wanted, float speed) {
    const Transform& body = car.transform();
    // The front axle follows the lane: the wheel angle the lane's bend needs just ahead
    // (the wheel takes a moment to turn), corrected for the heading and the distance off it.
    const float metresPerSecond = speed / 3.6f;
    const float axle = progress_ + wheelBase_ / 2;
    const Vec3 front = body.position() + body.forward() * (wheelBase_ / 2);
    const Vec3 facing = glm::normalize(flat(body.forward()) + Vec3{0, 0, 1e-6f});
    const Vec3 lane = road_.directionAt(axle);
    const float headingError = std::atan2(facing.z * lane.x - facing.x * lane.z, glm::dot(facing, lane));
    const float offset = glm::dot(flat(road_.pointAt(axle) - front), flat(body.right()));
    const float bend = std::atan(wheelBase_ * road_.curvatureAt(axle + kSteerLead * metresPerSecond));
    const float angle =
        glm::degrees(bend + headingError + std::atan(kOffsetGain * offset / (metresPerSecond + 1)));
    const SteeringTuning tuning{car.maxSteerAngle, car.highSpeedSteerAngle, car.highSpeedKmh, car.steerRate,
                                car.steerReturnRate};
    const float lock = std::max(1.0f, steeringLock(tuning, speed));

    VehicleInput in;
    in.steer = std::clamp(angle / lock, -1.0f, 1.0f);
    if (wanted < 0.5f) {
        // Braking only while it rolls: a fresh brake from rest would select reverse.
        in.brake = speed > 0.3f ? 1.0f : 0.0f;
    } else {
        in.throttle = std::clamp((wanted - speed) / 8, 0.0f, 1.0f);
        in.brake = speed > wanted + 1 ? std::clamp((speed - wanted) / 5, 0.0f, 1.0f) : 0.0f;
    }
    car.setInput(InputSource::Autopilot, in);
}

void Instructor::waitFor(const std::string& what, float dt) {
    if (what != waiting_) {
        waiting_ = what;
        waited_ = 0;
    }
    if (what.empty()) return;
    waited_ += dt;
    if (waited_ > kLongestWait)
        finish(LessonOutcome::GaveUp, "stuck at " + placeText(place_) + " waiting for " + what + " for 60 s");
}

void Instructor::finish(LessonOutcome outcome, std::string reason) {
    outcome_ = outcome;
    reason_ = std::move(reason);
}

void Instructor::onTriggerEnter(Collider& other) {
    lastZone_ = other.gameObject().name();
}

void Instructor::onTriggerExit(Collider& other) {
    lastZone_ = other.gameObject().name();
}

void Instructor::onCollisionEnter(const Collision& collision) {
    if (const SceneObject* o = collision.bodyObject.get()) lastZone_ = "a collision with " + o->name();
}

}  // namespace kerbside
