#pragma once
// A parsed scenario script: the steps a tester wrote, one per command line, checked
// and converted before anything runs. docs/scenario-format.md is the grammar.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/object_names.h"
#include "engine/platform/runtime_platform.h"
#include "engine/store/preference_store.h"

namespace kerbside {

// "Button.press": a component type and one of its fields or operations.
struct MemberName {
    std::string component;
    std::string member;
};

namespace step {
struct SetKey {
    std::string key;
    PrefValue value;
};
struct ExpectKey {
    std::string key;
    PrefValue value;
};
struct DeviceMemory {
    int megabytes = 0;
};
struct DevicePlatform {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
};
struct Load {
    int buildIndex = 0;
};
struct Frames {
    int count = 0;
};
struct Seconds {
    double seconds = 0;
};
struct TimeScale {
    double scale = 1;
};
struct Call {
    ObjectName object;
    MemberName operation;
    std::optional<std::string> arg;  // converted to what the operation takes
};
struct Press {
    ObjectName object;
};
struct SetField {
    ObjectName object;
    MemberName field;
    nlohmann::json value;
};
struct Activate {
    ObjectName object;
    bool active = true;
};
struct ExpectActive {
    ObjectName object;
    bool active = true;
};
struct ExpectField {
    ObjectName object;
    MemberName field;
    nlohmann::json value;
};
struct ExpectLog {
    std::string fragment;
    bool present = true;
};
struct ExpectSound {
    std::string clip;
    bool heard = true;
};
struct ExpectScene {
    int buildIndex = 0;
};
struct Print {
    ObjectName object;
    MemberName field;
};
}  // namespace step

using StepCommand =
    std::variant<step::SetKey, step::ExpectKey, step::DeviceMemory, step::DevicePlatform, step::Load,
                 step::Frames, step::Seconds, step::TimeScale, step::Call, step::Press, step::SetField,
                 step::Activate, step::ExpectActive, step::ExpectField, step::ExpectLog, step::ExpectSound,
                 step::ExpectScene, step::Print>;

struct ScenarioStep {
    int line = 0;
    std::string text;  // the command as written, without its comment
    StepCommand command;
};

struct Scenario {
    std::string file;
    std::vector<ScenarioStep> steps;
};

}  // namespace kerbside
