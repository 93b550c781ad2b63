#pragma once
// MyGameManager: the driving scene's controller. One sits on one object of the town;
// everything that happens during a lesson goes through it: the set-up from the saved
// state (level, car, signs, traffic, totals, settings, control layout), the frame step
// (speed, revive countdown, indicator turn check), the dashboard, the verdicts with the
// mistake and damage counters and the panels' hide sequence, pause and the exits, the
// settings buttons of the scene's windows and its six languages. The road rules'
// operations (instructions, traffic groups, failure, revive, completion) are members of
// this same class too, defined and registered under src/rules.
//
// The public fields come in two kinds. Editor fields are filled in by the scene file
// (the town builder writes them) and are listed in reflect(). Run-time state starts
// from the values below with every load of the scene and is never read from a file;
// `MistakeCount` is the one switch of that kind a scene may set.
//
// Bad scene content never crashes the controller: every array index is checked where
// it is used, the step that would fall outside is skipped with an error naming the
// field and the index, and checkLevelScene() (level_scene_check.h) lists every such
// problem when the scene wakes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/schedule/timed_sequence.h"

namespace kerbside {

class AudioClip;
class AudioSource;
class Image;
class Material;
class Slider;
class Text;
class VehicleCamera;
class VehicleController;
class VehicleDashboardButton;
class VehicleMobileControls;
class VehicleWheel;
enum class Verdict : std::int32_t;
struct VerdictRow;
template <class T>
class TypeBuilder;

class MyGameManager : public Component {
  public:
    static constexpr const char* kTypeName = "MyGameManager";
    static void reflect(TypeBuilder<MyGameManager>& t);
    // The road rules' operations and fields, registered from src/rules.
    static void reflectRuleOperations(TypeBuilder<MyGameManager>& t);

    using ObjectRef = Handle<SceneObject>;
    using ObjectList = std::vector<ObjectRef>;

    // ---- fields, in the scene editor's order ------------------------------------------

    ObjectList cars;          // car templates, by car index 0 to 18
    ObjectList SpawnPoint;    // by level: where the car starts (position and yaw)
    ObjectList Levels;        // by level: the root of that level's own objects
    ObjectList TrafficSigns;  // by level: the sign group it introduces
    std::int32_t carValue = 0;
    std::int32_t LevelValue = 0;
    ObjectRef PlayerCar;
    Handle<VehicleCamera> CarCamObj;
    bool engineOn = false;
    ObjectRef enginebuttonlight;
    bool seatbelton = false;
    bool seatbeltonFirstTime = false;
    ObjectRef seatbeltlight;
    bool hazardon = false;
    ObjectRef hazardlight, LeftLight, RightLight;
    bool LeftON = false;
    bool RightON = false;
    std::shared_ptr<AudioClip> horn;
    std::int32_t CamViewValue = 0;
    ObjectRef DirectionArrow;
    std::shared_ptr<AudioClip> Buzzer;
    ObjectRef DoubleLineVar;
    bool DoubleLineVarBool = false;
    ObjectRef IndicatorUsed;
    bool StopSignBool = false;
    ObjectRef StopVarFine, StopVarCorrect, SeatBeltOn, SeatBeltOFF, GreenLight, RedLight, AccidentVar,
        YieldCorrect, YieldFine;
    bool YieldSignBool = false;
    ObjectList ParkInstruction;  // the 27 instruction panels
    ObjectRef DNECorrect, DNEFine, UTF, UTNF;
    float waitTime = 2;  // seconds a panel stays up; read when a hide sequence starts
    ObjectRef RT, NRT, RoadSignFollowed, RoadSignnotFollowed, OverSpeeding;
    ObjectRef AllTraffic, DonotPasstraffic, Passwithcaretraffic, TestTraffic, tas4;
    ObjectList LaneStopper;
    ObjectList Traffics;  // by traffic group number
    bool p1b = false, p2b = false, p3b = false, p4b = false, p5b = false, p6b = false, p7b = false,
         p8b = false, p9b = false;
    std::vector<std::int32_t> whichTrafficOn;  // by level: the traffic group switched on
    ObjectList Pedestrians;                    // by pedestrian group number
    bool p1 = false, p2 = false, p3 = false;
    std::vector<std::int32_t> whichpedestrianOn;  // by level: the pedestrian group switched on
    ObjectList PedAtSpot;
    Handle<Image> ParkingSign;
    ObjectRef ParkingSignBack;
    ObjectRef Gas1, Gas2, Brake1, Brake2, Brake3, Brake4, Left1, Right1, Left2, Right2, Steering1, Steering2;
    ObjectRef Black;
    Handle<VehicleMobileControls> ControlsBinder;
    static constexpr std::int32_t damageValueConst = 2;
    std::int32_t damageValue = damageValueConst;  // index of the last damage bar still shown
    ObjectList damagebars;
    ObjectRef FailWindow, ReviveDamage, ReviveMistakes;
    bool reviveBool = false;
    float revivetimer = 5;
    Handle<Text> RDtext, RMtext;
    ObjectRef Completewindow;
    Handle<Text> CDOllarText, CGoldText, FDOllarText, FGoldText, PDOllarText, PGoldText;
    Handle<Text> CCDollarText, CCGoldText;
    std::int32_t CurrentCash = 0;
    std::int32_t CurrentGold = 0;
    std::int32_t TotalCash = 0;
    std::int32_t TotalGold = 0;
    Handle<Slider> SSlider;
    ObjectRef highQualityLight, MediumQualityLight, LowQualityLight, SteeringSelected, ButtonSelected,
        TiltSelected, LHS, RHS, sfxonlight, sfxofflight;
    Handle<AudioSource> Music;
    float gyroVar = 2;
    float UBVar = 4;
    ObjectRef LoadingImage;
    bool indicatorBool = true;    // the turn check is enabled (rule zones switch it)
    bool indicatorBool2 = false;  // left turn check armed
    bool indicatorBool3 = false;  // right turn check armed
    Handle<VehicleWheel> FrontWheel;
    float IndicatorTimer = 0;
    std::int32_t IndicatorSide = 0;  // 1 left, 2 right: the side switched on last
    Handle<VehicleDashboardButton> RightIndicator, LeftIndicator;
    float CurrentSpeed = 0;  // km/h
    Handle<VehicleController> PlayerCarScript;
    float TempCamFarValue = 0;
    ObjectRef Gear;
    ObjectRef AutoLight, SemiAutoLight;
    ObjectRef englishLight, chineseLigth, frenchLight, spanishLight, russianLight, arabicLight;
    ObjectList english, chinese, french, spanish, russian, arabic;
    std::vector<Handle<Text>> ScoreTellerText;
    std::vector<std::string> EnglishSTT, ChineseSTT, FrenchSTT, SpanishSTT, RussianSTT, ArabicSTT;
    std::int32_t MistakesValue = 5;  // index of the last mistake bar still shown
    ObjectList MistakesBars;
    ObjectRef MistakesObject;
    ObjectList DamageStatsother;  // four displays of the drive that the windows hide
    bool MistakesBool = false;
    ObjectRef Info;
    ObjectRef GasArrow;
    bool SeatBeltbool = false;
    ObjectRef SeatBeltArrow;
    std::shared_ptr<Material> Default, Building;  // sky materials
    ObjectRef UIPArent;
    bool ismultiplayer = false;
    ObjectRef MulCanvas, lobbybutton;
    // True switches mistake counting off on every level. Mistake levels count by default,
    // so that the mistake bars, the mistakes revive and its advert placement are live.
    bool MistakeCount = false;
    ObjectRef CheckInternet;

