#pragma once
// Runtime: one running game, the context every component reaches. It owns time, the
// scheduler, the main-thread queue and its workers, the type registry, handles, assets, the loaded
// scenes and every service. Nothing of the game is global: tests make as many runtimes
// as they like. frame() runs one frame in the order documented in docs/architecture.md.
//
// The runtime knows no subsystem. The saved state and the scene manager are named here
// only so that every component can reach them as prefs() and scenes(); the engine
// assembly (engine/engine.h) makes them, registers the engine's types and attaches them.
// Make runtimes through it; a bare Runtime serves the core's own tests.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/dispatch.h"
#include "engine/core/handle.h"
#include "engine/core/loaded_scenes.h"
#include "engine/core/log.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/core/scene.h"
#include "engine/core/schedule/scheduler.h"
#include "engine/core/time.h"
#include "engine/core/workers.h"

namespace kerbside {

class PreferenceStore;
class SceneManager;

struct RuntimeOptions {
    // Echo the log to stderr.
    bool consoleLog = false;
    // Makes the runtime's loaded scenes (the engine assembly makes a SceneManager); plain
    // LoadedScenes when empty.
    std::function<std::unique_ptr<LoadedScenes>(Runtime&)> makeScenes;
    // Whether work beside the frame runs on threads or as tasks of the main loop.
    Threads threads = Workers::kBuildHasThreads ? Threads::On : Threads::Off;
};

class Runtime {
  public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Log& log() { return log_; }
    TypeRegistry& types() { return types_; }
    const Time& time() const { return time_; }
    bool setTimeScale(double scale);
    Scheduler& scheduler() { return scheduler_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    // Work beside the frame: on threads, or as tasks the frame runs (see workers.h).
    Workers& workers() { return workers_; }
    AssetLibrary& assets() { return assets_; }
    HandleTable& handles() { return handles_; }
    LoadedScenes& loadedScenes() { return *scenes_; }
    // The scene manager and the saved state that the engine assembly attached; asking a
    // runtime that has none throws std::logic_error.
    SceneManager& scenes() {
        if (!sceneManager_) missingPart("scene manager");
        return *sceneManager_;
    }
    PreferenceStore& prefs() {
        if (!store_) missingPart("preference store");
        return *store_;
    }
    void attach(SceneManager& scenes) { sceneManager_ = &scenes; }
    void attach(PreferenceStore& store) { store_ = &store; }

    // The scene that new objects join; null before the first scene is made or loaded.
    Scene* activeScene() const;

    // A service or a piece of run-wide state of type S, made on first use (from the
    // runtime when S takes one). What the game calls class-wide state lives here.
    template <class S>
    S& service() {
        auto& slot = services_[std::type_index(typeid(S))];
        if (!slot) {
            if constexpr (std::is_constructible_v<S, Runtime&>)
                slot = makeHolder(std::make_unique<S>(*this));
            else
                slot = makeHolder(std::make_unique<S>());
            serviceOrder_.push_back(std::type_index(typeid(S)));
        }
        return *static_cast<S*>(slot->get());
    }
    // Installs `service` as the runtime's S. One that replaces an S made before keeps
    // that one's place in the order services are destroyed in.
    template <class S>
    S& provide(std::unique_ptr<S> service) {
        auto& slot = services_[std::type_index(typeid(S))];
        if (!slot) serviceOrder_.push_back(std::type_index(typeid(S)));
        S& ref = *service;
        slot = makeHolder(std::move(service));
        return ref;
    }
    template <class S>
    S* findService() const {
        auto it = services_.find(std::type_index(typeid(S)));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second->get());
    }

    // One frame of `realSeconds` of real time.
    void frame(double realSeconds);
    // Frames of `frameSeconds` until `seconds` of real time have passed.
    void simulate(double seconds, double frameSeconds = 1.0 / 60.0);
    void runFrames(int count, double frameSeconds = 1.0 / 60.0);

    // Work for the frame's fixed step (the physics world registers here) and for the end
    // of the frame (drawing, in the windowed program).
    void addFixedStepHook(std::function<void()> hook) { fixedStepHooks_.push_back(std::move(hook)); }
    void addRenderHook(std::function<void()> hook) { renderHooks_.push_back(std::move(hook)); }
    // Scene swaps and similar work at the end of the frame, after destroys.
    void addEndOfFrameHook(std::function<void()> hook) { endOfFrameHooks_.push_back(std::move(hook)); }

