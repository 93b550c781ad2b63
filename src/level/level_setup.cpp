// Waking and setting up the driving scene: the saved language, the multiplayer flag and
// the damage bars at wake-up; then, before the first frame, the draw distance and sky by
// device memory, the chosen level and car, its signs, traffic and pedestrians, the
// totals, the saved settings and the control layout.

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/platform_service.h"
#include "engine/render/render_settings.h"
#include "engine/store/preference_store.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "level/level_scene_check.h"
#include "level/my_game_manager.h"
#include "state/player_settings.h"
#include "state/saved_keys.h"

namespace kerbside {

namespace {

// Draw distance and sky by the device's memory: small phones draw 100 units ahead under
// the cheaper sky.
struct DrawDistance {
    float farClip;
    // True picks the Building sky, false the Default one.
    bool buildingSky;
};
// The bounds are inclusive: 2500 MB still draws 100 units, 2501 to 4000 MB draws 120, and more
// draws 150.
constexpr DrawDistance drawDistanceFor(int megabytes) {
    if (megabytes <= 2500) return {100, true};
    if (megabytes <= 4000) return {120, false};
    return {150, false};
}

// The handler flag a traffic group arms; group 5 and unknown groups arm none.
bool* trafficFlag(MyGameManager& m, std::int32_t group) {
    // Up to group 4 the flag's number is the group plus one. From group 6 on the two are equal
    // because group 5 is skipped, so group 6 arms p6b, not p7b.
    switch (group) {
        case 0:
            return &m.p1b;
        case 1:
            return &m.p2b;
        case 2:
            return &m.p3b;
        case 3:
            return &m.p4b;
        case 4:
            return &m.p5b;
        case 6:
            return &m.p6b;
        case 7:
            return &m.p7b;
        case 8:
            return &m.p8b;
        default:
            return nullptr;
    }
}

// The settings window's marks, each shown or hidden as the controller's helpers do.
settings::SettingsScreen settingsScreen(MyGameManager& m) {
    // The setShown callback keeps a reference to the controller, so the returned screen must not
    // outlive it. The named initialisers must stay in the order SettingsScreen declares its
    // fields.
    return {
        .lowQuality = {m.LowQualityLight},
        .mediumQuality = {m.MediumQualityLight},
        .highQuality = {m.highQualityLight},
        .steeringWheel = {m.SteeringSelected},
        .buttons = {m.ButtonSelected},
        .tilt = {m.TiltSelected},
        .leftHand = {m.LHS},
        .rightHand = {m.RHS},
        .soundOff = {m.sfxofflight},
        .soundOn = {m.sfxonlight},
        .automatic = {m.AutoLight},
        .semiAutomatic = {m.SemiAutoLight},
        .setShown = [&m](const settings::Mark& mark, bool shown) { m.setShown(mark.object, shown); },
    };
}

// Group 2 has no flag, so group 3 arms p3. The caller still switches on a group without a flag.
bool* pedestrianFlag(MyGameManager& m, std::int32_t group) {
    switch (group) {
        case 0:
            return &m.p1;
        case 1:
            return &m.p2;
        case 3:
            return &m.p3;
        default:
            return nullptr;
    }
}

}  // namespace

// Must run before start(), which branches on ismultiplayer several times. Problems found in the
// scene are logged and the level goes on waking.
void MyGameManager::awake() {
    for (const std::string& problem : checkLevelScene(*this)) configError("scene check: " + problem);

    runtime().setTimeScale(1);
    if (AudioSource* music = Music.get())
        music->play();
    else
        configError("Music is not set; the level runs without music");
    wakeLanguage();
    if (keys::get(runtime().prefs(), keys::Multi) == 1) {
        ismultiplayer = true;
        setShown(MulCanvas, true);
        setShown(lobbybutton, true);
    }
    wakeDamageBars();
}

// The saved number is a position in the language table, and each call goes through chooseLanguage,
// which saves the same number again. Zero or an unknown number leaves the scene as it is.
void MyGameManager::wakeLanguage() {
    switch (keys::get(runtime().prefs(), keys::WLanguage)) {
        case 1:
            chineseFucntion();
            break;
        case 2:
            frenchFucntion();
            break;
        case 3:
            spanishFucntion();
            break;
        case 4:
            russianFucntion();
            break;
        case 5:
            arabicFucntion();
            break;
        default:
            break;  // English, as the scene is built
    }
}

// Leaves bars 0 to damageValue visible and hides the rest: a damageValue of 0 shows the first bar
// alone, and a negative one shows none.
void MyGameManager::wakeDamageBars() {
    for (std::size_t i = 0; i < damagebars.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        setEntryShown(damagebars, index, true);
        if (index > damageValue) setEntryShown(damagebars, index, false);
    }
}

// The order matters. The saved car and level are read first because the later steps index the
// scene's arrays with them. The car must be spawned before it is placed and before the gearbox and
// controls are set, since those steps use the handles spawnCar stores.
void MyGameManager::start() {
    PreferenceStore& prefs = runtime().prefs();
    applyDrawDistance();
    resetDashboard();
    carValue = keys::get(prefs, keys::WhichCar);
    LevelValue = keys::get(prefs, keys::WhichLevel);
    setEntryShown(Levels, LevelValue, true);
    if (!ismultiplayer) showMistakesPanel();
    spawnCar();
    placeCar();
    if (!ismultiplayer) showSignsTrafficPedestrians();
    showTotals();
    applySensitivity();
    showSettingsMarks();
    keys::set(prefs, keys::NextLevelShit, 0);
    // LeftOrRightManual ends with this same call, but returns early when the saved control choice
    // is not 1 to 3; calling it here sets the gearbox in that case too.
    TransmissionDecision();
    LeftOrRightManual();
    showGearboxMarks();
    // resetDashboard has set the view to 1, so for car 18 this puts the arrow in its near place
    // and moves CamViewValue on to 2.
    if (carValue == 18) ArrowHandler();
}

void MyGameManager::applyDrawDistance() {
    const DrawDistance d = drawDistanceFor(runtime().service<Platform>().systemMemoryMB());
    setFarClip(d.farClip);
    runtime().service<RenderSettings>().setSkybox(d.buildingSky ? Building : Default);
    TempCamFarValue = farClip();
    // The method is found by its name, so this string must change together with OFFBLACK.
    invoke("OFFBLACK", 2);
}

// Resets the state only and touches no lamp objects. Setting seatbeltonFirstTime again lets the
// next fastening earn its verdict.
void MyGameManager::resetDashboard() {
    engineOn = hazardon = LeftON = RightON = seatbelton = false;
    seatbeltonFirstTime = true;
    CamViewValue = 1;
    DoubleLineVarBool = true;
}

void MyGameManager::showMistakesPanel() {
    // A MistakeCount that is already set keeps the panel hidden even on a mistake level.
    MistakesBool = isMistakeLevel(LevelValue) && !MistakeCount;
    setShown(MistakesObject, MistakesBool);
}

// Copies the chosen template to the level's spawn point and stores the handles later steps use.
// Each missing piece is logged and leaves the handles after it unset here, so users of PlayerCar,
// PlayerCarScript and FrontWheel must check them.
void MyGameManager::spawnCar() {
    SceneObject* original = entry(cars, carValue);
    SceneObject* spawn = entry(SpawnPoint, LevelValue);
    if (!original || !spawn) {
        configError("no car is spawned for car " + std::to_string(carValue) + " on level " +
                    std::to_string(LevelValue));
        return;
    }
    // The copy starts unrotated; placeCar turns it to the spawn's heading, except in multiplayer,
    // where it returns first.
    SceneObject& car = runtime().instantiate(*original, spawn->transform().position(), math::kIdentity);
    PlayerCar = car.handle();
    auto* controller = car.getComponent<VehicleController>();
    if (!controller) {
        configError("cars[" + std::to_string(carValue) + "] has no VehicleController");
        return;
    }
    PlayerCarScript = handleOf(*controller);
    if (VehicleWheel* wheel = controller->frontRightWheel())
        FrontWheel = handleOf(*wheel);
    else
        configError("cars[" + std::to_string(carValue) + "] has no front right wheel");
}

void MyGameManager::placeCar() {
    if (ismultiplayer) {
        // Undoes the showing of the level object that start() did just before.
        setEntryShown(Levels, LevelValue, false);
        setShown(DirectionArrow, false);
        return;
    }
    SceneObject* car = PlayerCar.get();
    SceneObject* spawn = entry(SpawnPoint, LevelValue);
    if (car && spawn) {
        const Vec3 own = car->transform().eulerAngles();
        // Only the heading comes from the spawn point. A spawn at (5, 90, 0) and a car at (0, 0,
        // 0) give (0, 90, 0), so a tilted spawn does not tilt the car.
        car->transform().setEulerAngles({own.x, spawn->transform().eulerAngles().y, own.z});
    }
    if (VehicleCamera* camera = CarCamObj.get())
        camera->target = PlayerCarScript;
    else
        configError("CarCamObj is not set; the chase camera follows no car");
    // Reached only outside multiplayer, because of the early return above.
    if (keys::get(runtime().prefs(), keys::FreeModeValue) == 1) enterFreeDriving();
}

void MyGameManager::enterFreeDriving() {
    setEntryShown(Levels, LevelValue, false);
    setShown(DirectionArrow, false);
    // No rule applies for the rest of the level: the detector hears nothing from now on.
    if (SceneObject* car = PlayerCar.get()) {
        // The rules component is looked up by its type name; if the type is not registered or the
        // car has none, there is nothing to switch off.
        if (const TypeInfo* rules = runtime().types().find("DrivingRules")) {
            if (Component* detector = car->getComponent(*rules)) {
                // Disabled as well as destroyed, so that its silence does not depend on when
                // destroy() takes effect.
                detector->setEnabled(false);
                runtime().destroy(*detector);
            }
        }
    }
    // showMistakesPanel ran earlier in start() and may have shown this, so the hiding has to come
    // after it.
    setShown(MistakesObject, false);
}

void MyGameManager::showSignsTrafficPedestrians() {
    // Signs add up: level 3 shows groups 0 to 3. With 10 groups, level 12 stops at group 9 and
    // logs an error; an empty list gives -1 and the loop does not run.
    const std::int32_t last =
        std::min<std::int32_t>(LevelValue, static_cast<std::int32_t>(TrafficSigns.size()) - 1);
    for (std::int32_t i = 0; i <= last; ++i) setEntryShown(TrafficSigns, i, true);
    if (LevelValue > last)
        configError("TrafficSigns has " + std::to_string(TrafficSigns.size()) + " groups; level " +
                    std::to_string(LevelValue) + " shows only those");

    // Returns a pointer because 0 is a real group; null means the list has no entry for this
    // level, and the callers then skip the step.
    auto groupOf = [&](const std::vector<std::int32_t>& byLevel) -> const std::int32_t* {
        if (LevelValue >= 0 && static_cast<std::size_t>(LevelValue) < byLevel.size())
            return &byLevel[static_cast<std::size_t>(LevelValue)];
        configError(fieldName(&byLevel) + "[" + std::to_string(LevelValue) + "] is outside the " +
                    std::to_string(byLevel.size()) + " entries the scene gives; no group is switched on");
        return nullptr;
    };
    if (const std::int32_t* g = groupOf(whichTrafficOn)) {
        if (SceneObject* group = entry(Traffics, *g)) {
            group->setActive(true);
            // The flag is armed only when the group object exists, so no flag is raised for absent
            // traffic.
            if (bool* flag = trafficFlag(*this, *g)) *flag = true;
        }
    }
    if (const std::int32_t* q = groupOf(whichpedestrianOn)) {
        if (SceneObject* group = entry(Pedestrians, *q)) {
            group->setActive(true);
            if (bool* flag = pedestrianFlag(*this, *q)) *flag = true;
        }
    }
}

void MyGameManager::showTotals() {
    PreferenceStore& prefs = runtime().prefs();
    TotalCash = keys::get(prefs, keys::TotalCash);
    TotalGold = keys::get(prefs, keys::TotalGold);
    const std::string cash = std::to_string(TotalCash);
    const std::string gold = std::to_string(TotalGold);
    // Cash and gold widgets must alternate in this list, since the loop below picks the text by
    // even or odd position.
    const std::pair<const Handle<Text>*, std::string_view> texts[] = {
        {&CDOllarText, "CDOllarText"}, {&CGoldText, "CGoldText"},     {&FDOllarText, "FDOllarText"},
        {&FGoldText, "FGoldText"},     {&PDOllarText, "PDOllarText"}, {&PGoldText, "PGoldText"},
    };
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        if (Text* t = texts[i].first->get())
            t->text = i % 2 == 0 ? cash : gold;
        else
            configError(std::string(texts[i].second) + " is not set; the total is not shown there");
    }
}

