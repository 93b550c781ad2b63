#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/runtime.h"

namespace kerbside {

SceneManager::SceneManager(Runtime& runtime) : LoadedScenes(runtime) {}

SceneManager::~SceneManager() {
    // Wait for a parse in flight; it only reads the registry and its own text.
    if (pending_ && pending_->parse.valid()) pending_->parse.wait();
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
        if (pending_->parse.valid()) pending_->parse.wait();
    }
    auto pending = std::make_unique<Pending>();
    pending->status = status;
    const TypeRegistry& types = runtime_.types();
    pending->parse =
        std::async(std::launch::async, [path = *file, &types] { return parseSceneFile(path, types); });
    pending_ = std::move(pending);
    return status;
}

bool SceneManager::waitForParse(std::chrono::milliseconds limit) {
    if (!pending_ || !pending_->parse.valid()) return true;
    return pending_->parse.wait_for(limit) == std::future_status::ready;
}

void SceneManager::endOfFrame() {
    if (!pending_) return;
    if (pending_->parse.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    std::unique_ptr<Pending> pending = std::move(pending_);
    ParseResult parsed = pending->parse.get();
    SceneLoad& status = *pending->status;
    status.done_ = true;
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
    if (pending_ && pending_->parse.valid()) pending_->parse.wait();
    pending_.reset();
    LoadedScenes::unloadAll();
}

}  // namespace kerbside