    // A deep copy of `original` (an object or a prefab) and its children, named
    // "<name>(Clone)". Without a parent it joins the active scene at the original's world
    // pose; under a parent it keeps the original's local pose. Reflected fields are
    // copied; references inside the copied tree point into the copy.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    // Destroyed at the end of the frame (after `delay` seconds of scaled time when given).
    void destroy(SceneObject& object, double delay = 0);
    void destroy(Component& component);

    // Call a component hook, logging (not propagating) what it throws.
    template <class F>
    void guard(Component& component, const char* hook, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            reportHookError(component, hook, e);
        }
    }

    // Quit: components hear onApplicationQuit; the program's loop ends.
    void requestQuit();
    bool quitRequested() const { return quitRequested_; }

    // Lifecycle bookkeeping used by SceneObject and Component.
    void queueStart(Component& component);
    void addLive(Component& component);
    void removeLive(Component& component);
    std::size_t liveComponentCount() const { return liveCount_; }

    // Unloads a scene at once: every object is disabled and destroyed, its timers go.
    void unloadScene(Scene& scene);
    // Runs a scene: every awake (and onEnable) in hierarchy order, then every start.
    void startScene(Scene& scene);
    std::uint32_t nextSceneId() { return ++sceneIds_; }

  private:
    struct Holder {
        virtual ~Holder() = default;
        virtual void* get() = 0;
    };
    template <class S>
    struct TypedHolder final : Holder {
        explicit TypedHolder(std::unique_ptr<S> s) : value(std::move(s)) {}
        void* get() override { return value.get(); }
        std::unique_ptr<S> value;
    };
    template <class S>
    static std::unique_ptr<Holder> makeHolder(std::unique_ptr<S> s) {
        return std::make_unique<TypedHolder<S>>(std::move(s));
    }

    std::unique_ptr<SceneObject> cloneTree(Scene& scene, const SceneObject& original, ObjectRemap& remap,
                                           std::vector<std::pair<const Component*, Component*>>& pairs);
    SceneObject& instantiateImpl(const SceneObject& original, SceneObject* parent, const Vec3* position,
                                 const Quat* rotation);
    void reportHookError(Component& component, const char* hook, const std::exception& e);
    [[noreturn]] static void missingPart(const char* what);
    void fixedStep();
    void runHooks(std::vector<std::function<void()>>& hooks);
    void startPass();
    template <class F>
    void livePass(const char* hook, std::uint8_t bit, F&& call);
    void endOfFrame();
    void applyDestroys();
    void compactLive();
    void addHookSlots(std::uint32_t slot, std::uint8_t hooks);

    Log log_;
    HandleTable handles_;
    TypeRegistry types_;
    Time time_;
    MainThreadQueue mainThread_;
    Workers workers_;
    AssetLibrary assets_;
    Scheduler scheduler_;
    PreferenceStore* store_ = nullptr;      // a service (see provide)
    SceneManager* sceneManager_ = nullptr;  // scenes_, when the assembly made it
    std::unordered_map<std::type_index, std::unique_ptr<Holder>> services_;
    std::vector<std::type_index> serviceOrder_;

    std::vector<Component*> live_;
    std::vector<std::uint8_t> liveHooks_;  // live_[i]'s type's frame hooks (TypeInfo::frameHooks)
    // Per frame hook (fixedUpdate, update, lateUpdate), the slots of live_ whose type has
    // a body for it, in live_'s order: a pass visits those alone, not the thousands of
    // colliders, renderers and widgets of a town that never update.
    std::array<std::vector<std::uint32_t>, 3> hookSlots_;
    std::size_t liveCount_ = 0;
    bool liveHoles_ = false;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<Handle<SceneObject>> destroyObjects_;
    std::vector<std::pair<double, Handle<SceneObject>>> delayedDestroys_;
    std::vector<std::function<void()>> fixedStepHooks_;
    std::vector<std::function<void()>> renderHooks_;
    std::vector<std::function<void()>> endOfFrameHooks_;
    std::uint32_t sceneIds_ = 0;
    bool quitRequested_ = false;
    // Last: making it starts the persistent scene, which uses everything above.
    std::unique_ptr<LoadedScenes> scenes_;
};

}  // namespace kerbside