void MyGameManager::applySensitivity() {
    Slider* slider = SSlider.get();
    if (!slider) configError("SSlider is not set; the saved sensitivity is applied as it is");
    // Without a slider the call still runs, with null in its place.
    settings::applySavedSensitivity(runtime(), slider, gyroVar, UBVar);
}

void MyGameManager::showSettingsMarks() {
    settings::applySavedSettings(runtime(), settingsScreen(*this), settings::Scope::MarksAndSound);
}

void MyGameManager::showGearboxMarks() {
    settings::showSavedGearbox(runtime(), settingsScreen(*this));
}

void MyGameManager::OFFBLACK() {
    setShown(Black, false);
}

// Only a saved 1 gives the semi-automatic gearbox; any other value gives the automatic one.
void MyGameManager::TransmissionDecision() {
    if (keys::get(runtime().prefs(), keys::SAG) == 1)
        SemiAutomatic();
    else
        SemiAutomaticOFF();
}

// Places the arrow for the view being left while stepping to the next. From view 1 it goes near
// and small (scale 0.4) and the view becomes 2; from 2 or 3 it goes farther, higher and larger
// (scale 1.2).
void MyGameManager::ArrowHandler() {
    const std::int32_t view = CamViewValue;
    CamViewValue = view >= 3 ? 1 : view + 1;  // 1 -> 2 -> 3 -> 1, safe from any stored value
    // The view has already advanced here, so a missing arrow does not stop the cycle.
    SceneObject* arrow = DirectionArrow.get();
    if (!arrow) {
        configError("DirectionArrow is not set; the arrow is not placed");
        return;
    }
    const bool near = view == 1;
    arrow->transform().setLocalPosition(near ? Vec3{0, 0.2f, 2.7f} : Vec3{0, 1.56f, 4.7f});
    const float scale = near ? 0.4f : 1.2f;
    arrow->transform().setLocalScale({scale, scale, scale});
}

}  // namespace kerbside
