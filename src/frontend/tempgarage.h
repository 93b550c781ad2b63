#pragma once
// Tempgarage: the intro of the front-end scene. On the first start in a run of the game
// it plays the cinematic garage in slow motion with the engine-start screen: the player
// types a name (once ever), starts the engine, watches the title chain (company window,
// splash, description) and taps to continue, which hands over to the menu. Coming back
// from a lesson later in the same run, it goes straight to the menu.
//
// Every frame it fades the overlay in, raises the music, scrolls the headline and fills
// the engine's progress bar, each only while it is under way.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/keyframe_animation.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"

namespace kerbside {

class MainMenu;
class Runtime;
class SceneObject;

class Tempgarage : public Component {
  public:
    static constexpr const char* kTypeName = "Tempgarage";
    static void reflect(TypeBuilder<Tempgarage>& t);

    using ObjectRef = Handle<SceneObject>;

    // ---- scene fields, in the scene editor's order --------------------------------
    std::vector<ObjectRef> Cars;
    Handle<AudioSource> clipplayer;
    std::shared_ptr<AudioClip> startsound;
    ObjectRef StartWindow, CompanyWindow, Splash, description;
    Handle<AudioSource> Music;
    Handle<KeyframeAnimation> ActionCamera;  // the cinematic camera move, switched on by Step4
    Handle<Image> fadingobj;
    ObjectRef cinematicEffect, MovieCam;
    Handle<Camera> MainCamera;
    ObjectRef NewUIPArent;
    Handle<RectTransform> Headline;
    ObjectRef SecondScript;
    Handle<MainMenu> mmobj;
    Handle<Image> EngineProgessbar;
    // The name entry: the input field holds the text the player typed.
    Handle<InputField> Name;
    ObjectRef Error, Nameobj;
    Handle<Image> EngineButton;

    // True until the intro's first start-up in this run of the game (kept in the runtime).
    static bool& isnewsession(Runtime& runtime);

    void start() override;
    void update() override;

    void EngineStar();
    void TapTocontinue();
    void Step1();
    void Step2();
    void Step3();
    void Step4();

    // The first intro of this run is playing: it has not handed over to the menu yet.
    bool introPlaying() const { return introPlaying_; }

    // ---- run-time state (private in the scene editor; reflected so that tests and
    //      scenario scripts can read it) --------------------------------------------
    std::int32_t carvalue = 0;
    bool startfading = false;
    bool volumeUp = false;
    Color temp{0, 0, 0, 0};
    bool IsMenuStarted = false;
    bool ProgressBool = false;

    // The headline scrolls right to left and starts again at the right once past the left.
    static constexpr float kHeadlineSpeed = -70;
    static constexpr float kHeadlineWrapBelow = -3336;
    static constexpr float kHeadlineRestart = 3341.95f;

  private:
    void show(const ObjectRef& object, bool active);
    void startEngine();
    void handOver();

    bool introPlaying_ = false;
};

}  // namespace kerbside
