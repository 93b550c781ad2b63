// The menu's windows and the moves between them, the effect sounds, the cash and gold
// displays, and the game-services screens.

#include "engine/core/reflect/field_refs.h"
#include "engine/core/runtime.h"
#include "engine/platform/game_services.h"
#include "engine/platform/platform_service.h"
#include "frontend/main_menu.h"

namespace kerbside {

// Windows have no shared notion of a current one: showing one leaves the others as they are, so
// each move below must also hide the window it leaves.
void MainMenu::show(const ObjectRef& window) {
    refs::setActive(*this, window, true);
}
void MainMenu::hide(const ObjectRef& window) {
    refs::setActive(*this, window, false);
}

// A missing player ends the call quietly and a missing clip is reported and skipped, so either way
// the window move that asked for the sound carries on.
void MainMenu::playEffect(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* player = refs::get(*this, EffectPlayer);
    if (!player) return;
    if (!clip) {
        // The parameter is a reference, so this is the address of the caller's own field; a clip
        // taken by value would give the address of a local copy.
        refs::reportMissing(*this, &clip);
        return;
    }
    player->playOneShot(clip);
}

void MainMenu::AASwooshFunc() {
    playEffect(Swoosh);
}
void MainMenu::AANextFunc() {
    playEffect(Next);
}
void MainMenu::AAbaloonpopFunc() {
    playEffect(BaloonPop);
}

void MainMenu::MenuToGarage() {
    show(GarageWindow);
    hide(MainMenuWindow);
}

void MainMenu::GarageToMenu() {
    show(MainMenuWindow);
    hide(GarageWindow);
}

// Hides five windows without asking which is open, so one method serves buttons on different
// windows.
void MainMenu::ToSetting(int val) {
    show(SettingWindow);
    hide(MainMenuWindow);
    hide(GarageWindow);
    hide(ModeWindow);
    hide(LevelWindow);
    hide(FreeCashWindow);
    tosettingValue = val;
}

// The settings are reached on the way to a drive, so they always lead on to the modes.
void MainMenu::FromSetting() {
    show(ModeWindow);
    hide(SettingWindow);
}

// The number passed in is the way back: FromSocial maps it to a window. ToSocial(3) hides the mode
// window among others, and FromSocial then shows it again. A new caller needs a number that has a
// case there.
void MainMenu::ToSocial(int val) {
    show(SocialWindow);
    hide(MainMenuWindow);
    hide(GarageWindow);
    hide(ModeWindow);
    hide(LevelWindow);
    hide(FreeCashWindow);
    toSocialValue = val;
}

void MainMenu::FromSocial() {
    switch (toSocialValue) {
        case 1:
            show(MainMenuWindow);
            break;
        case 2:
            show(GarageWindow);
            break;
        case 3:
            show(ModeWindow);
            break;
        case 4:
            show(LevelWindow);
            break;
        case 6:
            show(FreeCashWindow);
            break;
        default:
            break;  // the button that opened the window named no window to return to
    }
    hide(SocialWindow);
    // Forgetting the origin means a second call without a new ToSocial reopens nothing.
    toSocialValue = 0;
}

// Also runs without a button press: checkdaily calls it half a second after MenuStarted when a
// reward is ready.
void MainMenu::ToDailReward() {
    show(DailyrewardWindow);
    hide(MainMenuWindow);
    AASwooshFunc();
}

void MainMenu::FromDailyReward() {
    show(MainMenuWindow);
    hide(DailyrewardWindow);
    AASwooshFunc();
}

void MainMenu::ToExit() {
    show(ExitWindow);
    hide(MainMenuWindow);
    AASwooshFunc();
}

void MainMenu::FromExit() {
    show(MainMenuWindow);
    hide(ExitWindow);
    AASwooshFunc();
}

void MainMenu::Exit() {
    runtime().service<Platform>().quit();
}

void MainMenu::ToFreeCash() {
    show(FreeCashWindow);
    hide(GarageWindow);
    AASwooshFunc();
}

void MainMenu::FromFreeCash() {
    show(GarageWindow);
    hide(FreeCashWindow);
    AASwooshFunc();
}

void MainMenu::ToMode() {
    show(ModeWindow);
    hide(MainMenuWindow);
    AASwooshFunc();
    // Runs after the mode window is shown, because the prompt lies over it. It saves its own key,
    // so later visits go straight to the modes.
    checkGrahpichToOpenScene();
}

void MainMenu::FromMode() {
    show(MainMenuWindow);
    hide(ModeWindow);
    AASwooshFunc();
}

// The level window stays up until LevelValueFunc swaps it for the rule page of the pressed level.
void MainMenu::ToLevel() {
    show(LevelWindow);
    hide(ModeWindow);
    AASwooshFunc();
}

void MainMenu::FromLevels() {
    show(ModeWindow);
    hide(LevelWindow);
    AASwooshFunc();
}

// The settings window is hidden while one of its sub-windows is open, and the matching From method
// brings it back. The sound, controls and pedals pairs work the same way.
void MainMenu::ToLanguage() {
    show(languageWindow);
    hide(SettingWindow);
    AASwooshFunc();
}

void MainMenu::FromLanguage() {
    show(SettingWindow);
    hide(languageWindow);
    AASwooshFunc();
}

void MainMenu::ToSound() {
    show(SoundWindow);
    hide(SettingWindow);
    AASwooshFunc();
}

void MainMenu::FromSound() {
    show(SettingWindow);
    hide(SoundWindow);
    AASwooshFunc();
}

void MainMenu::ToControls() {
    show(ControlsWindow);
    hide(SettingWindow);
    AASwooshFunc();
}

void MainMenu::FromControls() {
    show(SettingWindow);
    hide(ControlsWindow);
    AASwooshFunc();
}

void MainMenu::ToPedals() {
    show(PedaluWindow);
    hide(SettingWindow);
    AASwooshFunc();
}

void MainMenu::FromPedals() {
    show(SettingWindow);
    hide(PedaluWindow);
    AASwooshFunc();
}

void MainMenu::ToGraphics() {
    show(GraphicsWindow);
    hide(SettingWindow);
    AASwooshFunc();
}

// Opened by the first-time prompt over the mode window, the graphics window closes back
// onto the modes rather than the settings.
void MainMenu::FromGraphics() {
    // Clearing the flag makes the detour happen once: after the prompt closes onto the modes, a
    // later ToGraphics from the settings returns to the settings.
    if (isFromcheckGrahpichToOpenScene)
        isFromcheckGrahpichToOpenScene = false;
    else
        show(SettingWindow);
    hide(GraphicsWindow);
    AASwooshFunc();
}

// Shows the totals held in memory and reads no saved keys, so they must be set first, as start
// does, and this called again after they change.
void MainMenu::CashAdjustments() {
    const std::string cash = std::to_string(Totalcash);
    const std::string gold = std::to_string(TotalGold);
    const Handle<Text>* cashDisplays[] = {&MDollarText, &GDollarText,  &LDollarText, &MMDollarText,
                                          &SDollarText, &FCDollarText, &DRDollarText};
    const Handle<Text>* goldDisplays[] = {&MGoldText, &GGoldText,  &LGoldText, &MMGoldText,
                                          &SGoldText, &FCGoldText, &DRGoldText};
    // One index walks both lists, so a display added to the cash list needs a partner in the gold
    // list. A display that cannot be resolved is skipped and the rest are still written.
    for (std::size_t i = 0; i < std::size(cashDisplays); ++i) {
        if (Text* text = refs::get(*this, *cashDisplays[i])) text->text = cash;
        if (Text* text = refs::get(*this, *goldDisplays[i])) text->text = gold;
    }
}

// The game-services screens exist on Android only.
void MainMenu::ShowLeaderBoardBtn_Click() {
    if (runtime().service<Platform>().platform() == RuntimePlatform::Android)
        runtime().service<GameServices>().showLeaderboard();
}

void MainMenu::ShowAchievment() {
    if (runtime().service<Platform>().platform() == RuntimePlatform::Android)
        runtime().service<GameServices>().showAchievements();
}

}  // namespace kerbside
