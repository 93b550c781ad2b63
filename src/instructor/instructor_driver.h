#pragma once
// Instructor: the component on the learner's car that drives a lesson by the rules. It
// starts the engine and fastens the belt with the dashboard's own operations, plans the
// route over the lanes (route_plan.h), then every fixed step reads the road ahead
// (road_ahead.h), chooses a speed (speed_plan.h) and steers along its lane, giving the
// car pedal and wheel through the autopilot's input, as a driver's feet and hands would.
// It signals before each turn, stands at stop lines, rolls slowly over yield lines,
// waits at red and yellow, stops for cars and walkers in front and for occupied
// crossings, stops in the bay and switches the engine off once the lesson is complete.
//
// What it does is all from the fixed steps and the scene, so the same lesson at the same
// frame time drives the same way every time. When it cannot go on it says why and where
// (`outcome()`, `reason()`, `place()`): the route does not connect, it waited 60 s
// behind a car, the failure window came up after a fine.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"
#include "instructor/road_ahead.h"
#include "instructor/route_plan.h"
#include "level/my_game_manager.h"

namespace kerbside {

class MyGameManager;
class Scene;
struct Crossing;
struct Signal;
struct SpeedChoice;
class VehicleController;

enum class LessonOutcome { Driving, Completed, Failed, GaveUp };

// A loss of cash the instructor saw, with the zone it had last driven into or out of.
struct SeenFine {
    double time = 0;  // game seconds since the instructor took over
    Vec3 place{0, 0, 0};
    std::string zone;
    int cash = 0;  // the change, below 0
};

class Instructor : public Component {
  public:
    static constexpr const char* kTypeName = "Instructor";
    static void reflect(TypeBuilder<Instructor>& t);

    // Longest it waits for one thing (a car in front, a light) before it gives up, seconds.
    static constexpr double kLongestWait = 60;

    LessonOutcome outcome() const { return outcome_; }
    const std::string& reason() const { return reason_; }
    Vec3 place() const { return place_; }
    const std::vector<SeenFine>& fines() const { return fines_; }
    // Game seconds since it took over.
    double drivingTime() const { return clock_; }
    const RoadAhead& road() const { return road_; }

    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

  private:
    // What it has seen of one light on the route: its colour, the one before, since when.
    struct SignalWatch {
        std::string colour, before;
        double since = 0;
    };

    bool goesOver(const SignalWatch& watch, float clearing) const;
    // Where a walker or an AI car is and how fast it goes, as seen step by step.
    // `pace` is the speed smoothed over a few steps: a walker moves every frame, the
    // instructor looks every fixed step, so from one step to the next it seems to jump.
    struct Seen {
        Vec3 at{0, 0, 0};
        float speed = 0;
        float pace = 0;
        bool known = false;
    };

    static void watch(const std::vector<Handle<SceneObject>>& objects, std::vector<Seen>& seenAs, float dt);
    // A car coming to where the route crosses the road beyond `line`, to be given way to.
    bool trafficComing(const Stretch& line) const;
    void atYieldLines(SpeedChoice& choice);
    bool walkerInTheWay(const Crossing& crossing) const;
    // Nobody on the crossing's box, and nobody near it who could step on before the car's
    // nose is in, going on from `kmh`; nor anyone who could reach its line.
    bool crossingClear(const Crossing& crossing, float kmh) const;
    bool plan();
    // The active chain's checkpoints and its parking area, in driving order.
    bool routeGoals(const Scene& scene, std::vector<RouteGoal>& goals, std::string& why) const;
    // The wheel base, from where its wheels are.
    void measureCar();
    void prepare(MyGameManager& manager);
    void drive(MyGameManager& manager, VehicleController& car);
    void follow(const Vec3& position);
    float wantedSpeed(const VehicleController& car, float speed, float dt);
    void paceAhead(SpeedChoice& choice) const;
    void atStopLines(SpeedChoice& choice, float dt);
    bool roomBeyond(const Signal& signal, float obstacle) const;
    void atLightsAndCrossings(SpeedChoice& choice, float obstacle);
    float obstacleAhead(const VehicleController& car, std::string& what);
    bool onTheRoute(const Vec3& point) const;
    void signal(MyGameManager& manager);
    void steer(VehicleController& car, float wanted, float speed);
    void waitFor(const std::string& what, float dt);
    void finish(LessonOutcome outcome, std::string reason);

    Handle<MyGameManager> manager_;
    LessonOutcome outcome_ = LessonOutcome::Driving;
    std::string reason_;
    Vec3 place_{0, 0, 0};
    std::vector<SeenFine> fines_;
    std::string lastZone_ = "the road";

    bool planned_ = false;
    double clock_ = 0;
    RoadAhead road_;
    std::size_t at_ = 0;  // the route point nearest the car's middle
    float progress_ = 0;  // metres along the route
    float wheelBase_ = 2.5f;
    float halfLength_ = 2.2f;
    float nose_ = 2.2f;     // from the car's middle to the front of its body
    int limit_ = 0;         // the last speed sign passed
    std::size_t stop_ = 0;  // the next stop line to stand at
    double stood_ = 0;      // seconds stood at it
    std::size_t turn_ = 0;  // the next turn to signal
    bool signalled_ = false;
    std::string waiting_;  // what it stands for now
    double waited_ = 0;
    int cash_ = -1;
    double parked_ = 0;
    std::vector<SignalWatch> watches_;
    std::vector<Handle<SceneObject>> walkers_;
    std::vector<Seen> walkerSeen_;
    std::vector<Handle<SceneObject>> traffic_;
    std::vector<Seen> trafficSeen_;
};

}  // namespace kerbside
