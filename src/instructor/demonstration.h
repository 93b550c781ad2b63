#pragma once
// Demonstration: the run-wide state of "Show me", the instructor's drive of the lesson
// while the player watches. It spans a scene load, so it lives in the runtime
// (runtime.service<Demonstration>()), not in a scene.
//
// A demonstration is one load of the town. The pause window's button arms it for the
// reload it asks for; when the old town unloads for that load, the saved state is put
// under a scratch layer (engine/store/scratch_store.h) and adverts and game-services
// reports are held; the new town's ShowMe claims it and the instructor drives. When that
// town unloads, whichever way the player leaves it, the layer is thrown away with
// everything the drive saved and the real store, adverts and reports are back, before
// the next scene wakes. The controller's own operations run as in any lesson: their sets
// simply land in the layer.

#include <memory>

#include "engine/scene/scene_manager.h"
#include "engine/store/preference_store.h"

namespace kerbside {

class Runtime;

class Demonstration {
  public:
    explicit Demonstration(Runtime& runtime);
    ~Demonstration();
    Demonstration(const Demonstration&) = delete;
    Demonstration& operator=(const Demonstration&) = delete;

    // The load `load` (of the town, asked for just now) is to be a demonstration.
    void arm(std::shared_ptr<const SceneLoad> load);
    bool armed() const { return armed_ != nullptr; }
    // True when the load being swapped in now is the armed one.
    bool armedLoadArriving() const { return armed_ && armed_->done() && !armed_->failed(); }
    // The armed load will not arrive (refused, or another load took its place): disarm.
    void disarmIfLost(const SceneManager& scenes);

    // Under the scratch layer, adverts and reports held; the armed load is spent.
    void enter();
    bool running() const { return scratch_ != nullptr; }
    // The town that arrived takes the running demonstration; false when it is not
    // running or another town has it.
    bool claim();
    // The real store, adverts and reports back; the layer and all it holds thrown away.
    void leave();

  private:
    void hold(bool held);

    Runtime& runtime_;
    std::shared_ptr<const SceneLoad> armed_;
    std::unique_ptr<PreferenceStore> scratch_;
    PreferenceStore* real_ = nullptr;
    bool claimed_ = false;
};

}  // namespace kerbside
