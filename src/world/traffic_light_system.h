#pragma once
// TrafficLightSystem: the lamps of one signalled junction. Its four approaches get
// green in turn (0, 1, 2, 3) through one fixed 24-second cycle, each with one second of
// yellow before and after its 4 seconds of green, while the other three show red:
//
//   Timer (s)  0-4  4-5  5-6  6-10 10-11 11-12 12-16 16-17 17-18 18-22 22-23 23-24
//   approach   0 G  0 Y  1 Y  1 G  1 Y   2 Y   2 G   2 Y   3 Y   3 G   3 Y   0 Y
//
// (each window holds its lower bound, not its upper one). Exactly one lamp of every
// approach is lit, and there is no all-red interval. A lamp is lit when its object is
// active, so a light zone below a lamp ("Red", "Yellow", "Green") exists only while the
// lamp is lit; AI cars stop for the red and yellow ones.
//
// Every frame (update) the frame's scaled time is added to `Timer` and all twelve lamps
// are set, green 0..3, then yellow, then red. At 24 s or more `Timer` restarts at
// exactly 0 (the overshoot is dropped) and that frame switches nothing, so approach 0
// stays yellow for one more frame. A junction switched off holds its place in the cycle
// and its lamps. Each array needs four lamps (index = approach); only those are touched.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"
#include "world/fault_report.h"

namespace kerbside {

class SceneObject;

class TrafficLightSystem : public Component {
  public:
    static constexpr const char* kTypeName = "TrafficLightSystem";
    static void reflect(TypeBuilder<TrafficLightSystem>& t);

    static constexpr float kCycle = 24;  // seconds
    static constexpr int kApproaches = 4;

    std::vector<Handle<SceneObject>> RLights;
    std::vector<Handle<SceneObject>> YLights;
    std::vector<Handle<SceneObject>> GLights;

    // Seconds into the cycle.
    float timer() const { return Timer; }

    void update() override;

  private:
    void showWindow();
    void setLamps(const std::vector<Handle<SceneObject>>& lamps, int lit);

    float Timer = 0;
    FaultReport lampFault_;
    FaultReport timerFault_;
};

}  // namespace kerbside
