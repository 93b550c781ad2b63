#pragma once
// DriveRecorder: a ring of the last few minutes of frames (drive_recording.h). Once
// started it takes one frame at the end of every frame of the runtime: the player's car,
// the AI cars and the walkers where they are, each junction's lamps and the player's
// inputs. The frames' storage is made once and reused as the ring wraps, and the scene
// is searched again for what to record only after objects were made or destroyed (at
// most once a second), so a frame costs little.
//
// One per runtime (`runtime.service<DriveRecorder>()`); the program starts it for
// `--record` and for a scenario that writes a recording.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "sheet/drive_recording.h"

namespace kerbside {

class MyGameManager;
class Runtime;
class SceneObject;
class Scene;
class TrafficLightSystem;

class DriveRecorder {
  public:
    static constexpr double kDefaultSeconds = 180;

    explicit DriveRecorder(Runtime& runtime) : runtime_(runtime) {}

    // Keeps the last `seconds` of frames of `frameSeconds` each. A second start changes
    // nothing: the first one's ring goes on.
    void start(double frameSeconds, double seconds = kDefaultSeconds);
    bool started() const { return capacity_ > 0; }

    // One frame: what the end-of-frame hook calls.
    void sample();

    // The frames kept, oldest first, with the actors they name.
    DriveRecording recording() const;
    std::size_t frameCount() const { return size_; }

  private:
    struct Watched {
        Handle<SceneObject> object;
        std::uint16_t actor = 0;
    };
    struct Junction {
        Handle<TrafficLightSystem> lights;
        std::uint16_t actor = 0;
    };
    void refresh(Scene& scene);
    std::uint16_t actorOf(const SceneObject& object, ActorKind kind);

    Runtime& runtime_;
    double frameSeconds_ = 0;
    std::size_t capacity_ = 0;
    std::vector<RecordedFrame> ring_;
    std::size_t next_ = 0;  // slot the next frame goes in
    std::size_t size_ = 0;
    std::uint32_t frames_ = 0;
    std::vector<RecordedActor> actors_;
    std::unordered_map<std::uint64_t, std::uint16_t> actorIds_;  // by object handle
    std::vector<Watched> movers_;                                // cars and walkers
    std::vector<Junction> junctions_;
    Handle<SceneObject> playerCar_;
    Handle<MyGameManager> manager_;
    const Scene* scene_ = nullptr;
    std::uint32_t sinceRefresh_ = 0;
    std::size_t liveHandles_ = 0;  // objects and components alive at the last search
};

}  // namespace kerbside
