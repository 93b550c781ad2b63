#pragma once
// MainMenu: the controller of the front-end scene (build index 0), one per scene. It
// wakes before anything else of the front end runs (resetting the hand-over keys),
// starts after the intro garage (Tempgarage) has started, and from then on answers the
// menu's buttons: windows, garage, lessons and modes, daily reward, free currency,
// languages and the player settings. Everything that outlives the scene goes through
// the PreferenceStore (src/state/saved_keys.h).
//
// The scene must keep the menu's object active at load (its wake resets "WhichCar"
// before the intro reads it) and place it after the intro's object, so that the menu's
// start-up runs after the intro's and a return from a level ends at time scale 1.
//
// Operations are named as the scene binds them, odd spellings included. The code is
// split by concern: main_menu_startup.cpp (wake, start-up, hand-over, services, quit),
// main_menu_windows.cpp, main_menu_garage.cpp, main_menu_levels.cpp,
// main_menu_daily_reward.cpp, main_menu_free_currency.cpp, main_menu_languages.cpp,
// main_menu_settings.cpp, and main_menu_reflect.cpp (the scene fields and operations).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace kerbside {

class Runtime;
class SceneObject;

class MainMenu : public Component {
  public:
    static constexpr const char* kTypeName = "MainMenu";
    static void reflect(TypeBuilder<MainMenu>& t);

    using ObjectRef = Handle<SceneObject>;

    // ---- scene fields, in the scene editor's order --------------------------------
    ObjectRef Cars;
    float carpower = 0, carspeed = 0, carhandling = 0;
    Handle<Slider> SSlider;
    ObjectRef highQualityLight, MediumQualityLight, LowQualityLight;
    ObjectRef SteeringSelected, ButtonSelected, TiltSelected;
    ObjectRef LHS, RHS;
    ObjectRef sfxonlight, sfxofflight;
    ObjectRef RuleDefine;
    std::vector<ObjectRef> whichruledefine;  // one rule page per level
    ObjectRef NextButtoninRuleDefine;
    Handle<Text> MDollarText, MGoldText, GDollarText, GGoldText, LDollarText, LGoldText, MMDollarText,
        MMGoldText, SDollarText, SGoldText, FCDollarText, FCGoldText, DRDollarText, DRGoldText;
    std::int32_t Totalcash = 0, TotalGold = 0;
    std::vector<Handle<Button>> LevelButtons;  // entry k: level k + 1
    std::vector<ObjectRef> LevelLocks;         // entry k: the lock over level k + 1
    ObjectRef LoadingImage;
    std::vector<std::int32_t> CarStatus = std::vector<std::int32_t>(19, 0);
    ObjectRef BuyParent;
    std::vector<ObjectRef> BuyButton;
    std::vector<std::int32_t> CarPrice;
    ObjectRef MainMenuWindow, GarageWindow, SocialWindow, SettingWindow, ControlsWindow, GraphicsWindow,
        PedaluWindow, SoundWindow, languageWindow, ModeWindow, LevelWindow, DailyrewardWindow, FreeCashWindow,
        ExitWindow;
    std::int32_t ClaimValue = 0;
    Handle<Button> ClaimButton0, ClaimButton1, ClaimButton2, ClaimButton3, ClaimButton4, ClaimButton5,
        ClaimButton6;
    Handle<Text> Claim0, Claim1, Claim2, Claim3, Claim4, Claim5, Claim6;
    Handle<Text> Claimed0, Claimed1, Claimed2, Claimed3, Claimed4, Claimed5, Claimed6;
    ObjectRef AutoLight, SemiAutoLight;
    ObjectRef englishLight, chineseLigth, frenchLight, spanishLight, GermanLight, JapanLight;
    std::vector<Handle<Text>> Descriptions;  // the 40 level descriptions
    std::vector<std::string> English, Chinese, French, Spanish, German, Japensese;
    Handle<AudioSource> Music;
    Handle<AudioSource> EffectPlayer;
    std::shared_ptr<AudioClip> Swoosh, BaloonPop, Next;
    ObjectRef CarLock, RedCarpet;
    Handle<Image> PowerBar, SpeedBar, HandlingBar;
    ObjectRef PRivacy, LangugaePanel;
    ObjectRef OR, rewarded, AdnotAvailable;
    ObjectRef CheckInternet;
    std::vector<std::shared_ptr<Material>> carbrakelights;
    ObjectRef Tut1, Tut2, Tut3, Tut4, Tut5;
    std::vector<Handle<Text>> nameplaces;

    // ---- class-wide state, kept in the runtime for the whole run ------------------
    static bool& onetime(Runtime& runtime);
    static bool& LoginBool(Runtime& runtime);

    // ---- wake, start-up, hand-over, services and quitting -------------------------
    void awake() override;
    void start() override;
    void onApplicationQuit() override;
    void MenuStarted();
    void checkdaily();
    void orvex();
    void AddMediationTestSuiteButton();
    void ShowMediationTestSuite();
    // Called by the push-notification service when the player opens a notification.
    static void HandleNotificationOpened(Runtime& runtime, const std::string& result);

