#pragma once
// AudioSource: a place sounds come from (the chase camera's horn and buzzer, the menu's
// effect player, the music). Scene fields "clip" ("clip:horn"), "volume" (0..1),
// "loop", "playOnAwake" (default on: the source plays its clip each time it becomes
// active and switched on) and "mute"; operations "Play" and "Stop". How it sounds while
// it plays, followed every frame: "pitch" (playback rate, 1/16..16), "lowPassHz" (0:
// off), and "spatial" with "minDistance" and "maxDistance" for a sound heard from the
// object's place (an AI car's engine) rather than in the player's ears (the music).
//
// isPlaying() is the source's own clip: true from Play for the clip's length of audio
// time (audio_system.h), for ever when looping, until Stop or until the source is
// switched off or its object hidden. One-shots play over it and do not count.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound.h"
#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class AudioSource : public Component {
  public:
    static constexpr const char* kTypeName = "AudioSource";
    static void reflect(TypeBuilder<AudioSource>& t);

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    bool spatial = false;
    float minDistance = 2;
    float maxDistance = 120;
    float lowPassHz = 0;

    // Always within 0..1: scene files and scripts set it through setVolume too.
    float volume() const { return volume_; }
    // Clamped to 0..1; a value that is not a number is refused with an error.
    void setVolume(float volume);
    float pitch() const;
    // Clamped to 1/16..16; a value that is not a number is refused with an error.
    void setPitch(float pitch);
    // How it sounds now, at the object's place.
    SourceControl control() const;

    // Plays `clip` from its start. Without a clip, or on an inactive or switched-off
    // source, it logs a warning and does nothing.
    void play();
    // Stops the clip and the one-shots still sounding.
    void stop();
    bool isPlaying() const;
    // Plays `oneShotClip` once over whatever the source plays, at the source's volume
    // times `volumeScale` (clamped to 0..1). Same refusals as play().
    void playOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1);

    void onEnable() override;
    void onDisable() override;

  private:
    bool canPlay(const AudioClip* what, const char* call);

    float volume_ = 1;
    float pitch_ = 1;
    bool playing_ = false;
    double startedAt_ = 0;  // on the audio clock
};

}  // namespace kerbside
