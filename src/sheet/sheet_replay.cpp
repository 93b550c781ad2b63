#include "sheet/sheet_replay.h"

#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/scene/scene_manager.h"
#include "level/my_game_manager.h"
#include "sheet/drive_recorder.h"
#include "world/ai_move.h"
#include "world/pedestrians.h"

namespace kerbside {

namespace {

// The objects the recorder follows, by path, in the order one walk of the scene meets
// them: two objects of the same path are told apart by the order they were first seen.
std::map<std::string, std::vector<SceneObject*>> moversByPath(Scene& scene) {
    std::map<std::string, std::vector<SceneObject*>> found;
    scene.walk([&](SceneObject& o) {
        const MyGameManager* manager = o.getComponent<MyGameManager>();
        if (manager && manager->PlayerCar.get())
            found[manager->PlayerCar->path()].push_back(manager->PlayerCar.get());
        if (o.getComponent<AIMove>() || o.getComponent<Pedestrians>()) found[o.path()].push_back(&o);
        return true;
    });
    return found;
}

}  // namespace

bool SheetReplay::start(double time) {
    if (playing_) stop();
    Scene* scene = runtime_.scenes().active();
    const DriveRecorder& recorder = runtime_.service<DriveRecorder>();
    if (!scene || !recorder.started()) return false;
    const DriveRecording recording = recorder.recording();
    const std::span<const RecordedFrame> around = framesAround(recording, time, kBefore, kAfter);
    if (around.empty()) return false;

    std::map<std::string, std::vector<SceneObject*>> movers = moversByPath(*scene);
    std::map<std::string, std::size_t> taken;
    actors_.assign(recording.actors.size(), {});
    saved_.clear();
    for (std::size_t a = 0; a < recording.actors.size(); ++a) {
        const RecordedActor& actor = recording.actors[a];
        if (actor.kind == ActorKind::Junction) continue;
        const auto it = movers.find(actor.name);
        std::size_t& next = taken[actor.name];
        if (it == movers.end() || next >= it->second.size()) continue;
        actors_[a] = it->second[next++]->handle();
    }
    // Everything's place is kept, not only the actors': what follows them (the chase
    // camera, a car's turned body) moves with them while they are shown elsewhere.
    scene->walk([&](SceneObject& o) {
        saved_.push_back({o.handle(), o.transform().localPosition(), o.transform().localRotation()});
        return true;
    });
    frames_.assign(around.begin(), around.end());
    savedTimeScale_ = runtime_.time().timeScale();
    // The clock stands still while the drive is shown: nothing the game does underneath
    // can move what the replay put somewhere else.
    runtime_.setTimeScale(0);
    playing_ = true;
    clock_ = 0;
    shown_ = 0;
    show(frames_.front());
    return true;
}

void SheetReplay::advance(double seconds) {
    if (!playing_) return;
    clock_ += seconds;
    const double from = frames_.front().time;
    if (from + clock_ > frames_.back().time) clock_ = 0, shown_ = 0;
    while (shown_ + 1 < frames_.size() && frames_[shown_ + 1].time <= from + clock_) ++shown_;
    show(frames_[shown_]);
}

void SheetReplay::show(const RecordedFrame& frame) {
    for (const RecordedPose& pose : frame.poses) {
        if (pose.actor >= actors_.size()) continue;
        if (SceneObject* object = actors_[pose.actor].get()) {
            object->transform().setPosition(pose.position);
            object->transform().setRotation(pose.rotation);
        }
    }
}

double SheetReplay::shownTime() const {
    return playing_ ? frames_[shown_].time : 0;
}

void SheetReplay::stop() {
    if (!playing_) return;
    for (const Saved& s : saved_) {
        SceneObject* object = s.object.get();
        if (!object) continue;
        // Only what moved is set: setting a place is not free (a body is teleported, a
        // rotation made unit length).
        Transform& t = object->transform();
        if (!(t.localPosition() == s.localPosition) || !(t.localRotation() == s.localRotation))
            t.restoreLocalPose(s.localPosition, s.localRotation);
    }
    runtime_.setTimeScale(savedTimeScale_);
    playing_ = false;
    frames_.clear();
    actors_.clear();
    saved_.clear();
}

}  // namespace kerbside
