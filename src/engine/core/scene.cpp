/*
 * Builds and searches a scene's tree of objects. A new object is first linked under its parent or
 * among the roots, and only then does Lifecycle settle its active state. The name, path and tag
 * searches run over that tree in hierarchy order and skip objects awaiting destruction. Prefabs
 * sit in a separate list that walk does not reach, so those searches never start from one.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/lifecycle.h"
#include "engine/core/runtime.h"

namespace kerbside {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(runtime), name_(std::move(name)), buildIndex_(buildIndex), id_(runtime.nextSceneId()) {}

Scene::~Scene() {
    // Clearing here runs the objects' destructors while every member of the scene still exists;
    // left to the implicit order, ids_ would be gone first.
    roots_.clear();
    prefabs_.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    // A parent from another scene is ignored and the object becomes a root here, so an object and
    // its parent always start in the same scene.
    if (parent && parent->scene_ != this) parent = nullptr;
    auto owned = std::make_unique<SceneObject>(runtime_, this, std::move(name));
    SceneObject& object = *owned;
    if (parent) {
        object.parent_ = parent;
        object.prefab_ = parent->prefab_;
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    // Must follow the linking above: parentGrants is given only the object, so parent_ has to be
    // set by now.
    Lifecycle::propagate(object, Lifecycle::parentGrants(object));
    return object;
}

SceneObject& Scene::createPrefab(std::string name) {
    auto owned = std::make_unique<SceneObject>(runtime_, this, std::move(name));
    // Nothing is propagated for a template, so activeInHierarchy_ stays false and components
    // attached to it are not woken.
    owned->prefab_ = true;
    prefabs_.push_back(std::move(owned));
    return *prefabs_.back();
}

std::size_t Scene::objectCount() const {
    std::size_t n = 0;
    walk([&](SceneObject&) {
        ++n;
        return true;
    });
    return n;
}

namespace {
// An object marked for destruction is hidden even when inactive ones are wanted, although it stays
// in the tree until it is removed.
bool visible(const SceneObject& o, bool includeInactive) {
    return !o.destroyRequested() && (includeInactive || o.activeInHierarchy());
}
}  // namespace

SceneObject* Scene::find(std::string_view name, bool includeInactive) const {
    if (name.find('/') != std::string_view::npos) return findPath(name, includeInactive);
    SceneObject* found = nullptr;
    walk([&](SceneObject& o) {
        if (o.name() == name && visible(o, includeInactive)) found = &o;
        return found == nullptr;
    });
    return found;
}

// For "/Town/Shop/Door", first is "Town" and rest is "Shop/Door", tried on roots only. Without a
// slash after the first name, rest is empty and the starting object itself is the result.
SceneObject* Scene::findPath(std::string_view path, bool includeInactive) const {
    const bool fromRoot = !path.empty() && path.front() == '/';
    if (fromRoot) path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    SceneObject* found = nullptr;
    auto tryFrom = [&](SceneObject& start) {
        if (start.name() != first) return;
        SceneObject* at = &start;
        if (!rest.empty()) {
            Transform* t = start.transform().find(rest);
            at = t ? &t->gameObject() : nullptr;
        }
        // A start whose remaining path fails or ends at a hidden object leaves found null, so the
        // search goes on to the next object of that name.
        if (at && visible(*at, includeInactive)) found = at;
    };
    if (fromRoot) {
        for (const auto& root : roots_) {
            tryFrom(*root);
            if (found) break;
        }
    } else {
        walk([&](SceneObject& o) {
            tryFrom(o);
            return found == nullptr;
        });
    }
    return found;
}

SceneObject* Scene::findWithTag(std::string_view tag, bool includeInactive) const {
    SceneObject* found = nullptr;
    walk([&](SceneObject& o) {
        if (o.tag() == tag && visible(o, includeInactive)) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<SceneObject*> out;
    walk([&](SceneObject& o) {
        if (o.tag() == tag && visible(o, includeInactive)) out.push_back(&o);
        return true;
    });
    return out;
}

void Scene::moveRootTo(SceneObject& root, Scene& target) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == roots_.end() || &target == this) return;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots_.erase(it);
    root.walk([&](SceneObject& o) {
        o.scene_ = &target;
        return true;
    });
    target.roots_.push_back(std::move(owned));
    // The subtree's active state is worked out again because the target may be running when this
    // scene is not, or the reverse.
    Lifecycle::propagate(root, Lifecycle::parentGrants(root));
}

SceneObject* Scene::findById(std::string_view id) const {
    auto it = ids_.find(std::string(id));
    return it == ids_.end() ? nullptr : it->second.get();
}

SceneObject* Scene::findPrefab(std::string_view name) const {
    for (const auto& p : prefabs_)
        if (p->name() == name) return p.get();
    return nullptr;
}

}  // namespace kerbside
