#include "engine/render/quality_settings.h"

#include "engine/core/runtime.h"

namespace kerbside {

std::vector<QualityPreset> QualitySettings::defaultPresets() {
    return {
        // The game's low, medium and high settings are levels 1, 3 and 5: low draws at
        // two thirds of the window's pixels with no shadows and only the near detail.
        {"Very Low", 0, 0, 0.3f, 0.5f, 80},    {"Low", 0, 0, 0.4f, 0.67f, 100},
        {"Medium", 0, 30, 0.7f, 0.8f, 120},    {"High", 0, 50, 1.0f, 0.9f, 150},
        {"Very High", 0, 70, 1.5f, 1.0f, 200}, {"Ultra", 0, 90, 2.0f, 1.0f, 400},
    };
}

QualitySettings::QualitySettings(Runtime& runtime)
    : runtime_(runtime), presets_(defaultPresets()), level_(static_cast<int>(presets_.size()) - 1) {}

bool QualitySettings::setQualityLevel(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= presets_.size()) {
        runtime_.log().error("quality level " + std::to_string(index) + " refused: the presets are 0 to " +
                             std::to_string(presets_.size() - 1) + "; the level stays " +
                             std::to_string(level_) + " (\"" + current().name + "\")");
        return false;
    }
    level_ = index;
    return true;
}

bool QualitySettings::setPresets(std::vector<QualityPreset> presets) {
    if (presets.empty()) {
        runtime_.log().error("quality presets refused: the list is empty; the old presets stay");
        return false;
    }
    presets_ = std::move(presets);
    if (static_cast<std::size_t>(level_) >= presets_.size()) level_ = static_cast<int>(presets_.size()) - 1;
    return true;
}

}  // namespace kerbside
