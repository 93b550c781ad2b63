/*
 * Keeps one replaceable scene beside one that is made and started in the constructor and stays
 * allocated as long as this object. A replacement goes through swapIn, which finishes the old
 * scene before it starts the new one. The active scene may be null, so the look-ups test it before
 * falling back to the persistent one.
 */
#include "engine/core/loaded_scenes.h"

#include "engine/core/runtime.h"

namespace kerbside {

LoadedScenes::LoadedScenes(Runtime& runtime)
    : runtime_(runtime), persistent_(std::make_unique<Scene>(runtime, "DontDestroyOnLoad", -1)) {
    runtime_.startScene(*persistent_);
}

LoadedScenes::~LoadedScenes() = default;

Scene& LoadedScenes::createScene(std::string name, int buildIndex) {
    auto scene = std::make_unique<Scene>(runtime_, std::move(name), buildIndex);
    Scene& ref = *scene;
    swapIn(std::move(scene));
    return ref;
}

void LoadedScenes::swapIn(std::unique_ptr<Scene> scene) {
    if (active_) {
        // Unloading comes before the reset, so active() still gives the old scene while it
        // unloads.
        runtime_.unloadScene(*active_);
        active_.reset();
    }
    // Stored before it starts, so code run by startScene already finds the new scene through the
    // look-ups.
    active_ = std::move(scene);
    runtime_.startScene(*active_);
}

void LoadedScenes::keepAcrossLoads(SceneObject& object) {
    // An object already there is left alone, even when it is a child.
    if (object.scene() == persistent_.get()) return;
    // Detached first because moveRootTo takes a root.
    if (object.parent()) object.transform().setParent(nullptr, true);
    if (object.isPrefab()) {
        runtime_.log().error("keepAcrossLoads: " + object.path() + " is a prefab");
        return;
    }
    object.scene()->moveRootTo(object, *persistent_);
}

SceneObject* LoadedScenes::find(std::string_view nameOrPath, bool includeInactive) const {
    if (active_)
        if (SceneObject* o = active_->find(nameOrPath, includeInactive)) return o;
    return persistent_->find(nameOrPath, includeInactive);
}

SceneObject* LoadedScenes::findWithTag(std::string_view tag, bool includeInactive) const {
    if (active_)
        if (SceneObject* o = active_->findWithTag(tag, includeInactive)) return o;
    return persistent_->findWithTag(tag, includeInactive);
}

std::vector<SceneObject*> LoadedScenes::findAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<SceneObject*> out;
    if (active_) out = active_->findAllWithTag(tag, includeInactive);
    for (SceneObject* o : persistent_->findAllWithTag(tag, includeInactive)) out.push_back(o);
    return out;
}

void LoadedScenes::forEachLoaded(const std::function<void(Scene&)>& visit) {
    if (active_) visit(*active_);
    visit(*persistent_);
}

void LoadedScenes::unloadAll() {
    if (active_) {
        runtime_.unloadScene(*active_);
        active_.reset();
    }
    // Unloaded but not reset, so later look-ups still have a scene to ask.
    runtime_.unloadScene(*persistent_);
}

}  // namespace kerbside
