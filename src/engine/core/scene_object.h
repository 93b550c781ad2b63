#pragma once
// SceneObject: a node of a scene: name, tag, active flag, transform, children and the
// components attached to it. Showing or hiding anything in the game is switching an
// object's active flag; an object is active in the hierarchy when it and every parent
// are active. Objects are created through a Scene (or cloned with Runtime::instantiate)
// and destroyed at the end of the frame (Runtime::destroy).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace kerbside {

class Runtime;
class Scene;
class TypeInfo;

class SceneObject {
  public:
    using HandleBase = SceneObject;
    static constexpr const char* kHandleKind = "scene object";

    SceneObject(Runtime& runtime, Scene* scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    Runtime& runtime() const { return runtime_; }
    Handle<SceneObject> handle() const;
    // "/Root/Child/Leaf"
    std::string path() const;
    bool isPrefab() const { return prefab_; }
    bool destroyRequested() const { return destroyRequested_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T& addComponent();
    Component& addComponent(const TypeInfo& type);
    template <class T>
    T* getComponent() const;
    Component* getComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This object first, then its descendants in hierarchy order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    // Depth first, parent before children, siblings in order. `visit` returns false to
    // stop the walk; the walk returns false when stopped.
    template <class F>
    bool walk(F&& visit) const;

  private:
    friend class Transform;
    friend class Scene;
    friend class Runtime;
    friend class Lifecycle;

    Component& attach(std::unique_ptr<Component> component, const TypeInfo& type);

    Runtime& runtime_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object joins a running scene
    bool destroyRequested_ = false;
    bool prefab_ = false;
    HandleId id_;
    Transform transform_{*this};
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace kerbside

#include "engine/core/scene_object_impl.h"
