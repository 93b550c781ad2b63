// The menu's windows and the moves between them, the effect sounds, the cash and gold
// displays, and the game-services screens.

#include "engine/core/runtime.h"
#include "engine/platform/game_services.h"
#include "engine/platform/platform_service.h"
#include "frontend/main_menu.h"
#include "frontend/scene_refs.h"

namespace kerbside {

void MainMenu::show(const ObjectRef& window, std::string_view field) {
    refs::setActive(*this, window, true, field);
}
void MainMenu::hide(const ObjectRef& window, std::string_view field) {
    refs::setActive(*this, window, false, field);
}

void MainMenu::playEffect(const std::shared_ptr<AudioClip>& clip, std::string_view field) {
    AudioSource* player = refs::get(*this, EffectPlayer, "EffectPlayer");
    if (!player) return;
    if (!clip) {
        refs::reportMissing(*this, field);
        return;
    }
    player->playOneShot(clip);
}

void MainMenu::AASwooshFunc() {
    playEffect(Swoosh, "Swoosh");
}
void MainMenu::AANextFunc() {
    playEffect(Next, "Next");
}
void MainMenu::AAbaloonpopFunc() {
    playEffect(BaloonPop, "BaloonPop");
}

void MainMenu::MenuToGarage() {
    show(GarageWindow, "GarageWindow");
    hide(MainMenuWindow, "MainMenuWindow");
}

void MainMenu::GarageToMenu() {
    show(MainMenuWindow, "MainMenuWindow");
    hide(GarageWindow, "GarageWindow");
}

void MainMenu::ToSetting(int val) {
    show(SettingWindow, "SettingWindow");
    hide(MainMenuWindow, "MainMenuWindow");
    hide(GarageWindow, "GarageWindow");
    hide(ModeWindow, "ModeWindow");
    hide(LevelWindow, "LevelWindow");
    hide(FreeCashWindow, "FreeCashWindow");
    tosettingValue = val;
}

// The settings are reached on the way to a drive, so they always lead on to the modes.
void MainMenu::FromSetting() {
    show(ModeWindow, "ModeWindow");
    hide(SettingWindow, "SettingWindow");
}

void MainMenu::ToSocial(int val) {
    show(SocialWindow, "SocialWindow");
    hide(MainMenuWindow, "MainMenuWindow");
    hide(GarageWindow, "GarageWindow");
    hide(ModeWindow, "ModeWindow");
    hide(LevelWindow, "LevelWindow");
    hide(FreeCashWindow, "FreeCashWindow");
    toSocialValue = val;
}

void MainMenu::FromSocial() {
    switch (toSocialValue) {
        case 1:
            show(MainMenuWindow, "MainMenuWindow");
            break;
        case 2:
            show(GarageWindow, "GarageWindow");
            break;
        case 3:
            show(ModeWindow, "ModeWindow");
            break;
        case 4:
            show(LevelWindow, "LevelWindow");
            break;
        case 6:
            show(FreeCashWindow, "FreeCashWindow");
            break;
        default:
            break;  // the button that opened the window named no window to return to
    }
    hide(SocialWindow, "SocialWindow");
    toSocialValue = 0;
}

void MainMenu::ToDailReward() {
    show(DailyrewardWindow, "DailyrewardWindow");
    hide(MainMenuWindow, "MainMenuWindow");
    AASwooshFunc();
}

void MainMenu::FromDailyReward() {
    show(MainMenuWindow, "MainMenuWindow");
    hide(DailyrewardWindow, "DailyrewardWindow");
    AASwooshFunc();
}

void MainMenu::ToExit() {
    show(ExitWindow, "ExitWindow");
    hide(MainMenuWindow, "MainMenuWindow");
    AASwooshFunc();
}

void MainMenu::FromExit() {
    show(MainMenuWindow, "MainMenuWindow");
    hide(ExitWindow, "ExitWindow");
    AASwooshFunc();
}

void MainMenu::Exit() {
    runtime().service<Platform>().quit();
}

void MainMenu::ToFreeCash() {
    show(FreeCashWindow, "FreeCashWindow");
    hide(GarageWindow, "GarageWindow");
    AASwooshFunc();
}

void MainMenu::FromFreeCash() {
    show(GarageWindow, "GarageWindow");
    hide(FreeCashWindow, "FreeCashWindow");
    AASwooshFunc();
}

void MainMenu::ToMode() {
    show(ModeWindow, "ModeWindow");
    hide(MainMenuWindow, "MainMenuWindow");
    AASwooshFunc();
    checkGrahpichToOpenScene();
}

void MainMenu::FromMode() {
    show(MainMenuWindow, "MainMenuWindow");
    hide(ModeWindow, "ModeWindow");
    AASwooshFunc();
}

void MainMenu::ToLevel() {
    show(LevelWindow, "LevelWindow");
    hide(ModeWindow, "ModeWindow");
    AASwooshFunc();
}

void MainMenu::FromLevels() {
    show(ModeWindow, "ModeWindow");
    hide(LevelWindow, "LevelWindow");
    AASwooshFunc();
}

void MainMenu::ToLanguage() {
    show(languageWindow, "languageWindow");
    hide(SettingWindow, "SettingWindow");
    AASwooshFunc();
}

void MainMenu::FromLanguage() {
    show(SettingWindow, "SettingWindow");
    hide(languageWindow, "languageWindow");
    AASwooshFunc();
}

void MainMenu::ToSound() {
    show(SoundWindow, "SoundWindow");
    hide(SettingWindow, "SettingWindow");
    AASwooshFunc();
}

void MainMenu::FromSound() {
    show(SettingWindow, "SettingWindow");
    hide(SoundWindow, "SoundWindow");
    AASwooshFunc();
}

void MainMenu::ToControls() {
    show(ControlsWindow, "ControlsWindow");
    hide(SettingWindow, "SettingWindow");
    AASwooshFunc();
}

void MainMenu::FromControls() {
    show(SettingWindow, "SettingWindow");
    hide(ControlsWindow, "ControlsWindow");
    AASwooshFunc();
}

void MainMenu::ToPedals() {
    show(PedaluWindow, "PedaluWindow");
    hide(SettingWindow, "SettingWindow");
    AASwooshFunc();
}

void MainMenu::FromPedals() {
    show(SettingWindow, "SettingWindow");
    hide(PedaluWindow, "PedaluWindow");
    AASwooshFunc();
}

void MainMenu::ToGraphics() {
    show(GraphicsWindow, "GraphicsWindow");
    hide(SettingWindow, "SettingWindow");
    AASwooshFunc();
}

// Opened by the first-time prompt over the mode window, the graphics window closes back
// onto the modes rather than the settings.
void MainMenu::FromGraphics() {
    if (isFromcheckGrahpichToOpenScene)
        isFromcheckGrahpichToOpenScene = false;
    else
        show(SettingWindow, "SettingWindow");
    hide(GraphicsWindow, "GraphicsWindow");
    AASwooshFunc();
}

void MainMenu::CashAdjustments() {
    const std::string cash = std::to_string(Totalcash);
    const std::string gold = std::to_string(TotalGold);
    const std::pair<Handle<Text>*, const char*> cashDisplays[] = {
        {&MDollarText, "MDollarText"},   {&GDollarText, "GDollarText"}, {&LDollarText, "LDollarText"},
        {&MMDollarText, "MMDollarText"}, {&SDollarText, "SDollarText"}, {&FCDollarText, "FCDollarText"},
        {&DRDollarText, "DRDollarText"}};
    const std::pair<Handle<Text>*, const char*> goldDisplays[] = {
        {&MGoldText, "MGoldText"},   {&GGoldText, "GGoldText"}, {&LGoldText, "LGoldText"},
        {&MMGoldText, "MMGoldText"}, {&SGoldText, "SGoldText"}, {&FCGoldText, "FCGoldText"},
        {&DRGoldText, "DRGoldText"}};
    for (std::size_t i = 0; i < std::size(cashDisplays); ++i) {
        if (Text* text = refs::get(*this, *cashDisplays[i].first, cashDisplays[i].second)) text->text = cash;
        if (Text* text = refs::get(*this, *goldDisplays[i].first, goldDisplays[i].second)) text->text = gold;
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
