#pragma once
// SceneManager: the loaded scenes (core/loaded_scenes.h) plus the build list (build
// index -> scene file) and asynchronous loads. A load parses its file on a worker thread
// (without threads: as a task of the main loop, a slice of objects a frame) while the old
// scene keeps running; at the end of the first frame after parsing finishes, the new scene is
// built on the main thread, the old one is unloaded (its objects destroyed, its timers
// dropped) and the new one starts. Objects kept across loads live in a scene of their
// own that never unloads.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/loaded_scenes.h"
#include "engine/core/workers.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene_loader.h"

namespace kerbside {

class Runtime;

// The progress of one asynchronous load.
class SceneLoad {
  public:
    int buildIndex() const { return buildIndex_; }
    bool done() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    friend class SceneManager;
    int buildIndex_ = -1;
    bool done_ = false;
    std::string error_;
};

class SceneManager : public LoadedScenes {
  public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager() override;

    // Builds and runs a scene from an already parsed document at once; the old scene is
    // unloaded first. Returns false (and leaves the old scene) when the document does not
    // build.
    bool loadDocument(const SceneDocument& document, int buildIndex, std::string& error);

    void setBuildList(BuildList list) { buildList_ = std::move(list); }
    const BuildList& buildList() const { return buildList_; }
    // Starts loading a build index. A second request while one is pending replaces it.
    std::shared_ptr<const SceneLoad> loadAsync(int buildIndex);
    bool loading() const { return pending_ != nullptr; }
    // The load in progress (parsing, or parsed and waiting for the end of the frame);
    // null when none is. It reads done once it has swapped in or been refused.
    std::shared_ptr<const SceneLoad> pendingLoad() const { return pending_ ? pending_->status : nullptr; }
    // Blocks until a pending load has finished parsing (up to `limit`), so that the next
    // frame swaps it in: headless runs use it to be the same every time. Returns false
    // when the parse is still running at the limit. Without threads it runs what is left
    // of the parse (and the tasks given before it) at once.
    bool waitForParse(std::chrono::milliseconds limit);

    // Completes a parsed load (the runtime calls it at the end of every frame).
    void endOfFrame() override;
    void unloadAll() override;

  private:
    struct Pending {
        std::shared_ptr<SceneLoad> status;
        std::unique_ptr<SceneParse> parse;  // read by the main thread once `job` is done
        Workers::Job job;                   // last: it goes first, before the parse it runs
    };

    BuildList buildList_;
    std::unique_ptr<Pending> pending_;
};

}  // namespace kerbside
