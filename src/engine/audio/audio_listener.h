#pragma once
// AudioListener: the ears of the game, on the camera the player looks through (the
// chase camera). 3D sources are attenuated and panned by where they are from the
// newest listener switched on.

#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class AudioListener : public Component {
  public:
    static constexpr const char* kTypeName = "AudioListener";
    static void reflect(TypeBuilder<AudioListener>&) {}

    void onEnable() override;
    void onDisable() override;
};

}  // namespace kerbside
