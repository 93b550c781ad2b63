#pragma once
// SheetReplay: plays the recorded seconds around a moment of the drive back on the
// running scene. The player's car, the AI cars and the walkers are put at their recorded
// poses frame by frame (the chase camera follows the car as it always does) while the
// game's clock stands still; stop() puts every object of the scene back where it was
// and the time scale as it was, so the drive goes on exactly as the player left it.

#include <cstddef>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "sheet/drive_recording.h"

namespace kerbside {

class Runtime;
class SceneObject;

class SheetReplay {
  public:
    static constexpr double kBefore = 4;  // seconds of the drive shown before the moment
    static constexpr double kAfter = 4;   // and after it

    explicit SheetReplay(Runtime& runtime) : runtime_(runtime) {}

    // Starts playing the frames around `time` (game clock) of what the recorder holds.
    // False, changing nothing, when it holds none of them.
    bool start(double time);
    // Moves on by `seconds` of real time and shows that frame; the replay starts over
    // once it has shown its last frame.
    void advance(double seconds);
    // Puts everything back as it was before start().
    void stop();

    bool playing() const { return playing_; }
    // The recorded game time of the frame shown.
    double shownTime() const;

  private:
    struct Saved {
        Handle<SceneObject> object;
        Vec3 localPosition;
        Quat localRotation;
    };
    void show(const RecordedFrame& frame);

    Runtime& runtime_;
    bool playing_ = false;
    std::vector<RecordedFrame> frames_;
    std::vector<Handle<SceneObject>> actors_;  // by recorded actor number; empty when gone
    std::vector<Saved> saved_;
    double savedTimeScale_ = 1;
    double clock_ = 0;  // real seconds since the first frame
    std::size_t shown_ = 0;
};

}  // namespace kerbside