    // ---- engine hooks ------------------------------------------------------------------

    void awake() override;
    void start() override;
    void update() override;

    // ---- set-up and layout -------------------------------------------------------------

    void OFFBLACK();
    void TransmissionDecision();
    void LeftOrRightManual();
    void ArrowHandler();

    // ---- dashboard ---------------------------------------------------------------------

    void EngineStartFunction();
    void seatbeltFucntion();
    void GasArrowShower();
    void SeatBeltArrowShower();
    void LeftOnFunction();
    void RightonFunction();
    void IndicatorFunction();
    void IndicatorBoolDisablerFunc();
    void IndicatorBoolEnablerFunc();
    void hazardFunction();
    void Horn();
    void SemiAutomatic();
    void SemiAutomaticOFF();
    // The frame step's turn check, for a front wheel steered `steerDegrees` (positive to
    // the right) over `seconds` of scaled time, at CurrentSpeed.
    void indicatorTurnCheck(float steerDegrees, float seconds);

    // ---- verdicts and counters ---------------------------------------------------------

    void DoubleLineFunction();
    void StopFunctionStay();
    void StopFunctionExit();
    void YieldFunctionStay();
    void YieldFunctionExit();
    void GreenLightFunc();
    void RedLightFunc();
    void EnterFromHere();
    void DonotEnter();
    void UTFFunc();
    void UTNFFunc();
    void RTFUnnc();
    void NRTFUnnc();
    void RSFFunct();
    void RSNFFunct();
    void OverSpeedFunction();
    void Accident();
    void Mistakes();
    // Hides the panel of rule number `WhichRule` after waitTime seconds (as read now).
    TimedSequence OFFRules(float WhichRule);

    // ---- pause and exits ---------------------------------------------------------------

    void Pause();
    void Resume();
    void Restart();
    void MainMenu();
    void Backtomenu();
    void Next();
    void Rate();
    void More();
    void FaceBook();
    void Insta();
    void PrivacyPolicy();
    void Website();
    void checkInternetFunc();

    // ---- settings ----------------------------------------------------------------------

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

    // ---- languages ---------------------------------------------------------------------

    void EnglishFucntion();
    void chineseFucntion();
    void frenchFucntion();
    void spanishFucntion();
    void russianFucntion();
    void arabicFucntion();

    // ---- road rules (src/rules) --------------------------------------------------------

