#pragma once
// Game time. The frame's scaled time (what gameplay, ScheduledCalls and TimedSequences
// follow) is the real frame time multiplied by the time scale, which is global to the
// runtime: 1 while driving, 0.01 behind the pause and failure windows. Physics runs in
// fixed steps of 0.02 s of scaled time.

#include <cstdint>

namespace kerbside {

class Time {
  public:
    // Scaled seconds of this frame (the fixed step inside fixedUpdate).
    double deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // The game clock: scaled seconds since the runtime started.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    double timeScale() const { return timeScale_; }
    // Negative or non-finite scales are refused (kept as they were).
    bool setTimeScale(double scale);
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // The longest real frame the game clock follows; a stall is not replayed in full.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

  private:
    friend class Runtime;
    double timeScale_ = 1.0;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedDeltaTime_ = 0.02;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace kerbside
