/*
 * Samples the active scene into a fixed ring of frames and copies the ring out, oldest first, on
 * request. start() sizes the ring and hooks sample() to the end of the frame; sample() calls
 * refresh() when the scene or its objects changed, then reads poses, lamps and inputs through the
 * handles that refresh() collected. Actor numbers belong to object handles and outlive a refresh,
 * so frames already in the ring keep naming the right actor.
 */
#include "sheet/drive_recorder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/vehicle/vehicle_controller.h"
#include "level/my_game_manager.h"
#include "world/ai_move.h"
#include "world/pedestrians.h"
#include "world/traffic_light_system.h"

namespace kerbside {

namespace {

// The scene is searched again when objects were made or destroyed since the last search,
// at most this often.
constexpr double kRefreshSeconds = 1;
// 1048576 frames, nearly five hours at 60 frames a second; it bounds the ring when the frame time
// is tiny or the span is huge.
constexpr std::size_t kMaxFrames = 1u << 20;

// The generation fills the upper half, so an object that reuses an old index still gets its own
// key: generation 2, index 5 gives 0x200000005.
std::uint64_t key(const SceneObject& object) {
    const HandleId id = object.handle().id();
    return (std::uint64_t{id.generation} << 32) | id.index;
}

// A list shorter than the number of approaches, or a lamp that is gone, counts as unlit.
bool lit(const std::vector<Handle<SceneObject>>& lamps, int approach) {
    if (approach >= static_cast<int>(lamps.size())) return false;
    const SceneObject* lamp = lamps[static_cast<std::size_t>(approach)].get();
    return lamp && lamp->activeSelf();
}

// Packs two bits per approach, approach 0 lowest, so a byte has room for four. Green (3) wins over
// yellow (2) and yellow over red (1); 0 is dark. Approach 0 green and approach 1 red give 3 | (1
// << 2) = 7.
std::uint8_t lampsOf(const TrafficLightSystem& lights) {
    std::uint8_t bits = 0;
    for (int a = 0; a < TrafficLightSystem::kApproaches; ++a) {
        const std::uint8_t state = lit(lights.GLights, a)   ? 3
                                   : lit(lights.YLights, a) ? 2
                                   : lit(lights.RLights, a) ? 1
                                                            : 0;
        bits = static_cast<std::uint8_t>(bits | (state << (2 * a)));
    }
    return bits;
}

}  // namespace

void DriveRecorder::start(double frameSeconds, double seconds) {
    if (started()) return;
    frameSeconds_ = frameSeconds;
    // The floor of 1e-6 keeps a zero frame time from dividing by zero. 180 s of 0.02 s frames make
    // 9000 slots.
    double frames = std::ceil(seconds / std::max(frameSeconds, 1e-6));
    if (!(frames >= 1)) frames = 1;  // a time that is no number keeps one frame
    // Capped before the cast, because converting a double too large for size_t is undefined.
    capacity_ = static_cast<std::size_t>(std::min(frames, static_cast<double>(kMaxFrames)));
    ring_.resize(capacity_);
    // The hook holds this, so the recorder must stay in place for as long as the runtime can call
    // it.
    runtime_.addEndOfFrameHook([this] { sample(); });
}

std::uint16_t DriveRecorder::actorOf(const SceneObject& object, ActorKind kind) {
    // The number offered is the index the actor takes in actors_, so it is right only while each
    // new number is matched by the push_back below. A known object keeps its first number, kind
    // and path.
    const auto [it, added] = actorIds_.try_emplace(key(object), static_cast<std::uint16_t>(actors_.size()));
    if (added) {
        // More than 65 535 actors in one drive share the last number rather than wrap.
        if (actors_.size() >= std::numeric_limits<std::uint16_t>::max())
            it->second = std::numeric_limits<std::uint16_t>::max() - 1;
        else
            actors_.push_back({kind, object.path()});
    }
    return it->second;
}

// One walk over the scene finds everything worth recording: the controller (and through
// it the player's car, always the first actor), the AI cars, the walkers and every
// junction, switched on or not: a traffic group switched on later is recorded from its
// first frame, and each frame skips what is switched off.
void DriveRecorder::refresh(Scene& scene) {
    scene_ = &scene;
    sinceRefresh_ = 0;
    liveHandles_ = runtime_.handles().liveCount();
    movers_.clear();
    junctions_.clear();
    playerCar_ = {};
    manager_ = {};
    std::vector<std::pair<SceneObject*, ActorKind>> found;
    std::vector<const TrafficLightSystem*> lights;
    scene.walk([&](SceneObject& o) {  // every object, switched on or not
        // The first controller found in the walk is kept; later ones are ignored.
        if (const MyGameManager* m = o.getComponent<MyGameManager>(); m && !manager_) manager_ = handleOf(*m);
        if (const TrafficLightSystem* l = o.getComponent<TrafficLightSystem>()) lights.push_back(l);
        // An object with both components is recorded once, as an AI car.
        if (o.getComponent<AIMove>())
            found.emplace_back(&o, ActorKind::AICar);
        else if (o.getComponent<Pedestrians>())
            found.emplace_back(&o, ActorKind::Walker);
        return true;
    });
    if (const MyGameManager* m = manager_.get()) {
        if (const SceneObject* car = m->PlayerCar.get()) {
            playerCar_ = car->handle();
            movers_.push_back({playerCar_, actorOf(*car, ActorKind::PlayerCar)});
        }
    }
    for (const auto& [object, kind] : found) movers_.push_back({object->handle(), actorOf(*object, kind)});
    for (const TrafficLightSystem* l : lights)
        junctions_.push_back({handleOf(*l), actorOf(l->gameObject(), ActorKind::Junction)});
}

void DriveRecorder::sample() {
    Scene* scene = runtime_.scenes().active();
    if (!scene || !started()) return;
    ++sinceRefresh_;
    // Both conditions are needed: with 0.02 s frames a search waits for 50 frames and for a
    // changed live count. A change of scene skips the wait, since the old handles belong to the
    // other scene.
    const bool due =
        sinceRefresh_ * frameSeconds_ >= kRefreshSeconds && runtime_.handles().liveCount() != liveHandles_;
    if (scene != scene_ || due) refresh(*scene);

    RecordedFrame& f = ring_[next_];
    f.time = runtime_.time().time();
    // Goes on counting when the ring wraps, so it numbers the frame within the drive and not the
    // slot.
    f.frame = frames_++;
    f.poses.clear();
    f.lights.clear();
    // The slot may hold inputs from a lap ago, and the code below fills them only when there is a
    // car.
    f.inputs = {};
    for (const Watched& w : movers_) {
        const SceneObject* o = w.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        const Transform& t = o->transform();
        f.poses.push_back({w.actor, t.position(), t.rotation()});
    }
    for (const Junction& j : junctions_)
        if (const TrafficLightSystem* lights = j.lights.get())
            f.lights.push_back({j.actor, lampsOf(*lights), lights->timer()});
    if (const SceneObject* car = playerCar_.get()) {
        if (const VehicleController* c = car->getComponent<VehicleController>()) {
            const VehicleInput in = c->combinedInput();
            f.inputs.throttle = in.throttle;
            f.inputs.brake = in.brake;
            f.inputs.steer = in.steer;
            f.inputs.kmh = c->speed();
            // Clamped first, so the narrowing to 8 bits cannot change the value.
            f.inputs.gear = static_cast<std::int8_t>(std::clamp(c->gear(), -128, 127));
            if (in.handbrake) f.inputs.flags |= RecordedInputs::Handbrake;
        }
    }
    if (const MyGameManager* m = manager_.get(); m && playerCar_) {
        using I = RecordedInputs;
        // Or-ed in, to keep the handbrake bit set above.
        f.inputs.flags |=
            static_cast<std::uint8_t>((m->engineOn ? I::Engine : 0) | (m->seatbelton ? I::SeatBelt : 0) |
                                      (m->LeftON ? I::LeftIndicator : 0) |
                                      (m->RightON ? I::RightIndicator : 0) | (m->hazardon ? I::Hazard : 0));
    }
    next_ = (next_ + 1) % capacity_;
    size_ = std::min(size_ + 1, capacity_);
}

DriveRecording DriveRecorder::recording() const {
    DriveRecording out;
    out.frameSeconds = frameSeconds_;
    out.actors = actors_;
    out.frames.reserve(size_);
    // With 5 slots and next_ at 2, a full ring starts at (2 + 5 - 5) % 5 = 2, and one holding 2
    // frames at (2 + 5 - 2) % 5 = 0. The max avoids a modulo by zero before start().
    const std::size_t oldest = (next_ + capacity_ - size_) % std::max<std::size_t>(capacity_, 1);
    for (std::size_t i = 0; i < size_; ++i) out.frames.push_back(ring_[(oldest + i) % capacity_]);
    return out;
}

}  // namespace kerbside
