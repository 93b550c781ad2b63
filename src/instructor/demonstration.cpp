#include "instructor/demonstration.h"

#include "ads/base_mobile_ads_sdk_manager.h"
#include "engine/core/runtime.h"
#include "engine/platform/game_services.h"
#include "engine/store/scratch_store.h"

namespace kerbside {

Demonstration::Demonstration(Runtime& runtime) : runtime_(runtime) {}

// A run that ends during a demonstration (the window closed) hands the real store back,
// so that what services save on their way out is kept as in any run. The other services
// may be gone by now: only the store is handed back.
Demonstration::~Demonstration() {
    if (running()) runtime_.attach(*real_);
}

void Demonstration::arm(std::shared_ptr<const SceneLoad> load) {
    armed_ = std::move(load);
}

void Demonstration::disarmIfLost(const SceneManager& scenes) {
    if (armed_ && scenes.pendingLoad() != armed_) {
        runtime_.log().warning(
            "======== Show me: the demonstration's load did not arrive; it is called off=============");
        armed_.reset();
    }
}

void Demonstration::enter() {
    armed_.reset();
    if (running()) return;
    real_ = &runtime_.prefs();
    scratch_ = scratchLayerOver(*real_);
    runtime_.attach(*scratch_);
    claimed_ = false;
    hold(true);
    runtime_.log().log("======== Demonstration started=============");
}

bool Demonstration::claim() {
    if (!running() || claimed_) return false;
    claimed_ = true;
    return true;
}

void Demonstration::leave() {
    if (!running()) return;
    runtime_.attach(*real_);
    scratch_.reset();
    real_ = nullptr;
    claimed_ = false;
    hold(false);
    runtime_.log().log("======== Demonstration over: nothing it did is kept=============");
}

void Demonstration::hold(bool held) {
    BaseMobileAdsSDKManager::Instance(runtime_).holdAdverts(held);
    runtime_.service<GameServices>().holdReports(held);
}

}  // namespace kerbside
