// Lessons and modes: the level locks, the rule page shown before a lesson, the launch
// of a lesson, a free drive or the multiplayer lobby, the next-level hand-over from a
// finished lesson, and the one-time graphics prompt.

#include <charconv>

#include "engine/core/reflect/field_refs.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preference_store.h"
#include "engine/ui/event_system.h"
#include "frontend/front_end_run.h"
#include "frontend/main_menu.h"
#include "state/saved_keys.h"

namespace kerbside {
namespace {

// A level button is named by its level number in plain decimal digits ("0" to "39").
std::optional<std::int32_t> levelFromName(const std::string& name) {
    if (name.empty() || name.size() > 9) return std::nullopt;
    for (char c : name)
        if (c < '0' || c > '9') return std::nullopt;
    std::int32_t level = 0;
    std::from_chars(name.data(), name.data() + name.size(), level);
    return level;
}

// The driving town is built twice: index 2 is the light build for the low setting.
constexpr int kLowDetailTown = 2;
constexpr int kDetailedTown = 1;

}  // namespace

void MainMenu::levelLocks() {
    // Only a completed level (its key holds 1) opens the next one; the scene starts with
    // every button usable and every lock shown.
    for (int k = 0; k + 1 < keys::kLevelCount; ++k) {
        if (runtime().prefs().getInt(*keys::levelKey(k)) == 1) {
            if (SceneObject* lock = refs::element(*this, LevelLocks, k)) lock->setActive(false);
        } else if (Button* button = refs::element(*this, LevelButtons, k)) {
            button->interactable = false;
        }
    }
}

bool MainMenu::showRulePage(std::int32_t level) {
    if (level < 0 || level >= keys::kLevelCount ||
        static_cast<std::size_t>(level) >= whichruledefine.size() ||
        !whichruledefine[static_cast<std::size_t>(level)]) {
        runtime().log().error("MainMenu on " + gameObject().path() + ": level " + std::to_string(level) +
                              " has no rule page (whichruledefine has " +
                              std::to_string(whichruledefine.size()) + " entries); the level is not offered");
        return false;
    }
    LevelValue = level;
    return true;
}

void MainMenu::LevelValueFunc() {
    const Handle<SceneObject> pressed = runtime().service<EventSystem>().currentSelectedGameObject();
    const std::string name = pressed ? pressed->name() : std::string();
    const auto level = levelFromName(name);
    if (!level) {
        runtime().log().error(
            "MainMenu on " + gameObject().path() + ": LevelValueFunc was called by \"" + name +
            "\", which is not a level button (a level button is named by its level number); "
            "nothing is shown");
        return;
    }
    if (!showRulePage(*level)) return;
    hide(LevelWindow);
    show(RuleDefine);
    whichruledefine[static_cast<std::size_t>(LevelValue)]->setActive(true);
    invoke("ONNEXT", 1);
}

// The launch button waits a second so that the rule page is read, not tapped through.
void MainMenu::ONNEXT() {
    show(NextButtoninRuleDefine);
}

void MainMenu::brakeLightsOff() {
    for (std::size_t i = 0; i < carbrakelights.size(); ++i) {
        if (carbrakelights[i])
            carbrakelights[i]->disableKeyword("_EMISSION");
        else
            refs::reportBadIndex(*this, &carbrakelights, static_cast<long long>(i), carbrakelights.size());
    }
}

void MainMenu::launchPrepare() {
    StopFlashing = true;
    brakeLightsOff();
}

void MainMenu::LoadLevel() {
    onetime(runtime()) = false;
    launchPrepare();
    show(LoadingImage);
    keys::set(runtime().prefs(), keys::WhichLevel, LevelValue);
    LoadLevelAsyncGame();
}

void MainMenu::FreeModeBuy() {
    AANextFunc();
    launchPrepare();
    keys::set(runtime().prefs(), keys::FreeModeValue, 1);
    show(LoadingImage);
    // A free drive uses lesson 5's town set-up; the driving scene drops the rules.
    keys::set(runtime().prefs(), keys::WhichLevel, 5);
    LoadLevelAsyncGame();
}

void MainMenu::MultiplayerMode() {
    AANextFunc();
    launchPrepare();
    keys::set(runtime().prefs(), keys::Multi, 1);
    show(LoadingImage);
    LoadLevelAsyncGame();
}

void MainMenu::LoadLevelAsyncGame() {
    const std::int32_t graphics = keys::get(runtime().prefs(), keys::Graphics, keys::kGraphicsLoadDefault);
    runtime().scenes().loadAsync(graphics <= keys::kGraphicsLow ? kLowDetailTown : kDetailedTown);
}

void MainMenu::LevelvalueFunc2() {
    // "Next" of a finished lesson raised "WhichLevel"; after the last lesson there is no
    // page to open, and the player simply lands on the main menu.
    if (!showRulePage(keys::get(runtime().prefs(), keys::WhichLevel))) return;
    show(RuleDefine);
    hide(MainMenuWindow);
    whichruledefine[static_cast<std::size_t>(LevelValue)]->setActive(true);
    invoke("ONNEXT", 1);
}

void MainMenu::checkGrahpichToOpenScene() {
    if (keys::get(runtime().prefs(), keys::ShowChooseGraphic, 0) != 0) return;
    keys::set(runtime().prefs(), keys::ShowChooseGraphic, 1);
    show(GraphicsWindow);
    isFromcheckGrahpichToOpenScene = true;
}

}  // namespace kerbside
