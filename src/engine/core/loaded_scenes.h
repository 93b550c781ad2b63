#pragma once
// LoadedScenes: the scenes a runtime runs now. The active scene (the one new objects
// join, replaced as a whole) and the persistent scene of objects kept across loads,
// which never unloads. Look-ups go over both, the active one first. Loading scenes from
// files is the scene manager's (scene/), which builds on this.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace kerbside {

class Runtime;

class LoadedScenes {
  public:
    explicit LoadedScenes(Runtime& runtime);
    virtual ~LoadedScenes();
    LoadedScenes(const LoadedScenes&) = delete;
    LoadedScenes& operator=(const LoadedScenes&) = delete;

    Scene* active() const { return active_.get(); }
    int activeBuildIndex() const { return active_ ? active_->buildIndex() : -1; }
    Scene& persistent() { return *persistent_; }

    // A new empty scene that replaces the active one at once (tests, tools).
    Scene& createScene(std::string name, int buildIndex = -1);

    // Moves a root object (a child is first made a root) into the persistent scene.
    void keepAcrossLoads(SceneObject& object);

    // Look-ups over the active and the persistent scene.
    SceneObject* find(std::string_view nameOrPath, bool includeInactive = false) const;
    SceneObject* findWithTag(std::string_view tag, bool includeInactive = false) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag, bool includeInactive = false) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        if (active_)
            if (T* c = active_->findObjectOfType<T>(includeInactive)) return c;
        return persistent_->findObjectOfType<T>(includeInactive);
    }
    void forEachLoaded(const std::function<void(Scene&)>& visit);

    // Called by the runtime at the end of every frame, after destroys: where a scene
    // that finished loading swaps in.
    virtual void endOfFrame() {}
    // Every scene unloads (the runtime's last act).
    virtual void unloadAll();

  protected:
    // The old active scene unloads, then `scene` starts as the active one.
    void swapIn(std::unique_ptr<Scene> scene);

    Runtime& runtime_;

  private:
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
};

}  // namespace kerbside
