#include "frontend/tempgarage.h"

#include <algorithm>

#include "engine/core/reflect/field_refs.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/store/preference_store.h"
#include "frontend/front_end_run.h"
#include "frontend/main_menu.h"
#include "state/saved_keys.h"

namespace kerbside {
namespace {

// The intro's title chain plays in slow motion.
constexpr double kSlowMotion = 0.45;
constexpr double kEngineToTitles = 2.5;
constexpr double kTitleCard = 4;

// current + (goal - current) * factor, the factor at most 1 so a long frame lands on the goal.
float approach(float current, float goal, double factor) {
    return current + (goal - current) * static_cast<float>(std::min(factor, 1.0));
}

}  // namespace

// Every reference must be filled in, and the showcase has one car per car index.
void Tempgarage::reflect(TypeBuilder<Tempgarage>& t) {
    t.requireReferences();
    t.field("Cars", &Tempgarage::Cars).count(keys::kCarCount);
    t.field("carvalue", &Tempgarage::carvalue);
    t.field("clipplayer", &Tempgarage::clipplayer);
    t.field("startsound", &Tempgarage::startsound);
    t.field("StartWindow", &Tempgarage::StartWindow);
    t.field("CompanyWindow", &Tempgarage::CompanyWindow);
    t.field("Splash", &Tempgarage::Splash);
    t.field("description", &Tempgarage::description);
    t.field("Music", &Tempgarage::Music);
    t.field("ActionCamera", &Tempgarage::ActionCamera);
    t.field("startfading", &Tempgarage::startfading);
    t.field("fadingobj", &Tempgarage::fadingobj);
    t.field("volumeUp", &Tempgarage::volumeUp);
    t.field("temp", &Tempgarage::temp);
    t.field("cinematicEffect", &Tempgarage::cinematicEffect);
    t.field("MovieCam", &Tempgarage::MovieCam);
    t.field("MainCamera", &Tempgarage::MainCamera);
    t.field("NewUIPArent", &Tempgarage::NewUIPArent);
    t.field("Headline", &Tempgarage::Headline);
    t.field("IsMenuStarted", &Tempgarage::IsMenuStarted);
    t.field("SecondScript", &Tempgarage::SecondScript);
    t.field("mmobj", &Tempgarage::mmobj);
    t.field("ProgressBool", &Tempgarage::ProgressBool);
    t.field("EngineProgessbar", &Tempgarage::EngineProgessbar);
    t.field("Name", &Tempgarage::Name);
    t.field("Error", &Tempgarage::Error);
    t.field("Nameobj", &Tempgarage::Nameobj);
    t.field("EngineButton", &Tempgarage::EngineButton);

    t.op("EngineStar", &Tempgarage::EngineStar);
    t.op("TapTocontinue", &Tempgarage::TapTocontinue);
    t.op("Step1", &Tempgarage::Step1);
    t.op("Step2", &Tempgarage::Step2);
    t.op("Step3", &Tempgarage::Step3);
    t.op("Step4", &Tempgarage::Step4);
}

bool& Tempgarage::isnewsession(Runtime& runtime) {
    return runtime.service<FrontEndRun>().isnewsession;
}

void Tempgarage::show(const ObjectRef& object, bool active) {
    refs::setActive(*this, object, active);
}

void Tempgarage::start() {
    PreferenceStore& prefs = runtime().prefs();
    if (keys::get(prefs, keys::FTTTTTTTT) != 0)
        show(Nameobj, false);
    else
        keys::set(prefs, keys::myname, "");
    carvalue = keys::get(prefs, keys::WhichCar);

    // What the frame step animates is checked once here rather than every frame.
    refs::get(*this, fadingobj);
    refs::get(*this, Music);
    refs::get(*this, Headline);
    refs::get(*this, EngineProgessbar);

    if (isnewsession(runtime())) {
        // The scene opens on the engine-start screen with the menu hidden.
        if (fadingobj) temp = fadingobj->color;
        isnewsession(runtime()) = false;
        introPlaying_ = true;
    } else {
        // Back from a lesson: the menu at once, with its music rising.
        if (Music) Music->play();
        volumeUp = true;
        show(StartWindow, false);
        handOver();
    }
    Step4();
}

void Tempgarage::update() {
    const double dt = runtime().time().deltaTime();
    if (startfading && fadingobj) {
        temp.a = approach(temp.a, 0, 1.5 * dt);
        fadingobj->color = temp;
    }
    if (volumeUp && Music) Music->setVolume(approach(Music->volume(), 1, 0.1 * dt));
    if (IsMenuStarted && Headline) {
        Vec2& at = Headline->anchoredPosition;
        at.x += static_cast<float>(kHeadlineSpeed * dt);
        if (at.x < kHeadlineWrapBelow) at.x = kHeadlineRestart;
    }
    if (ProgressBool && EngineProgessbar)
        EngineProgessbar->setFillAmount(approach(EngineProgessbar->fillAmount(), 1, 2.7 * dt));
}

void Tempgarage::startEngine() {
    if (AudioSource* player = refs::get(*this, clipplayer)) {
        if (startsound)
            player->playOneShot(startsound);
        else
            refs::reportMissing(*this, &startsound);
    }
    invoke("Step1", kEngineToTitles);
    ProgressBool = true;
    // The engine starts once: the button lets taps through from now on.
    if (Image* button = refs::get(*this, EngineButton)) button->raycastTarget = false;
}

void Tempgarage::EngineStar() {
    // A second call (a binding or script pressing the button directly) would replay the
    // sound and restart the titles.
    if (ProgressBool) return;
    PreferenceStore& prefs = runtime().prefs();
    if (keys::get(prefs, keys::FTTTTTTTT) != 0) {
        startEngine();
        return;
    }
    const InputField* entry = refs::get(*this, Name);
    const std::string name = entry ? entry->text() : std::string();
    if (name.empty()) {
        show(Error, true);
        return;
    }
    startEngine();
    keys::set(prefs, keys::myname, name);
    keys::set(prefs, keys::FTTTTTTTT, 1);
}

void Tempgarage::Step1() {
    if (Music) Music->play();
    show(StartWindow, false);
    show(CompanyWindow, true);
    volumeUp = true;
    invoke("Step2", kTitleCard);
}

void Tempgarage::Step2() {
    show(Splash, true);
    show(CompanyWindow, false);
    invoke("Step3", kTitleCard);
}

void Tempgarage::Step3() {
    show(Splash, false);
    show(description, true);
    invoke("Step4", kTitleCard);
}

void Tempgarage::Step4() {
    show(description, false);
    if (KeyframeAnimation* camera = refs::get(*this, ActionCamera)) camera->setEnabled(true);
    runtime().setTimeScale(kSlowMotion);
    startfading = true;
}

void Tempgarage::handOver() {
    show(NewUIPArent, true);
    show(MovieCam, false);
    show(cinematicEffect, false);
    if (Camera* camera = refs::get(*this, MainCamera)) camera->setEnabled(true);
    runtime().setTimeScale(1);
    IsMenuStarted = true;
    show(SecondScript, true);
}

void Tempgarage::TapTocontinue() {
    // The menu has been handed over already (after the intro, or at once on the way back
    // from a lesson): the menu's hand-over call happens once.
    if (IsMenuStarted) return;
    handOver();
    introPlaying_ = false;
    if (MainMenu* menu = refs::get(*this, mmobj)) menu->MenuStarted();
}

}  // namespace kerbside
