/*
 * Holds at most one asynchronous load at a time. loadAsync fills the pending slot with a status
 * shared with the caller, a parse, and the job that steps it; endOfFrame looks at the slot, and
 * once the job is done it takes the result, builds the scene and swaps it in. loadDocument skips
 * the slot and does the build and swap at once. In both paths the running scene is replaced only
 * after the build has succeeded.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/runtime.h"

namespace kerbside {

SceneManager::SceneManager(Runtime& runtime) : LoadedScenes(runtime) {}

SceneManager::~SceneManager() {
    // A parse in flight only reads the registry and its own text: a thread is waited for,
    // a task dropped.
    if (pending_) pending_->job.cancel();
}

bool SceneManager::loadDocument(const SceneDocument& document, int buildIndex, std::string& error) {
    auto scene = buildScene(runtime_, document, buildIndex, error);
    if (!scene) return false;
    swapIn(std::move(scene));
    return true;
}

std::shared_ptr<const SceneLoad> SceneManager::loadAsync(int buildIndex) {
    auto status = std::make_shared<SceneLoad>();
    status->buildIndex_ = buildIndex;
    const auto file = buildList_.file(buildIndex);
    if (!file) {
        // The caller gets a status that is already done and failed, and a load already pending is
        // left alone.
        status->done_ = true;
        status->error_ =
            "scene load: build index " + std::to_string(buildIndex) + " is not in the build list";
        runtime_.log().error(status->error_);
        return status;
    }
    if (pending_) {
        runtime_.log().warning("scene load: build index " + std::to_string(pending_->status->buildIndex_) +
                               " replaced by " + std::to_string(buildIndex) + " before it finished");
        pending_->status->done_ = true;
        pending_->status->error_ = "replaced by a later load";
        // The old job steps its parse through a bare pointer, so it is cancelled before the
        // assignment to pending_ below destroys that parse. Callers still holding the old status
        // see it done, with an error.
        pending_->job.cancel();
    }
    auto pending = std::make_unique<Pending>();
    pending->status = status;
    pending->parse = std::make_unique<SceneParse>(*file, runtime_.types(), runtime_.workers());
    pending->job = runtime_.workers().startSliced("the parse of " + file->string(),
                                                  [parse = pending->parse.get()] { return parse->step(); });
    pending_ = std::move(pending);
    return status;
}

bool SceneManager::waitForParse(std::chrono::milliseconds limit) {
    if (!pending_) return true;
    return pending_->job.waitFor(limit);
}

void SceneManager::endOfFrame() {
    if (!pending_) return;
    if (!pending_->job.done()) return;
    // Emptying the slot first means loading() is already false during the build and swap, and a
    // load requested from there is not overwritten or taken for a replacement.
    std::unique_ptr<Pending> pending = std::move(pending_);
    ParseResult parsed = pending->parse->take();
    SceneLoad& status = *pending->status;
    status.done_ = true;
    // Starts as the parse error and is passed to buildScene for its own message, so one refusal
    // path below serves both halves.
    std::string error = parsed.error;
    if (parsed.document) {
        auto scene = buildScene(runtime_, *parsed.document, status.buildIndex_, error);
        if (scene) {
            swapIn(std::move(scene));
            runtime_.log().log("scene " + std::to_string(status.buildIndex_) + " \"" + active()->name() +
                               "\" loaded");
            return;
        }
    }
    // The old scene goes on running; the player is not left with nothing.
    status.error_ = error;
    runtime_.log().error("scene load of build index " + std::to_string(status.buildIndex_) +
                         " refused: " + error);
}

void SceneManager::unloadAll() {
    if (pending_) pending_->job.cancel();
    pending_.reset();
    LoadedScenes::unloadAll();
}

}  // namespace kerbside
