#include "engine/core/runtime.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "engine/core/lifecycle.h"

namespace kerbside {

TypeRegistry& typesOf(Runtime& runtime) {
    return runtime.types();
}

Runtime::Runtime(RuntimeOptions options)
    : workers_(options.threads, &log_),
      scheduler_(*this),
      scenes_(options.makeScenes ? options.makeScenes(*this) : std::make_unique<LoadedScenes>(*this)) {
    // scenes_ is declared last so that everything the persistent scene's start touches exists.
    if (options.consoleLog) log_.enableConsole();
}

Runtime::~Runtime() {
    scenes_->unloadAll();
    // Services go in the reverse of the order they were made in.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
}

bool Runtime::setTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0) {
        log_.error("time scale " + std::to_string(scale) + " refused: it must be 0 or more");
        return false;
    }
    time_.timeScale_ = scale;
    return true;
}

void Runtime::missingPart(const char* what) {
    throw std::logic_error(std::string("this runtime has no ") + what +
                           ": make it with kerbside::Engine (engine/engine.h)");
}

Scene* Runtime::activeScene() const {
    return scenes_->active();
}

void Runtime::reportHookError(Component& component, const char* hook, const std::exception& e) {
    log_.error(component.typeName() + "." + hook + " on " + component.gameObject().path() + ": " + e.what());
}

// ---- the frame --------------------------------------------------------------

void Runtime::frame(double realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
    const double dt = std::min(realSeconds, Time::kMaximumDeltaTime);
    time_.unscaledDeltaTime_ = dt;
    time_.deltaTime_ = dt * time_.timeScale_;
    time_.unscaledTime_ += dt;
    time_.time_ += time_.deltaTime_;
    ++time_.frameCount_;

    // Without threads, the work that would be on them takes its turn here, so that what it
    // posts is drained at once, as a quick thread's answer would be.
    workers_.runTasks();
    mainThread_.drain(
        [&](const std::exception& e) { log_.error(std::string("main-thread work failed: ") + e.what()); });

    time_.fixedAccumulator_ += time_.deltaTime_;
    // The slack keeps 0.02 s frames from skipping a step to rounding.
    while (time_.fixedAccumulator_ >= time_.fixedDeltaTime_ - 1e-9) {
        time_.fixedAccumulator_ -= time_.fixedDeltaTime_;
        fixedStep();
    }

    startPass();
    livePass("update", TypeInfo::kUpdate, [](Component& c) { c.update(); });
    scheduler_.runDue();
    livePass("lateUpdate", TypeInfo::kLateUpdate, [](Component& c) { c.lateUpdate(); });
    runHooks(renderHooks_);
    endOfFrame();
}

void Runtime::fixedStep() {
    time_.fixedTime_ += time_.fixedDeltaTime_;
    time_.inFixedStep_ = true;
    livePass("fixedUpdate", TypeInfo::kFixedUpdate, [](Component& c) { c.fixedUpdate(); });
    runHooks(fixedStepHooks_);
    time_.inFixedStep_ = false;
}

void Runtime::runHooks(std::vector<std::function<void()>>& hooks) {
    // By index over the length at the start: a hook may add hooks (a service made on
    // first use registers its own), which run from the next pass.
    const std::size_t n = hooks.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto hook = hooks[i];
        hook();
    }
}

void Runtime::simulate(double seconds, double frameSeconds) {
    if (!(frameSeconds > 0)) return;
    const auto frames = static_cast<std::int64_t>(std::ceil(seconds / frameSeconds - 1e-9));
    for (std::int64_t i = 0; i < frames && !quitRequested_; ++i) frame(frameSeconds);
}

void Runtime::runFrames(int count, double frameSeconds) {
    for (int i = 0; i < count && !quitRequested_; ++i) frame(frameSeconds);
}

void Runtime::queueStart(Component& component) {
    if (component.startQueued_) return;
    component.startQueued_ = true;
    startQueue_.push_back(component.handle());
}

void Runtime::startPass() {
    // What a start queues (a component added inside it) starts in this pass too, after
    // everything that was waiting before it.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || c->destroyRequested_ || !c->live_) continue;  // starts when next enabled
        c->started_ = true;
        guard(*c, "start", [&] { c->start(); });
        if (c->live_) addLive(*c);
    }
    startQueue_.clear();
}

