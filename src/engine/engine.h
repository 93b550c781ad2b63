#pragma once
// Engine: the engine assembled. The runtime core (core/) knows no subsystem; this is
// where the parts meet: it makes a Runtime whose scenes are a SceneManager, installs the
// saved state, and registers every component type the engine provides, so that scene
// files and scenarios can name them. The program, the tools and the tests make their
// runtimes here; game folders then register their own types on it.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preference_store.h"

namespace kerbside {

struct EngineOptions {
    // Saved state; an in-memory store when none is given.
    std::unique_ptr<PreferenceStore> store;
    // Echo the log to stderr.
    bool consoleLog = false;
    // Threads for the work beside the frame, or tasks of the main loop instead (see
    // core/workers.h). Unset: as the build has them, unless KERBSIDE_THREADS=off.
    std::optional<Threads> threads;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Runtime& runtime() { return runtime_; }

  private:
    std::string threadsWarning_;  // a KERBSIDE_THREADS value not understood, for the log
    Runtime runtime_;
};

// Swaps the runtime's saved state for `store` (the program opens the real one once the
// command line has named its folder). A null store changes nothing.
void replaceStore(Runtime& runtime, std::unique_ptr<PreferenceStore> store);

}  // namespace kerbside
