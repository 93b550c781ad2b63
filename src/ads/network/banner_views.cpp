/*
 * Keeps one strip object on screen for each banner unit that is loaded and visible. Each sync
 * works out which units deserve a strip, removes the strips that no longer match, then builds the
 * missing ones. strips_ carries the result to the next call, so an unchanged banner keeps its
 * object instead of being rebuilt.
 */
#include "ads/network/banner_views.h"

#include "ads/network/ad_unit.h"
#include "ads/network/ui_build.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui.h"

namespace kerbside {

namespace {

SceneObject& makeStrip(Runtime& runtime, const AdUnit& unit) {
    Scene& scene = runtime.scenes().persistent();
    SceneObject& root = scene.createObject("Banner(" + unit.networkName() + ")");
    auto& canvas = root.addComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.sortingOrder = adui::kBannerSortingOrder;
    const BannerLayout& layout = unit.layout();
    SceneObject& strip = scene.createObject("Strip", &root);
    auto& rect = strip.addComponent<RectTransform>();
    // The edge serves as both anchor and pivot, so the strip lies flush against it and grows
    // inwards. An adaptive strip is anchored from 0 to 1 across and adds no width; otherwise both
    // anchors sit at 0.5 and the width is 320.
    const float edge = layout.top ? 1.0f : 0.0f;
    rect.anchorMin = {layout.adaptive ? 0.0f : 0.5f, edge};
    rect.anchorMax = {layout.adaptive ? 1.0f : 0.5f, edge};
    rect.pivot = {0.5f, edge};
    rect.sizeDelta = {layout.adaptive ? 0.0f : 320.0f, static_cast<float>(layout.heightPixels)};
    strip.addComponent<Image>().color =
        layout.blackBackground ? Color{0, 0, 0, 1} : Color{0.95f, 0.8f, 0.2f, 1};
    const Color ink = layout.blackBackground ? Color{1, 1, 1, 1} : Color{0.1f, 0.1f, 0.1f, 1};
    adui::label(strip, "Label", {0.02f, 0.42f}, {0.98f, 0.98f}, "Kerbside Driving School", 24).color = ink;
    adui::label(strip, "Network", {0.02f, 0.04f}, {0.98f, 0.42f}, "Ad by " + unit.networkName(), 16).color =
        ink;
    return root;
}

}  // namespace

void BannerViews::sync(Runtime& runtime, const std::vector<std::shared_ptr<AdUnit>>& banners) {
    std::map<const AdUnit*, bool> wanted;
    for (const auto& unit : banners) wanted[unit.get()] = unit->isLoaded() && unit->visible();
    for (auto it = strips_.begin(); it != strips_.end();) {
        auto found = wanted.find(it->first);
        // The key is a bare address, which a new unit may reuse after the old one is freed. The
        // expired weak pointer exposes that case, so the old strip is replaced rather than taken
        // for the new unit's.
        const bool keep = !it->second.first.expired() && found != wanted.end() && found->second;
        if (keep) {
            ++it;
            continue;
        }
        // The handle yields null if the object has already gone; the entry is erased either way.
        if (SceneObject* strip = it->second.second.get()) runtime.destroy(*strip);
        it = strips_.erase(it);
    }
    for (const auto& unit : banners) {
        if (!wanted[unit.get()] || strips_.contains(unit.get())) continue;
        strips_[unit.get()] = {unit, makeStrip(runtime, *unit).handle()};
    }
}

}  // namespace kerbside
