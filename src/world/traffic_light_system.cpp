#include "world/traffic_light_system.h"

#include <cmath>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace kerbside {

namespace {

enum class Lamp { Green, Yellow };

// One window of the cycle: from `start` seconds on, `approach` shows `lamp`, every other
// approach red.
struct Window {
    float start;
    int approach;
    Lamp lamp;
};

constexpr Window kWindows[] = {
    {0, 0, Lamp::Green},   {4, 0, Lamp::Yellow},  {5, 1, Lamp::Yellow},  {6, 1, Lamp::Green},
    {10, 1, Lamp::Yellow}, {11, 2, Lamp::Yellow}, {12, 2, Lamp::Green},  {16, 2, Lamp::Yellow},
    {17, 3, Lamp::Yellow}, {18, 3, Lamp::Green},  {22, 3, Lamp::Yellow}, {23, 0, Lamp::Yellow},
};

const Window& windowAt(float timer) {
    const Window* found = &kWindows[0];
    for (const Window& w : kWindows) {
        if (timer >= w.start) found = &w;
    }
    return *found;
}

constexpr int kNone = -1;

}  // namespace

void TrafficLightSystem::reflect(TypeBuilder<TrafficLightSystem>& t) {
    t.field("RLights", &TrafficLightSystem::RLights);
    t.field("YLights", &TrafficLightSystem::YLights);
    t.field("GLights", &TrafficLightSystem::GLights);
    t.field("Timer", &TrafficLightSystem::Timer);
}

void TrafficLightSystem::update() {
    // A scene may start a junction part-way into its cycle; a value that is no place
    // in the cycle starts it from the beginning.
    if (!std::isfinite(Timer) || Timer < 0) {
        timerFault_.report(
            *this, "Timer " + std::to_string(Timer) + " is not a place in the cycle; it restarts at 0");
        Timer = 0;
    }
    Timer += static_cast<float>(runtime().time().deltaTime());
    if (Timer >= kCycle) {
        Timer = 0;
        return;
    }
    showWindow();
}

void TrafficLightSystem::showWindow() {
    const auto tooShort = [](const std::vector<Handle<SceneObject>>& lamps) {
        return lamps.size() < static_cast<std::size_t>(kApproaches);
    };
    if (tooShort(GLights) || tooShort(YLights) || tooShort(RLights)) {
        lampFault_.report(*this, "RLights, YLights and GLights need 4 lamps each (one per approach), found " +
                                     std::to_string(RLights.size()) + ", " + std::to_string(YLights.size()) +
                                     " and " + std::to_string(GLights.size()));
        return;
    }
    lampFault_.clear();
    const Window& w = windowAt(Timer);
    setLamps(GLights, w.lamp == Lamp::Green ? w.approach : kNone);
    setLamps(YLights, w.lamp == Lamp::Yellow ? w.approach : kNone);
    // Red on every approach but the one that has green or yellow.
    for (int i = 0; i < kApproaches; ++i) {
        if (SceneObject* lamp = RLights[static_cast<std::size_t>(i)].get()) lamp->setActive(i != w.approach);
    }
}

void TrafficLightSystem::setLamps(const std::vector<Handle<SceneObject>>& lamps, int lit) {
    for (int i = 0; i < kApproaches; ++i) {
        // A destroyed lamp is simply gone; the rest of the junction keeps working.
        if (SceneObject* lamp = lamps[static_cast<std::size_t>(i)].get()) lamp->setActive(i == lit);
    }
}

}  // namespace kerbside
