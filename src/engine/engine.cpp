#include "engine/engine.h"

#include "engine/engine_types.h"

namespace kerbside {

namespace {

RuntimeOptions coreOptions(const EngineOptions& options, std::string& warning) {
    RuntimeOptions core;
    core.consoleLog = options.consoleLog;
    core.threads = options.threads ? *options.threads : Workers::fromEnvironment(warning);
    core.makeScenes = [](Runtime& runtime) -> std::unique_ptr<LoadedScenes> {
        return std::make_unique<SceneManager>(runtime);
    };
    return core;
}

}  // namespace

Engine::Engine(EngineOptions options) : runtime_(coreOptions(options, threadsWarning_)) {
    if (!threadsWarning_.empty()) runtime_.log().warning(threadsWarning_);
    // The store is the first service, so it is the last to go: services that save on
    // their way out still can.
    replaceStore(runtime_, options.store ? std::move(options.store) : PreferenceStore::inMemory());
    runtime_.attach(static_cast<SceneManager&>(runtime_.loadedScenes()));
    registerEngineTypes(runtime_.types());
}

void replaceStore(Runtime& runtime, std::unique_ptr<PreferenceStore> store) {
    if (store) runtime.attach(runtime.provide(std::move(store)));
}

}  // namespace kerbside
