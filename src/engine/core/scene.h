#pragma once
// Scene: the tree of objects of one loaded scene file (or one built by code), and its
// prefabs: templates that are never awake and are only cloned. Look-ups follow the
// common engines: by default they see only objects active in the hierarchy.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/scene_object.h"

namespace kerbside {

class Runtime;

class Scene {
  public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    std::uint32_t id() const { return id_; }
    // True once the scene runs (its objects woke); objects added later wake at once.
    bool running() const { return running_; }
    Runtime& runtime() const { return runtime_; }

    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // A template that lives with the scene, never wakes, and is found by no look-up.
    SceneObject& createPrefab(std::string name);

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    const std::vector<std::unique_ptr<SceneObject>>& prefabs() const { return prefabs_; }
    std::size_t objectCount() const;

    // Walks every object of the tree in hierarchy order (prefabs excluded).
    template <class F>
    void walk(F&& visit) const {
        for (const auto& root : roots_) {
            if (!root->walk(visit)) return;
        }
    }

    SceneObject* find(std::string_view name, bool includeInactive = false) const;
    // "Root/Child" finds a "Root" anywhere then walks down; "/Root/Child" starts at a root.
    SceneObject* findPath(std::string_view path, bool includeInactive = false) const;
    SceneObject* findWithTag(std::string_view tag, bool includeInactive = false) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag, bool includeInactive = false) const;
    SceneObject* findPrefab(std::string_view name) const;
    // The object (or prefab) a scene file gave this id, while it lives.
    SceneObject* findById(std::string_view id) const;
    void setId(std::string id, SceneObject& object) { ids_[std::move(id)] = object.handle(); }
    // Moves a root object and its subtree into `target` as they are.
    void moveRootTo(SceneObject& root, Scene& target);
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        walk([&](SceneObject& o) {
            if (includeInactive || o.activeInHierarchy()) found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        walk([&](SceneObject& o) {
            if (includeInactive || o.activeInHierarchy())
                for (T* c : o.getComponents<T>()) out.push_back(c);
            return true;
        });
        return out;
    }

  private:
    friend class Runtime;
    friend class Lifecycle;
    friend class SceneObject;
    friend class Transform;

    Runtime& runtime_;
    std::string name_;
    int buildIndex_;
    std::uint32_t id_;
    bool running_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<SceneObject>> prefabs_;
    std::unordered_map<std::string, Handle<SceneObject>> ids_;
};

}  // namespace kerbside
