#include "engine/render/quality_settings.h"

#include "engine/core/runtime.h"

namespace kerbside {

std::vector<QualityPreset> QualitySettings::defaultPresets() {
    return {
        {"Very Low", 0, 0, 0.3f},   {"Low", 0, 20, 0.4f},      {"Medium", 0, 40, 0.7f},
        {"High", 2, 70, 1.0f},      {"Very High", 4, 100, 1.5f}, {"Ultra", 8, 150, 2.0f},
    };
}

QualitySettings::QualitySettings(Runtime& runtime)
    : runtime_(runtime), presets_(defaultPresets()), level_(static_cast<int>(presets_.size()) - 1) {}

bool QualitySettings::setQualityLevel(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= presets_.size()) {
        runtime_.log().error("quality level " + std::to_string(index) + " refused: the presets are 0 to " +
                             std::to_string(presets_.size() - 1) + "; the level stays " + std::to_string(level_) +
                             " (\"" + current().name + "\")");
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
