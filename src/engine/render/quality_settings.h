#pragma once
// QualitySettings: the graphics quality presets, chosen by index, and the level in
// force. A runtime service: runtime.service<QualitySettings>(). The level is global to
// the run: a level chosen in the menu holds in every scene loaded after it.
//
// The six default presets run from 0 "Very Low" to 5 "Ultra". A run starts at the
// highest preset, as a desktop does; the game's saved setting lowers it at start-up.

#include <string>
#include <vector>

namespace kerbside {

class Runtime;

struct QualityPreset {
    std::string name;
    // What the renderer reads for the preset.
    int antiAliasing = 0;       // samples per pixel: 0, 2, 4 or 8
    float shadowDistance = 0;   // world units; 0 draws no shadows
    float lodBias = 1;          // above 1 keeps small pieces (posts, signs, walkers) farther out
    float renderScale = 1;      // the 3D view's pixels per window pixel (0.25 to 1)
    float drawDistance = 1000;  // world units; the camera's far clip is shortened to it
};

class QualitySettings {
  public:
    explicit QualitySettings(Runtime& runtime);

    static std::vector<QualityPreset> defaultPresets();

    const std::vector<QualityPreset>& presets() const { return presets_; }
    int qualityLevel() const { return level_; }
    const QualityPreset& current() const { return presets_[static_cast<std::size_t>(level_)]; }
    // An index outside the presets is refused with an error naming it; the level stays.
    bool setQualityLevel(int index);
    // An empty list is refused with an error. The level moves to the last preset when
    // the new list is shorter than it.
    bool setPresets(std::vector<QualityPreset> presets);

  private:
    Runtime& runtime_;
    std::vector<QualityPreset> presets_;
    int level_ = 0;
};

}  // namespace kerbside
