#pragma once
// A parsed scenario script: the steps a tester wrote, one per command line, checked
// and converted before anything runs. docs/scenario-format.md is the grammar.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/object_names.h"
#include "app/state_probes.h"
#include "engine/core/math.h"
#include "engine/input/input_names.h"
#include "engine/platform/runtime_platform.h"
#include "engine/store/preference_store.h"
#include "frontend/play_date.h"
#include "sheet/sheet_files.h"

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
// The saved state as it is now, for a later expect to compare with.
struct MarkKeys {};
struct ExpectKeysUnchanged {};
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
// "count N", "at least N", "at most N": how many times something happened.
struct Count {
    enum class Compare { Exactly, AtLeast, AtMost };
    Compare compare = Compare::Exactly;
    std::int64_t times = 0;
};
struct ExpectLog {
    std::string fragment;
    bool present = true;
    std::optional<Count> count;  // lines that contain the fragment (present only)
};
struct ExpectSound {
    std::string clip;
    bool heard = true;
    std::optional<Count> count;  // times the clip was heard (heard only)
};
// Run-time state the game works out, read only (state_probes.h): run-wide when no
// object is named, else of the object's component of the state's type.
struct PrintState {
    std::optional<ObjectName> object;
    StateName state;
};
struct ExpectState {
    std::optional<ObjectName> object;
    StateName state;
    nlohmann::json value;
};
// The device's local clock, as the daily reward reads it.
struct ClockSet {
    LocalDateTime moment;
};
struct ClockAdvance {
    std::int64_t seconds = 0;
};
// Frames until a line logged so far contains the fragment, at most `timeout` seconds.
struct WaitUntilLog {
    std::string fragment;
    double timeout = 30;
};
struct ExpectScene {
    int buildIndex = 0;
};
struct Print {
    ObjectName object;
    MemberName field;
};

// The car: the named object's VehicleController, or the newest car when none is named.
struct Drive {
    enum class Control { Gas, Brake, Steer, Handbrake, GearUp, GearDown, GearReverse, Release };
    std::optional<ObjectName> car;
    Control control = Control::Gas;
    float value = 0;  // the pedal or steer; 1 or 0 for the hand brake
};
struct ExpectSpeed {
    enum class Compare { Within, AtLeast, AtMost };
    std::optional<ObjectName> car;
    Compare compare = Compare::Within;
    double kmh = 0;
    double tolerance = 0;  // Within only
};
struct ExpectGear {
    std::optional<ObjectName> car;
    int gear = 0;
};

// Physics: move, push and raise events between objects.
struct Teleport {
    ObjectName object;
    Vec3 position{0, 0, 0};
    std::optional<Vec3> rotation;  // Euler degrees, as a scene file writes them
};
struct SetVelocity {
    ObjectName object;
    Vec3 velocity{0, 0, 0};
};
enum class PhysicsEventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
struct RaiseEvent {
    PhysicsEventKind kind = PhysicsEventKind::TriggerEnter;
    ObjectName first;
    ObjectName second;
};
struct ExpectPosition {
    ObjectName object;
    Vec3 position{0, 0, 0};
    double tolerance = 0;
};
struct Watch {
    ObjectName object;
};
struct ExpectHeard {
    ObjectName object;
    PhysicsEventKind kind = PhysicsEventKind::TriggerEnter;
    int count = 0;
    std::optional<ObjectName> from;
};

// The keyboard and the gamepad, as the windowed program feeds them.
struct InputKey {
    Key key = Key::A;
    bool down = true;
};
struct InputPadAxis {
    PadAxis axis = PadAxis::LeftX;
    float value = 0;
};
struct InputPadButton {
    PadButton button = PadButton::A;
    bool down = true;
};
// Text for the field being edited, as the platform's text events bring it: committed
// (SDL_TEXTINPUT) or an IME's composition (SDL_TEXTEDITING).
struct TypeText {
    std::string text;
    bool composing = false;
};

// The examiner's sheet (text, JSON or its SVG map) or the drive recording, written now.
struct WriteReport {
    SheetFile kind = SheetFile::Json;
    std::string file;  // as written: relative to where the run started
};
// Fingers and the mouse, as the windowed program feeds them. A place is pixels from the
// screen's top-left corner (as in a screenshot) or the centre of an object's widget.
struct ScreenPlace {
    std::optional<ObjectName> object;
    Vec2 pixels{0, 0};
};
struct Pointer {
    enum class Action { Tap, Down, Move, Up, Drag };
    Action action = Action::Tap;
    std::int64_t id = 0;
    ScreenPlace at;
    ScreenPlace to;  // Drag only
    int frames = 0;  // Drag only
};
// The accelerometer's reading along the screen, in m/s².
struct Tilt {
    Vec3 reading{0, 0, 0};
};
// A picture of the screen as it is now, when the run draws (--screenshot).
struct Screenshot {
    std::string name;
};
}  // namespace step

using StepCommand =
    std::variant<step::SetKey, step::ExpectKey, step::MarkKeys, step::ExpectKeysUnchanged, step::DeviceMemory,
                 step::DevicePlatform, step::Load, step::Frames, step::Seconds, step::TimeScale, step::Call,
                 step::Press, step::SetField, step::Activate, step::ExpectActive, step::ExpectField,
                 step::ExpectLog, step::ExpectSound, step::ExpectScene, step::Print, step::Drive,
                 step::ExpectSpeed, step::ExpectGear, step::Teleport, step::SetVelocity, step::RaiseEvent,
                 step::ExpectPosition, step::Watch, step::ExpectHeard, step::InputKey, step::InputPadAxis,
                 step::InputPadButton, step::TypeText, step::Pointer, step::Tilt, step::Screenshot,
                 step::WaitUntilLog, step::ClockSet, step::ClockAdvance, step::PrintState, step::ExpectState,
                 step::WriteReport>;

struct ScenarioStep {
    int line = 0;
    std::string text;  // the command as written, without its comment
    StepCommand command;
    // The included script the line is in; empty for the scenario's own lines.
    std::string file;
};

struct Scenario {
    std::string file;
    std::vector<ScenarioStep> steps;
};

}  // namespace kerbside