    // ---- windows ---------------------------------------------------------------
    void MenuToGarage();
    void GarageToMenu();
    void ToSetting(int val);
    void FromSetting();
    void ToSocial(int val);
    void FromSocial();
    void ToDailReward();
    void FromDailyReward();
    void ToExit();
    void FromExit();
    void Exit();
    void ToFreeCash();
    void FromFreeCash();
    void ToMode();
    void FromMode();
    void ToLevel();
    void FromLevels();
    void ToLanguage();
    void FromLanguage();
    void ToSound();
    void FromSound();
    void ToControls();
    void FromControls();
    void ToPedals();
    void FromPedals();
    void ToGraphics();
    void FromGraphics();
    void CashAdjustments();
    void AASwooshFunc();
    void AANextFunc();
    void AAbaloonpopFunc();
    void ShowLeaderBoardBtn_Click();
    void ShowAchievment();

    // ---- garage ----------------------------------------------------------------
    void CarDecisionFunc();
    void RightGarage();
    void LeftGarage();
    void BuyThroughCash();
    void BuyThroughGold();
    void CarValueFunctok();
    void AnotherFunction();

    // ---- lessons and modes -----------------------------------------------------
    void LevelValueFunc();
    void ONNEXT();
    void LoadLevel();
    void FreeModeBuy();
    void MultiplayerMode();
    void LoadLevelAsyncGame();
    void LevelvalueFunc2();
    void checkGrahpichToOpenScene();

    // ---- daily reward ----------------------------------------------------------
    void dayCheck();
    void ClaimHandler();
    void ClaimHandler2();
    void Claim0Func();
    void Claim1Func();
    void Claim2Func();
    void Claim3Func();
    void Claim4Func();
    void Claim5Func();
    void Claim6Func();

    // ---- free currency ---------------------------------------------------------
    void GetFreeCash();
    void GetFreeGold();
    void GiveFreeCashReward();
    void GiveFreeGoldReward();
    void GetFacebookLikeMoney();
    void GiveFMoney();
    void GetRateMoney();
    void GiveRMoney();
    void GRN123();
    void Rate();
    void FaceBook();
    void Insta();
    void PrivacyPolicy();
    void Website();
    void More();
    void checkInternetFunc();

    // ---- languages -------------------------------------------------------------
    void EnglishFucntion();
    void ChineseFunction();
    void FrenchFucntion();
    void SpanishFucntion();
    void GermanFucntion();
    void JapensesFucntion();

    // ---- player settings -------------------------------------------------------
    void HighGraphics();
    void MediumGraphics();
    void LowGraphics();
    void SteeringControls();
    void ButtonsControls();
    void TiltControls();
    void SensitivityValue();
    void lefthanddrive();
    void righthanddrive();
    void SfxOn();
    void SfxOff();
    void Automatictrans();
    void SemiAutomatictrans();

    // ---- run-time state (private in the scene editor; reflected so that tests and
    //      scenario scripts can read it) --------------------------------------------
    Vec3 CarYposition{0, 0, 0};
    float gyroVar = 2;
    float UBVar = 4;
    std::int32_t LevelValue = 0;
    std::int32_t whichLanguage = 0;
    std::int32_t tempCarValue = 0;
    std::int32_t tosettingValue = 0, toSocialValue = 0;
    float powerValue = 0, speedValue = 0, HandlingValue = 0;
    bool isdailyrewardready = false;
    float lighttimer = 0, one = 0, two = 0.25f, three = 0.5f;
    bool StopFlashing = false;
    bool isFromcheckGrahpichToOpenScene = false;

  private:
    // Start-up steps that are not operations of their own.
    void firstLaunchDefaults();
    void applySavedSettings();
    void levelLocks();
    void loadCarOwnership();
    void applySavedLanguage();
    template <class F>
    void step(const char* what, F&& run);

    // Windows and sounds.
    void show(const ObjectRef& window);
    void hide(const ObjectRef& window);
    void playEffect(const std::shared_ptr<AudioClip>& clip);
    void brakeLightsOff();
    void launchPrepare();

    // Daily reward.
    Handle<Button>& claimButton(int day);
    Handle<Text>& claimLabel(int day);
    Handle<Text>& claimedLabel(int day);
    void markClaimed(int day);
    void claim(int day);
    void renewPlayDate();

    // Free currency.
    void addCash(std::int32_t amount);
    void addGold(std::int32_t amount);
    void rewardedVideo(const char* grant, void (MainMenu::*give)());
    void openStorePage();

    // Languages.
    struct Language;
    void applyLanguage(const Language& language);

    // The level chosen from a level button or the hand-over, when the scene has its page.
    bool showRulePage(std::int32_t level);

    bool likeGrantPending_ = false;
    bool rateGrantPending_ = false;
};

}  // namespace kerbside
