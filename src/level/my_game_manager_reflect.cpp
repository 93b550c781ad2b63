// The controller as the scene files and the buttons see it: its editor fields under their
// scene names, in the scene editor's order, and every operation a button, a rule zone or
// a ScheduledCall reaches by name. Run-time state is not listed: it is never read from a
// scene file and starts afresh with every load. The road rules add theirs from src/rules.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_dashboard_button.h"
#include "engine/vehicle/vehicle_mobile_controls.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "level/my_game_manager.h"
#include "state/saved_keys.h"

namespace kerbside {

namespace {

// Describes MyGameManager to the type registry as names tied to pointers to its members, so that
// scene data and callers by name can reach it. One entry point, reflect, passes the same builder
// to the field list, the operation list and the road rules' own registration, in that order. The
// field calls also carry rules about the content, such as how long an array is and which array a
// number points into, and these use the constants below. No live controller is touched; only the
// type is described.
constexpr std::size_t kLevels = keys::kLevelCount;
constexpr std::size_t kCars = keys::kCarCount;
// Fixed wording that does not follow the constant: it is right only while kLevelCount is 40. The
// note on cars, "0 to 18", likewise holds only while kCarCount is 19.
constexpr const char* kPerLevel = "one per level 0 to 39";
constexpr const char* kTextPerWidget = "a text for each of ScoreTellerText's widgets";

// Every reference must be filled in; a count with a reason is one the controller indexes
// all of (checkLevelScene reports a shorter array), a bare count is what the town is
// built with.
void reflectEditorFields(TypeBuilder<MyGameManager>& t) {
    using M = MyGameManager;
    // PlayerCar, FrontWheel and PlayerCarScript are references too, but they are run-time state
    // and have no line below, so a scene is not asked to fill them in. Adding a reference to this
    // list makes it something each scene must supply.
    t.requireReferences();
    t.field("cars", &M::cars).count(kCars, "one template per car 0 to 18");
    t.field("SpawnPoint", &M::SpawnPoint).count(kLevels, kPerLevel);
    t.field("Levels", &M::Levels).count(kLevels, kPerLevel);
    t.field("TrafficSigns", &M::TrafficSigns).count(kLevels, kPerLevel);
    // carValue, LevelValue and PlayerCar stand between TrafficSigns and this field in the class
    // and are passed over here. When comparing the two lists, a gap like this marks run-time
    // state.
    t.field("CarCamObj", &M::CarCamObj);
    t.field("enginebuttonlight", &M::enginebuttonlight);
    t.field("seatbeltlight", &M::seatbeltlight);
    t.field("hazardlight", &M::hazardlight);
    t.field("LeftLight", &M::LeftLight);
    t.field("RightLight", &M::RightLight);
    t.field("horn", &M::horn);
    t.field("DirectionArrow", &M::DirectionArrow);
    t.field("Buzzer", &M::Buzzer);
    t.field("DoubleLineVar", &M::DoubleLineVar);
    t.field("IndicatorUsed", &M::IndicatorUsed);
    t.field("StopVarFine", &M::StopVarFine);
    t.field("StopVarCorrect", &M::StopVarCorrect);
    t.field("SeatBeltOn", &M::SeatBeltOn);
    t.field("SeatBeltOFF", &M::SeatBeltOFF);
    t.field("GreenLight", &M::GreenLight);
    t.field("RedLight", &M::RedLight);
    t.field("AccidentVar", &M::AccidentVar);
    t.field("YieldCorrect", &M::YieldCorrect);
    t.field("YieldFine", &M::YieldFine);
    // Operations pick a panel by its position, 0 to 26, so a new panel belongs at the end of the
    // array; inserting one earlier would shift the others. The number and its wording are both
    // literals and have to be raised together.
    t.field("ParkInstruction", &M::ParkInstruction).count(27, "the 27 instruction panels");
    t.field("DNECorrect", &M::DNECorrect);
    t.field("DNEFine", &M::DNEFine);
    t.field("UTF", &M::UTF);
    t.field("UTNF", &M::UTNF);
    // waitTime comes just before RT in the class and is left out, so its 2 seconds come from the
    // class's default value and not from this list.
    t.field("RT", &M::RT);
    t.field("NRT", &M::NRT);
    t.field("RoadSignFollowed", &M::RoadSignFollowed);
    t.field("RoadSignnotFollowed", &M::RoadSignnotFollowed);
    t.field("OverSpeeding", &M::OverSpeeding);
    t.field("AllTraffic", &M::AllTraffic);
    t.field("DonotPasstraffic", &M::DonotPasstraffic);
    t.field("Passwithcaretraffic", &M::Passwithcaretraffic);
    t.field("TestTraffic", &M::TestTraffic);
    t.field("tas4", &M::tas4);
    // Six entries for the six release steps LS1 to LS6, each of which frees one blocker.
    t.field("LaneStopper", &M::LaneStopper).count(6);
    t.field("Traffics", &M::Traffics).count(10);
    // Two rules in one line: the array has an entry for each level, and each entry is itself a
    // position in Traffics. If entry 12 holds 3, level 12 switches on Traffics[3]. With ten groups
    // the usable values are 0 to 9. The target is given as a string, so it must match the name
    // registered for that field exactly.
    t.field("whichTrafficOn", &M::whichTrafficOn).count(kLevels, kPerLevel).indexes("Traffics", "group");
    t.field("Pedestrians", &M::Pedestrians).count(4);
    // The same pairing for pedestrians, with a shorter range: four groups, so values 0 to 3.
    t.field("whichpedestrianOn", &M::whichpedestrianOn)
        .count(kLevels, kPerLevel)
        .indexes("Pedestrians", "group");
    t.field("PedAtSpot", &M::PedAtSpot).count(7);
    t.field("ParkingSign", &M::ParkingSign);
    t.field("ParkingSignBack", &M::ParkingSignBack);
    t.field("Gas1", &M::Gas1);
    t.field("Gas2", &M::Gas2);
    t.field("Brake1", &M::Brake1);
    t.field("Brake2", &M::Brake2);
    t.field("Brake3", &M::Brake3);
    t.field("Brake4", &M::Brake4);
    t.field("Left1", &M::Left1);
    t.field("Right1", &M::Right1);
    t.field("Left2", &M::Left2);
    t.field("Right2", &M::Right2);
    t.field("Steering1", &M::Steering1);
    t.field("Steering2", &M::Steering2);
    t.field("Black", &M::Black);
    t.field("ControlsBinder", &M::ControlsBinder);
    // damageValueConst is the index of the last bar, not the number of bars, hence the + 1: index
    // 2 needs entries 0, 1 and 2. The count follows the constant, but the word "three" does not.
    t.field("damagebars", &M::damagebars).count(M::damageValueConst + 1, "three damage bars");
    t.field("FailWindow", &M::FailWindow);
    t.field("ReviveDamage", &M::ReviveDamage);
    t.field("ReviveMistakes", &M::ReviveMistakes);
    t.field("RDtext", &M::RDtext);
    t.field("RMtext", &M::RMtext);
    t.field("Completewindow", &M::Completewindow);
    t.field("CDOllarText", &M::CDOllarText);
    t.field("CGoldText", &M::CGoldText);
    t.field("FDOllarText", &M::FDOllarText);
    t.field("FGoldText", &M::FGoldText);
    t.field("PDOllarText", &M::PDOllarText);
    t.field("PGoldText", &M::PGoldText);
    t.field("CCDollarText", &M::CCDollarText);
    t.field("CCGoldText", &M::CCGoldText);
    t.field("SSlider", &M::SSlider);
    t.field("highQualityLight", &M::highQualityLight);
    t.field("MediumQualityLight", &M::MediumQualityLight);
    t.field("LowQualityLight", &M::LowQualityLight);
    t.field("SteeringSelected", &M::SteeringSelected);
    t.field("ButtonSelected", &M::ButtonSelected);
    t.field("TiltSelected", &M::TiltSelected);
    t.field("LHS", &M::LHS);
    t.field("RHS", &M::RHS);
    t.field("sfxonlight", &M::sfxonlight);
    t.field("sfxofflight", &M::sfxofflight);
    t.field("Music", &M::Music);
    t.field("LoadingImage", &M::LoadingImage);
    t.field("RightIndicator", &M::RightIndicator);
    t.field("LeftIndicator", &M::LeftIndicator);
    t.field("Gear", &M::Gear);
    t.field("AutoLight", &M::AutoLight);
    t.field("SemiAutoLight", &M::SemiAutoLight);
    t.field("englishLight", &M::englishLight);
    // The spelling is part of the name that scene files use. Correcting the string here alone
    // would part the field from the scenes that already fill it in, and the same goes for the
    // other odd spellings in this list.
    t.field("chineseLigth", &M::chineseLigth);
    t.field("frenchLight", &M::frenchLight);
    t.field("spanishLight", &M::spanishLight);
    t.field("russianLight", &M::russianLight);
    t.field("arabicLight", &M::arabicLight);
    // These six lists have the level count but no reason, so by the convention above it is the
    // size the town is built with, not a length that the controller indexes in full.
    t.field("english", &M::english).count(kLevels);
    t.field("chinese", &M::chinese).count(kLevels);
    t.field("french", &M::french).count(kLevels);
    t.field("spanish", &M::spanish).count(kLevels);
    t.field("russian", &M::russian).count(kLevels);
    t.field("arabic", &M::arabic).count(kLevels);
    // Has no count of its own, because its length is the measure for the six text lists that
    // follow. With 3 widgets, each language needs 3 texts, and adding a widget means adding a text
    // to all six.
    t.field("ScoreTellerText", &M::ScoreTellerText);
    t.field("EnglishSTT", &M::EnglishSTT).countOf("ScoreTellerText", kTextPerWidget);
    t.field("ChineseSTT", &M::ChineseSTT).countOf("ScoreTellerText", kTextPerWidget);
    t.field("FrenchSTT", &M::FrenchSTT).countOf("ScoreTellerText", kTextPerWidget);
    t.field("SpanishSTT", &M::SpanishSTT).countOf("ScoreTellerText", kTextPerWidget);
    t.field("RussianSTT", &M::RussianSTT).countOf("ScoreTellerText", kTextPerWidget);
    t.field("ArabicSTT", &M::ArabicSTT).countOf("ScoreTellerText", kTextPerWidget);
    // MistakesValue starts at 5 as the index of the last bar shown, so entries 0 to 5 are needed.
    // Unlike the damage bars, this 6 is a literal and has to be changed together with that
    // starting value.
    t.field("MistakesBars", &M::MistakesBars).count(6, "six mistake bars");
    t.field("MistakesObject", &M::MistakesObject);
    t.field("DamageStatsother", &M::DamageStatsother).count(4, "the four displays the windows hide");
    t.field("Info", &M::Info);
    t.field("GasArrow", &M::GasArrow);
    t.field("SeatBeltArrow", &M::SeatBeltArrow);
    t.field("Default", &M::Default);
    t.field("Building", &M::Building);
    t.field("UIPArent", &M::UIPArent);
    t.field("MulCanvas", &M::MulCanvas);
    t.field("lobbybutton", &M::lobbybutton);
    // The one plain switch in the list. It works against its name: true turns mistake counting
    // off, and a scene that leaves it out keeps the default false, with counting on.
    t.field("MistakeCount", &M::MistakeCount);
    t.field("CheckInternet", &M::CheckInternet);
}

// Ties each name to a member function. This is a free function without friend access, so it can
// name public members only; a private helper such as giveVerdict cannot be listed here. A new
// operation left out still compiles, but this list then gives no way to call it by name.
void reflectOperations(TypeBuilder<MyGameManager>& t) {
    using M = MyGameManager;
    t.op("OFFBLACK", &M::OFFBLACK);
    t.op("TransmissionDecision", &M::TransmissionDecision);
    t.op("LeftOrRightManual", &M::LeftOrRightManual);
    t.op("ArrowHandler", &M::ArrowHandler);
    t.op("EngineStartFunction", &M::EngineStartFunction);
    t.op("seatbeltFucntion", &M::seatbeltFucntion);
    t.op("GasArrowShower", &M::GasArrowShower);
    t.op("SeatBeltArrowShower", &M::SeatBeltArrowShower);
    t.op("LeftOnFunction", &M::LeftOnFunction);
    t.op("RightonFunction", &M::RightonFunction);
    t.op("IndicatorFunction", &M::IndicatorFunction);
    t.op("IndicatorBoolDisablerFunc", &M::IndicatorBoolDisablerFunc);
    t.op("IndicatorBoolEnablerFunc", &M::IndicatorBoolEnablerFunc);
    t.op("hazardFunction", &M::hazardFunction);
    // Differs from the clip field horn only in the case of its first letter; a button has to name
    // this one.
    t.op("Horn", &M::Horn);
    t.op("SemiAutomatic", &M::SemiAutomatic);
    t.op("SemiAutomaticOFF", &M::SemiAutomaticOFF);
    t.op("DoubleLineFunction", &M::DoubleLineFunction);
    t.op("StopFunctionStay", &M::StopFunctionStay);
    t.op("StopFunctionExit", &M::StopFunctionExit);
    t.op("YieldFunctionStay", &M::YieldFunctionStay);
    t.op("YieldFunctionExit", &M::YieldFunctionExit);
    t.op("GreenLightFunc", &M::GreenLightFunc);
    t.op("RedLightFunc", &M::RedLightFunc);
    t.op("EnterFromHere", &M::EnterFromHere);
    t.op("DonotEnter", &M::DonotEnter);
    t.op("UTFFunc", &M::UTFFunc);
    t.op("UTNFFunc", &M::UTNFFunc);
    t.op("RTFUnnc", &M::RTFUnnc);
    t.op("NRTFUnnc", &M::NRTFUnnc);
    t.op("RSFFunct", &M::RSFFunct);
    t.op("RSNFFunct", &M::RSNFFunct);
    t.op("OverSpeedFunction", &M::OverSpeedFunction);
    t.op("Accident", &M::Accident);
    t.op("Mistakes", &M::Mistakes);
    // The only operation in this list that takes an argument and returns something: the rule
    // number goes in as a float and a TimedSequence comes back, which hides the panel after the
    // wait.
    t.op("OFFRules", &M::OFFRules);
    t.op("Pause", &M::Pause);
    t.op("Resume", &M::Resume);
    t.op("Restart", &M::Restart);
    t.op("MainMenu", &M::MainMenu);
    t.op("Backtomenu", &M::Backtomenu);
    t.op("Next", &M::Next);
    t.op("Rate", &M::Rate);
    t.op("More", &M::More);
    t.op("FaceBook", &M::FaceBook);
    t.op("Insta", &M::Insta);
    t.op("PrivacyPolicy", &M::PrivacyPolicy);
    t.op("Website", &M::Website);
    t.op("checkInternetFunc", &M::checkInternetFunc);
    t.op("HighGraphics", &M::HighGraphics);
    t.op("MediumGraphics", &M::MediumGraphics);
    t.op("LowGraphics", &M::LowGraphics);
    t.op("SteeringControls", &M::SteeringControls);
    t.op("ButtonsControls", &M::ButtonsControls);
    t.op("TiltControls", &M::TiltControls);
    t.op("SensitivityValue", &M::SensitivityValue);
    t.op("lefthanddrive", &M::lefthanddrive);
    t.op("righthanddrive", &M::righthanddrive);
    t.op("SfxOn", &M::SfxOn);
    t.op("SfxOff", &M::SfxOff);
    // The settings window's pair, registered apart from the dashboard's SemiAutomatic and
    // SemiAutomaticOFF above. The names are close, so check which pair a button is meant to call.
    t.op("Automatictrans", &M::Automatictrans);
    t.op("SemiAutomatictrans", &M::SemiAutomatictrans);
    t.op("EnglishFucntion", &M::EnglishFucntion);
    t.op("chineseFucntion", &M::chineseFucntion);
    t.op("frenchFucntion", &M::frenchFucntion);
    t.op("spanishFucntion", &M::spanishFucntion);
    t.op("russianFucntion", &M::russianFucntion);
    t.op("arabicFucntion", &M::arabicFucntion);
}

}  // namespace

void MyGameManager::reflect(TypeBuilder<MyGameManager>& t) {
    reflectEditorFields(t);
    reflectOperations(t);
    // Joins the operations kept under src/rules to the same type. Without this call, names such as
    // P1B or ReviveCallerDamage would not be registered from here, although the members exist in
    // the class.
    reflectRuleOperations(t);
}

}  // namespace kerbside
