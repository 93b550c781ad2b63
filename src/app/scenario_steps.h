#pragma once
// What each scenario command does to a running game, and what it reports: an action
// is done or could not be carried out; an expect passed or failed with what was seen.
// One function per command; runStep picks the one for a parsed step.

#include <cstdint>
#include <functional>
#include <string>

#include "app/scenario.h"

namespace kerbside {

class Runtime;
class StepLog;

struct StepOutcome {
    enum class Kind { Done, Passed, Failed };
    Kind kind = Kind::Done;
    std::string message;

    static StepOutcome done(std::string message) { return {Kind::Done, std::move(message)}; }
    static StepOutcome passed(std::string message) { return {Kind::Passed, std::move(message)}; }
    static StepOutcome failed(std::string message) { return {Kind::Failed, std::move(message)}; }
    // An expect: passed or failed by `held`, with the same account of what was seen.
    static StepOutcome check(bool held, std::string message) {
        return {held ? Kind::Passed : Kind::Failed, std::move(message)};
    }
};

// Takes a picture of the screen into the file NAME.png beside the run's screenshot;
// false, with why, when it could not. Empty in a run that does not draw.
using PictureTaker = std::function<bool(const std::string& name, std::string& said)>;

struct StepContext {
    Runtime& runtime;
    double frameSeconds;
    const StepLog& log;  // this step's warnings and errors so far
    const PictureTaker* picture = nullptr;
};

// Runs `count` frames of the fixed frame time, waiting for a load's parse and for
// background work before each (scenario_steps.cpp).
void runSettledFrames(StepContext& ctx, std::int64_t count);

StepOutcome runStep(StepContext& ctx, const StepCommand& command);

// Whether `seen` meets a "count N" / "at least N" / "at most N", and the words for it:
// "exactly 2", "at least 1".
bool countHolds(const step::Count& count, std::int64_t seen);
std::string describeCount(const step::Count& count);

// Saved keys, time and scenes (scenario_steps.cpp).
StepOutcome runStep(StepContext& ctx, const step::SetKey& s);
StepOutcome runStep(StepContext& ctx, const step::ExpectKey& s);
StepOutcome runStep(StepContext& ctx, const step::MarkKeys& s);
StepOutcome runStep(StepContext& ctx, const step::ExpectKeysUnchanged& s);
StepOutcome runStep(StepContext& ctx, const step::Load& s);
StepOutcome runStep(StepContext& ctx, const step::Frames& s);
StepOutcome runStep(StepContext& ctx, const step::Seconds& s);
StepOutcome runStep(StepContext& ctx, const step::TimeScale& s);
StepOutcome runStep(StepContext& ctx, const step::ExpectLog& s);
StepOutcome runStep(StepContext& ctx, const step::ExpectScene& s);
StepOutcome runStep(StepContext& ctx, const step::WaitUntilLog& s);
// Objects, their components and fields (object_steps.cpp).
StepOutcome runStep(StepContext& ctx, const step::Call& s);
StepOutcome runStep(StepContext& ctx, const step::SetField& s);
StepOutcome runStep(StepContext& ctx, const step::Activate& s);
StepOutcome runStep(StepContext& ctx, const step::ExpectActive& s);
StepOutcome runStep(StepContext& ctx, const step::ExpectField& s);
StepOutcome runStep(StepContext& ctx, const step::Print& s);
// The UI, audio and platform services (service_steps.cpp).
StepOutcome runStep(StepContext& ctx, const step::Press& s);
StepOutcome runStep(StepContext& ctx, const step::ExpectSound& s);
StepOutcome runStep(StepContext& ctx, const step::DeviceMemory& s);
StepOutcome runStep(StepContext& ctx, const step::DevicePlatform& s);
// Run-time state, read only (state_steps.cpp).
StepOutcome runStep(StepContext& ctx, const step::PrintState& s);
StepOutcome runStep(StepContext& ctx, const step::ExpectState& s);
// The device's local clock (clock_steps.cpp).
StepOutcome runStep(StepContext& ctx, const step::ClockSet& s);
StepOutcome runStep(StepContext& ctx, const step::ClockAdvance& s);
// The examiner's sheet and the drive recording (report_steps.cpp).
StepOutcome runStep(StepContext& ctx, const step::WriteReport& s);
// The car (car_steps.cpp).
StepOutcome runStep(StepContext& ctx, const step::Drive& s);
StepOutcome runStep(StepContext& ctx, const step::ExpectSpeed& s);
StepOutcome runStep(StepContext& ctx, const step::ExpectGear& s);
// Bodies and physics events (physics_steps.cpp, event_steps.cpp).
StepOutcome runStep(StepContext& ctx, const step::Teleport& s);
StepOutcome runStep(StepContext& ctx, const step::SetVelocity& s);
StepOutcome runStep(StepContext& ctx, const step::ExpectPosition& s);
StepOutcome runStep(StepContext& ctx, const step::RaiseEvent& s);
StepOutcome runStep(StepContext& ctx, const step::Watch& s);
StepOutcome runStep(StepContext& ctx, const step::ExpectHeard& s);
// The keyboard and the gamepad (input_steps.cpp).
StepOutcome runStep(StepContext& ctx, const step::InputKey& s);
StepOutcome runStep(StepContext& ctx, const step::TypeText& s);
StepOutcome runStep(StepContext& ctx, const step::InputPadAxis& s);
StepOutcome runStep(StepContext& ctx, const step::InputPadButton& s);
// Fingers, the mouse and tilt (pointer_steps.cpp); pictures (service_steps.cpp).
StepOutcome runStep(StepContext& ctx, const step::Pointer& s);
StepOutcome runStep(StepContext& ctx, const step::Tilt& s);
StepOutcome runStep(StepContext& ctx, const step::Screenshot& s);

}  // namespace kerbside
