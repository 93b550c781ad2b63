#pragma once
// VehicleEngineSound: the car's engine as it is heard. On the car, beside its
// VehicleController, with an AudioSource on the same object whose clip is the engine's
// running note (a loop made at `clipRpm`). While the engine runs the loop plays, replayed
// at revs / clipRpm, so its pitch follows the revs; the throttle opens it up (louder)
// and the revs brighten it (a low-pass that opens from `idleLowPassHz` at idle to
// `redlineLowPassHz` at the redline). When the engine stops the note stops.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class VehicleController;

class VehicleEngineSound : public Component {
  public:
    static constexpr const char* kTypeName = "VehicleEngineSound";
    static void reflect(TypeBuilder<VehicleEngineSound>& t);

    float clipRpm = 1500;
    float idleVolume = 0.45f;
    float fullThrottleVolume = 0.9f;
    float idleLowPassHz = 1200;
    float redlineLowPassHz = 9000;

    void update() override;
    void onDisable() override;

    // What the note is set to from the revs and the throttle (for tests and tuning).
    struct Note {
        float pitch, volume, lowPassHz;
    };
    Note noteFor(float rpm, float throttle, float redlineRpm) const;

  private:
    AudioSource* source();
};

}  // namespace kerbside