    // Instruction panels: each shows one ParkInstruction entry for a while.
    void UTIFunction();
    void NRTIFunction();
    void NPIFuntion();
    void ROInstruction();
    void SRIFucntion();
    void LOInstruction();
    void SORInstruction();
    void BTRInstruction();
    void BLTRIFunct();
    void RoundIFunction();
    void RoadClosedFunction();
    void RoadUCFunction();
    void OneWayFunction();
    void PedIFunc();
    void SLIFunc();
    void SSIFunc();
    void DPIFUNC();
    void SBIFUNC();
    void PWCIFUNC();
    void ParkinReverse();
    void SZIFUNC();
    void KRIFUNC();
    void DHIFUBNC();
    void KLIFUNC();
    void QLIFUNC();
    void IndicatorIFunc();
    // The car stopped in the zone named `name` ("DNEI0" or "DNEI1"): its panel stays up.
    void InstructionParkingFunctionDonotEnter(std::string name);

    // Traffic and pedestrian groups switched by the zones along the route.
    void P1B();
    void P2B();
    void P3B();
    void P4B();
    void P5B();
    void P6B();
    void P7B();
    void P8B();
    void P9B();
    void P1();
    void P2();
    void P3();
    void PAS1();
    void PAS2();
    void PAS3();
    void PAS4();
    void PAS5();
    void PAS6();
    void PAS7();
    void OFFALLTRAFFIC();
    void OFFALLTRAFFIC2();
    void OFFALLTRAFFIC3();
    void OnTestTraffic();
    void OnAllTraffic();
    void TAS4();
    void Caller();
    // The lane-blocker release that Caller starts: each step waits, frees one blocker and
    // starts the next.
    TimedSequence LS1();
    TimedSequence LS2();
    TimedSequence LS3();
    TimedSequence LS4();
    TimedSequence LS5();
    TimedSequence LS6();

    // Failure and revive.
    void ReviveCallerDamage();
    void ReviveCallerMistakes();
    void LevelFailedFunc();
    void DamageRevive();
    void MistakesRevive();
    void GiveDamageReviveReward();
    void GiveMistakesReviveReward();

    // Completion and the completion window's rewards.
    void CompleteWindow();
    void CompleteWindowExecute();
    void GamePlayDoubleCash();
    void GamePlayFreeCash();
    void GiveDoubleCashReward();
    void GiveFreeCashReward();
    void CashAdjustment();
    void Time0();
    void hideInfo();

    // ---- shared by the operations ------------------------------------------------------

    // Cash score changes: a loss never takes the score below 0, a gain stops at the
    // largest score an int holds.
    void addCash(std::int32_t amount);
    void loseCash(std::int32_t amount);
    // The helpers below take the controller's own fields (setShown(Black, true)) and name
    // them in their log lines by their reflected names.
    // Plays `clip` once through the chase camera's audio source.
    void playOnCamera(const std::shared_ptr<AudioClip>& clip);
    // Shows or hides `object`; an unset reference is logged and skipped.
    void setShown(const ObjectRef& object, bool shown);
    // Entry `index` of `list`, or null (logged with the field and the index) when the
    // index is outside the list or the entry is unset.
    SceneObject* entry(const ObjectList& list, std::int32_t index);
    void setEntryShown(const ObjectList& list, std::int32_t index, bool shown);
    // The reflected name of the controller's field at `field`.
    std::string fieldName(const void* field) const;
    // A configuration error of the scene: "MyGameManager (<path>): <what>".
    void configError(std::string_view what);

  private:
    void applyDrawDistance();
    void resetDashboard();
    void showMistakesPanel();
    void spawnCar();
    void placeCar();
    void enterFreeDriving();
    void showSignsTrafficPedestrians();
    void showTotals();
    void applySensitivity();
    void showSettingsMarks();
    void showGearboxMarks();
    void wakeLanguage();
    void wakeDamageBars();
    void reviveCountdown(float seconds);
    void countDamage();
    // Shows the verdict's panel, starts its hide sequence and does what its row of the
    // verdict table says: buzzer, cash, mistake or damage.
    void giveVerdict(Verdict verdict);
    // The hide sequence of a row of the verdict table; null waits and hides nothing.
    TimedSequence hideLater(const VerdictRow* row);
    void mistake();
    void buzzer();
    void setFarClip(float distance);
    float farClip();
    void showDisplaysOfTheDrive(bool shown);
    void chooseControls(std::int32_t controls);
    void chooseLanguage(int language);
    void openStorePage();
    void loadBuild(int buildIndex);

    // ---- road rules (src/rules) --------------------------------------------------------

    void showInstruction(std::int32_t panel, float seconds);
    void toggleGroup(bool& flag, const ObjectList& groups, std::int32_t group);
    void openReviveWindow(const char* caller, const ObjectRef& offer, const char* placement);
    void resumeAfterRevive();
    void closeReviveWindow(const ObjectRef& offer);
    void reportCompletion();
    void grantCash(std::int32_t amount);
    void showRewardNotice();
};

// A level that counts mistakes: 5, 11, 17, 23, 29 and every level from 34 up. No
// negative level is one.
constexpr bool isMistakeLevel(std::int32_t level) {
    if (level < 0) return false;
    if (level <= 29) return ((0x20820820u >> level) & 1u) != 0;
    return level >= 34;
}

}  // namespace kerbside
