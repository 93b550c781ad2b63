/*
 * Keeps an object's identity, active flag and components in step with the runtime. Each object
 * holds an id in the runtime's handle table from construction to destruction, and attach gives
 * components theirs. Changes of active state go through Lifecycle.
 */
#include "engine/core/scene_object.h"

#include "engine/core/lifecycle.h"
#include "engine/core/runtime.h"

namespace kerbside {

SceneObject::SceneObject(Runtime& runtime, Scene* scene, std::string name)
    : runtime_(runtime), scene_(scene), name_(std::move(name)) {
    id_ = runtime_.handles().add(this);
}

SceneObject::~SceneObject() {
    // Components first, while the object they belong to is whole.
    components_.clear();
    children_.clear();
    // Removed last, so the id stays registered while components and children are destroyed.
    runtime_.handles().remove(id_);
}

Handle<SceneObject> SceneObject::handle() const {
    return {&runtime_.handles(), id_};
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Lifecycle::propagate(*this, Lifecycle::parentGrants(*this));
}

std::string SceneObject::path() const {
    std::string p = "/" + name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = "/" + o->name_ + p;
    return p;
}

Component& SceneObject::addComponent(const TypeInfo& type) {
    return attach(type.create(), type);
}

// Matches the exact type by address, so a component of a derived type is not found.
Component* SceneObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        if (!c->destroyRequested() && &c->typeInfo() == &type) return c.get();
    }
    return nullptr;
}

Component& SceneObject::attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component& c = *component;
    c.object_ = this;
    c.type_ = &type;
    c.id_ = runtime_.handles().add(&c);
    components_.push_back(std::move(component));
    // Hooks may run from here on, so owner, type, id and list entry are already in place. On an
    // inactive object both calls are skipped.
    if (activeInHierarchy_) {
        Lifecycle::wake(c);
        Lifecycle::enable(c);
    }
    return c;
}

}  // namespace kerbside
