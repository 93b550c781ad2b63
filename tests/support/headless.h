#pragma once
// Test fixtures: a headless runtime with an empty running scene, stepped at a fixed
// frame time, and a component that writes every hook it hears to the runtime's
// Journal as "<object name>.<hook>".

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/engine.h"
#include "support/scene_waits.h"

namespace kerbside::testing {

inline constexpr double kFrame = 1.0 / 60.0;

struct Journal {
    std::vector<std::string> lines;
    // The lines that mention `fragment`, in order.
    std::vector<std::string> with(std::string_view fragment) const;
};

class HeadlessTest : public ::testing::Test {
  protected:
    HeadlessTest() : scene(runtime.scenes().createScene("test")) {}
    void simulate(double seconds) { runtime.simulate(seconds, kFrame); }
    void frames(int n) { runtime.runFrames(n, kFrame); }
    bool logged(std::string_view fragment) { return runtime.log().contains(fragment); }
    std::vector<std::string>& journal() { return runtime.service<Journal>().lines; }
    // Frames until the scene load in progress has swapped in (support/scene_waits.h).
    ::testing::AssertionResult waitForSceneSwap(int* framesRun = nullptr) {
        return testing::waitForSceneSwap(runtime, kFrame, framesRun);
    }
    ::testing::AssertionResult waitForSceneLoad(int* framesRun = nullptr) {
        return testing::waitForSceneLoad(runtime, kFrame, framesRun);
    }

    Engine engine;
    Runtime& runtime = engine.runtime();
    Scene& scene;
};

class Recorder : public Component {
  public:
    static constexpr const char* kTypeName = "Recorder";
    static void reflect(TypeBuilder<Recorder>& t);

    int count = 0;
    std::string label;
    Handle<SceneObject> target;
    Handle<Recorder> peer;
    std::vector<int> numbers;

    void Ping() {
        note("Ping");
        ++count;
    }
    void Add(int amount) { count += amount; }
    void Rename(const std::string& text) { label = text; }
    // Uses `target`: throws MissingReference when it is gone.
    void HideTarget() { target->setActive(false); }

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

  private:
    void note(const char* hook) {
        runtime().service<Journal>().lines.push_back(gameObject().name() + "." + hook);
    }
};

}  // namespace kerbside::testing