void Runtime::addLive(Component& component) {
    if (component.liveIndex_ >= 0) return;
    const std::uint8_t hooks = component.type_ ? component.type_->frameHooks() : TypeInfo::kAllFrameHooks;
    component.liveIndex_ = static_cast<std::int32_t>(live_.size());
    addHookSlots(static_cast<std::uint32_t>(live_.size()), hooks);
    live_.push_back(&component);
    liveHooks_.push_back(hooks);
    ++liveCount_;
}

void Runtime::addHookSlots(std::uint32_t slot, std::uint8_t hooks) {
    for (std::size_t k = 0; k < hookSlots_.size(); ++k)
        if (hooks & (1u << k)) hookSlots_[k].push_back(slot);
}

void Runtime::removeLive(Component& component) {
    if (component.liveIndex_ < 0) return;
    live_[static_cast<std::size_t>(component.liveIndex_)] = nullptr;
    component.liveIndex_ = -1;
    liveHoles_ = true;
    --liveCount_;
}

template <class F>
void Runtime::livePass(const char* hook, std::uint8_t bit, F&& call) {
    // A snapshot by length: what a callback adds runs from the next pass; what it
    // removes is a hole that is skipped. Only the components whose type has a body for
    // this hook are visited: most of a town's components (colliders, bodies, renderers)
    // never update. By index, as a callback may grow both lists.
    const std::vector<std::uint32_t>& slots = hookSlots_[static_cast<std::size_t>(std::countr_zero(bit))];
    const std::size_t n = slots.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Component* c = live_[slots[i]]) guard(*c, hook, [&] { call(*c); });
    }
}

void Runtime::compactLive() {
    if (!liveHoles_) return;
    for (std::vector<std::uint32_t>& slots : hookSlots_) slots.clear();
    std::size_t out = 0;
    for (std::size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c) continue;
        c->liveIndex_ = static_cast<std::int32_t>(out);
        liveHooks_[out] = liveHooks_[i];
        addHookSlots(static_cast<std::uint32_t>(out), liveHooks_[out]);
        live_[out++] = c;
    }
    live_.resize(out);
    liveHooks_.resize(out);
    liveHoles_ = false;
}

void Runtime::endOfFrame() {
    for (auto& [due, object] : delayedDestroys_) {
        if (due <= time_.time_ && object) destroy(*object);
    }
    std::erase_if(delayedDestroys_, [&](auto& d) { return d.first <= time_.time_ || !d.second; });
    applyDestroys();
    runHooks(endOfFrameHooks_);
    scenes_->endOfFrame();
    compactLive();
}

// ---- objects ----------------------------------------------------------------

void Runtime::destroy(SceneObject& object, double delay) {
    if (delay > 0) {
        delayedDestroys_.emplace_back(time_.time_ + delay, object.handle());
        return;
    }
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyObjects_.push_back(object.handle());
}

void Runtime::destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    destroyComponents_.push_back(component.handle());
}

void Runtime::applyDestroys() {
    // onDestroy may destroy more; those go in the same frame. The bound stops a loop of
    // components that keep making and destroying each other.
    for (int round = 0; round < 16 && !(destroyComponents_.empty() && destroyObjects_.empty()); ++round) {
        auto components = std::move(destroyComponents_);
        auto objects = std::move(destroyObjects_);
        destroyComponents_.clear();
        destroyObjects_.clear();
        for (auto& h : components) {
            Component* c = h.get();
            if (!c) continue;
            Lifecycle::teardownComponent(*c);
            auto& list = c->object_->components_;
            std::erase_if(list, [&](const auto& p) { return p.get() == c; });
        }
        for (auto& h : objects) {
            SceneObject* o = h.get();
            if (!o) continue;
            Lifecycle::teardown(*o);
            if (!h.get()) continue;     // an onDestroy removed it already
            o->transform_.markDirty();  // its parent stops counting it as a clean child
            auto& owner =
                o->parent_ ? o->parent_->children_ : (o->prefab_ ? o->scene_->prefabs_ : o->scene_->roots_);
            std::erase_if(owner, [&](const auto& p) { return p.get() == o; });
        }
    }
}

void Runtime::unloadScene(Scene& scene) {
    // By index, with the length read each time: an onDisable or onDestroy may make
    // objects, which join this scene and go with it.
    for (std::size_t i = 0; i < scene.roots_.size(); ++i) Lifecycle::teardown(*scene.roots_[i]);
    scene.running_ = false;
    scene.roots_.clear();
    scene.prefabs_.clear();
    scheduler_.dropOrphans();
    std::erase_if(delayedDestroys_, [](auto& d) { return !d.second; });
}

void Runtime::startScene(Scene& scene) {
    if (scene.running_) return;
    scene.running_ = true;
    // Every awake of the scene, then every start.
    for (std::size_t i = 0; i < scene.roots_.size(); ++i) Lifecycle::propagate(*scene.roots_[i], true);
    startPass();
}

void Runtime::requestQuit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    // Who hears it is taken first: a hook may make, destroy or unload objects. What it
    // makes does not hear this quit; what goes before its turn is skipped.
    std::vector<Handle<Component>> listeners;
    scenes_->forEachLoaded([&](Scene& scene) {
        scene.walk([&](SceneObject& o) {
            for (auto& c : o.components_)
                if (c->awoken_) listeners.push_back(c->handle());
            return true;
        });
    });
    for (const auto& h : listeners) {
        Component* c = h.get();
        if (c && c->awoken_) guard(*c, "onApplicationQuit", [&] { c->onApplicationQuit(); });
    }
}

// ---- instantiate ------------------------------------------------------------

// Copies the tree of `original` without waking anything: the copy is not part of any
// scene until instantiate links it in. Fields are copied once every clone exists.
std::unique_ptr<SceneObject> Runtime::cloneTree(Scene& scene, const SceneObject& original, ObjectRemap& remap,
                                                std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto clone = std::make_unique<SceneObject>(*this, &scene, original.name());
    clone->tag_ = original.tag_;
    clone->activeSelf_ = original.activeSelf_;
    clone->transform_.setLocalPosition(original.transform_.localPosition());
    clone->transform_.setLocalRotation(original.transform_.localRotation());
    clone->transform_.setLocalScale(original.transform_.localScale());
    remap.objects[&original] = clone.get();
    for (const auto& c : original.components_) {
        if (c->destroyRequested_) continue;
        Component& copy = clone->attach(c->typeInfo().create(), c->typeInfo());
        copy.enabled_ = c->enabled_;
        remap.components[c.get()] = &copy;
        pairs.emplace_back(c.get(), &copy);
    }
    for (const auto& child : original.children_) {
        auto childClone = cloneTree(scene, *child, remap, pairs);
        childClone->parent_ = clone.get();
        clone->children_.push_back(std::move(childClone));
    }
    return clone;
}

SceneObject& Runtime::instantiateImpl(const SceneObject& original, SceneObject* parent, const Vec3* position,
                                      const Quat* rotation) {
    Scene* scene = parent ? parent->scene_ : activeScene();
    if (!scene) scene = &scenes_->createScene("Untitled");
    ObjectRemap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::unique_ptr<SceneObject> root = cloneTree(*scene, original, remap, pairs);
    for (auto& [from, to] : pairs) {
        for (const FieldInfo& f : from->typeInfo().fields()) f.copy(*to, *from, remap);
    }
    SceneObject& clone = *root;
    clone.name_ = original.name() + "(Clone)";
    clone.parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(root));
    else
        scene->roots_.push_back(std::move(root));
    clone.transform_.markDirtyForce();
    if (position) clone.transform_.setPosition(*position);
    if (rotation) clone.transform_.setRotation(*rotation);
    // Join the scene, then wake as one tree.
    Lifecycle::propagate(clone, Lifecycle::parentGrants(clone));
    return clone;
}

SceneObject& Runtime::instantiate(const SceneObject& original, SceneObject* parent) {
    if (parent) return instantiateImpl(original, parent, nullptr, nullptr);
    const Vec3 position = original.transform().position();
    const Quat rotation = original.transform().rotation();
    return instantiateImpl(original, nullptr, &position, &rotation);
}

SceneObject& Runtime::instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                  SceneObject* parent) {
    return instantiateImpl(original, parent, &position, &rotation);
}

}  // namespace kerbside
