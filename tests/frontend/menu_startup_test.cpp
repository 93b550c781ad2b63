// The menu's wake and start-up: the hand-over keys, the first launch's defaults, the
// saved settings, the outside services and quitting.

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/engine.h"
#include "engine/platform/platform_service.h"
#include "engine/platform/push_notifications.h"
#include "engine/render/quality_settings.h"
#include "engine/scene/scene_loader.h"
#include "engine/vehicle/vehicle_settings.h"
#include "front_end_scene.h"
#include "frontend/front_end_run.h"
#include "frontend/local_clock.h"
#include "state/saved_keys.h"
#include "support/case_names.h"

namespace kerbside::testing {
namespace {

// Starts the front end on a prepared runtime and checks what the start-up stored, showed and
// applied. Preferences, clock, device memory and platform are set before the load, because the
// menu and the intro read them while waking. A second load in the same test stands for a later
// launch or a return from a lesson: preferences and services carry over from the first. Most
// checks therefore read the stored keys, the scene objects or the services rather than the menu's
// own fields.
class MenuStartupTest : public FrontEndTest {};

// The clock and the memory size are fixed so that the two defaults derived from them, PlayDate and
// Graphics, have exact expected values.
TEST_F(MenuStartupTest, FirstLaunchWritesTheDefaultsInOrder) {
    auto store = std::make_unique<RecordingStore>();
    // Taken before the move, which leaves `store` empty; through this reference the test reads the
    // log of writes once the runtime holds the store.
    RecordingStore& recorded = *store;
    replaceStore(runtime, std::move(store));
    // 6000 MB lies in the middle band, above 4000 and up to 8000, hence the Graphics value of 2
    // below.
    runtime.service<Platform>().pretendMemoryMB(6000);
    runtime.service<LocalClock>().pretend({2026, 12, 23, 3, 45, 22});
    load();

    // The wake, the intro's start-up, then the menu's start-up; other writers (the
    // advertising services) are left out of the comparison.
    const std::vector<std::string> expected{"FreeModeValue", "Multi",     "WhichCar",     "myname",
                                            "Graphics",      "TUT",       "ComAdCounter", "PlayDate",
                                            "TotalCash",     "TotalGold", "DrivingSide",  "Controls",
                                            "Sfx",           "SV",        "FT",           "Car0",
                                            "ClaimValue",    "SAG",       "WLanguage"};
    // The filter keeps both order and repeats, so an expected key written twice, or two keys
    // swapped, makes the comparison fail. A key that is not in the list passes unnoticed.
    std::vector<std::string> seen;
    for (const auto& key : recorded.writes)
        if (std::find(expected.begin(), expected.end(), key) != expected.end()) seen.push_back(key);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(keyInt("Graphics"), 2);
    EXPECT_EQ(keyInt("ComAdCounter"), -1);
    EXPECT_EQ(keyString("PlayDate"), "2026-12-23T03:45:22");
    EXPECT_EQ(keyInt("TotalCash"), 35000);
    EXPECT_EQ(keyInt("TotalGold"), 50);
    EXPECT_EQ(keyString("DrivingSide"), "L");
    EXPECT_EQ(keyInt("Controls"), 1);
    EXPECT_EQ(keyInt("Sfx"), 1);
    EXPECT_FLOAT_EQ(runtime.prefs().getFloat("SV"), 0.5f);
    EXPECT_EQ(keyInt("FT"), 1);
    // Only the presence of the key matters here, so it is looked up with find and its value is not
    // compared.
    ASSERT_TRUE(runtime.prefs().find("Car0"));
    EXPECT_EQ(keyInt("SAG"), 1);
    EXPECT_EQ(keyInt("WLanguage"), 0) << "English, saved by the language step, not by the defaults";
    EXPECT_TRUE(shown("PRivacy"));
    EXPECT_TRUE(shown("LangugaePanel"));
    EXPECT_TRUE(menu().isdailyrewardready);

    // The saved cash and gold must also have reached the menu's field and its labels, which shows
    // that the defaults were written before the menu read them.
    EXPECT_EQ(menu().Totalcash, 35000);
    EXPECT_EQ(component<Text>("DRDollarText").text, "35000");
    EXPECT_EQ(component<Text>("MGoldText").text, "50");
}

struct MemoryCase {
    int megabytes;
    // The saved choice, 1 to 3. It also picks the expected preset as a one-based index, so a case
    // outside that range would read past the array.
    int graphics;
};

// The base fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FirstLaunchGraphicsTest : public MenuStartupTest, public ::testing::WithParamInterface<MemoryCase> {};

// Loads twice over the same preferences: the first load chooses from the memory size, the second
// must keep that choice although the memory has changed.
TEST_P(FirstLaunchGraphicsTest, ChosenFromTheDeviceMemory) {
    runtime.service<Platform>().pretendMemoryMB(GetParam().megabytes);
    loadMenuOnly();
    EXPECT_EQ(keyInt("Graphics"), GetParam().graphics);
    // Preset levels for the choices 1, 2 and 3. With 6000 MB, for example, the choice would be 2
    // and presets[2 - 1] gives level 3.
    const int presets[] = {1, 3, 5};
    EXPECT_EQ(runtime.service<QualitySettings>().qualityLevel(), presets[GetParam().graphics - 1]);

    // 1000 MB alone would lead to choice 1, so in the cases that expect 2 or 3 a second choosing
    // would show up as a changed key.
    runtime.service<Platform>().pretendMemoryMB(1000);
    loadMenuOnly();
    EXPECT_EQ(keyInt("Graphics"), GetParam().graphics) << "only the first launch chooses";
}

// The pairs 4000/4001 and 8000/8001 pin both limits as inclusive on the lower side. A size of 0
// does not count as little memory: it gives the highest choice, while 1 MB gives the lowest.
INSTANTIATE_TEST_SUITE_P(Cases, FirstLaunchGraphicsTest,
                         ::testing::Values(MemoryCase{4000, 1}, MemoryCase{4001, 2}, MemoryCase{8000, 2},
                                           MemoryCase{8001, 3}, MemoryCase{0, 3}, MemoryCase{1, 1}),
                         kerbside::testing::caseName);

// A stored FT of 1 is what marks the launch as not the first. The other values differ from the
// defaults (777 against 35000, 3 against 50, 2 against 1), so an overwritten key would be seen.
TEST_F(MenuStartupTest, ASecondLaunchWritesNoDefaults) {
    setInts({{"FT", 1}, {"TotalCash", 777}, {"TotalGold", 3}, {"Controls", 2}});
    runtime.prefs().setString("PlayDate", "2026-12-23T03:45:22");
    // A little over five hours after the saved PlayDate and on the same calendar day, so no new
    // day has begun between the two launches.
    runtime.service<LocalClock>().pretend({2026, 12, 23, 9, 0, 0});
    load();
    EXPECT_EQ(keyInt("TotalCash"), 777);
    EXPECT_EQ(keyInt("TotalGold"), 3);
    EXPECT_EQ(keyInt("Controls"), 2);
    // find tells a key that was never written from one that holds some value; neither of these was
    // set above, so a hit could come only from the start-up.
    EXPECT_FALSE(runtime.prefs().find("ComAdCounter"));
    EXPECT_FALSE(runtime.prefs().find("Graphics"));
    // The test did not store TUT, so the 1 comes from this launch: FT does not hold back that
    // write.
    EXPECT_EQ(keyInt("TUT"), 1);
    EXPECT_FALSE(shown("PRivacy"));
    EXPECT_FALSE(shown("LangugaePanel"));
    EXPECT_EQ(component<Text>("MDollarText").text, "777");
}

// The second pass runs with FT already stored by the first, which shows that the reset belongs to
// the wake and not to the first launch's defaults.
TEST_F(MenuStartupTest, EveryWakeResetsTheHandOverKeys) {
    for (int launch = 0; launch < 2; ++launch) {
        runtime.prefs().setInt("WhichCar", 4);
        runtime.prefs().setInt("FreeModeValue", 1);
        runtime.prefs().setInt("Multi", 1);
        load();
        EXPECT_EQ(keyInt("WhichCar"), 18);
        EXPECT_EQ(keyInt("FreeModeValue"), 0);
        EXPECT_EQ(keyInt("Multi"), 0);
        // Had the intro read the key before the reset, it would hold the 4 stored above.
        EXPECT_EQ(intro().carvalue, 18) << "written before the intro reads it";
    }
}

// The 0 stored on quitting does not last: the next wake replaces it with 18.
TEST_F(MenuStartupTest, QuittingFromTheMenuStoresCarZero) {
    load();
    runtime.service<Platform>().quit();
    EXPECT_EQ(keyInt("WhichCar"), 0);
    load();
    EXPECT_EQ(keyInt("WhichCar"), 18);
}

// The two steps bracket the delay: at 0.45 s the window must still be closed, at 0.55 s it must be
// open. Opening it also uses up the ready flag that the load had set.
TEST_F(MenuStartupTest, FirstLaunchOffersTheDailyRewardHalfASecondAfterTheHandOver) {
    load();
    EXPECT_FALSE(shown("DailyrewardWindow"));
    press("TapToContinue");
    simulate(0.45);
    EXPECT_FALSE(shown("DailyrewardWindow"));
    simulate(0.1);
    EXPECT_TRUE(shown("DailyrewardWindow"));
    EXPECT_FALSE(shown("MainMenuWindow"));
    EXPECT_FALSE(menu().isdailyrewardready);
}

// The daily window belongs to the hand-over of a new run. The first load goes through it and
// claims a reward; the second stays in the same run, so the menu opens directly although the next
// reward is ready.
TEST_F(MenuStartupTest, BackFromALessonNoDailyWindowEvenWhenAReadyRewardWaits) {
    runtime.prefs().setString("PlayDate", "2000-01-01T00:00:00");  // long ago: the ladder restarts
    runtime.prefs().setInt("FT", 1);
    runtime.service<LocalClock>().pretend({2026, 12, 23, 10, 0, 0});
    load();
    press("TapToContinue");
    simulate(1);
    EXPECT_TRUE(shown("DailyrewardWindow"));
    press("ClaimButton0");
    // 25 hours after the claim and on the next calendar day, which makes the following reward
    // ready.
    runtime.service<LocalClock>().pretend({2026, 12, 24, 11, 0, 0});
    // isnewsession is not set back to true here, and that makes this load a return within the run
    // instead of a new start.
    load();  // after a lesson that lasted into the next day
    EXPECT_TRUE(menu().isdailyrewardready);
    // Ten times the half second after which a new run would offer the reward, so a delayed window
    // would have opened by now.
    simulate(5);
    EXPECT_FALSE(shown("DailyrewardWindow"));
    EXPECT_TRUE(shown("MainMenuWindow"));
}

// FT is stored as well, since a first launch would write its defaults over these values. The
// settings differ from those defaults wherever an effect has to be told apart, except SV, which is
// 0.5 in both.
TEST_F(MenuStartupTest, SavedSettingsReachTheMarksAndTheVehicle) {
    setInts({{"FT", 1}, {"Graphics", 1}, {"Controls", 3}, {"Sfx", 0}, {"SAG", 0}});
    runtime.prefs().setFloat("SV", 0.5f);
    runtime.prefs().setString("DrivingSide", "R");
    loadMenuOnly();

    EXPECT_FLOAT_EQ(component<Slider>("SSlider").value(), 0.5f);
    // Tilt sensitivity is twice the slider value and button sensitivity four times: 0.5 gives 1.0
    // and 2.0.
    EXPECT_FLOAT_EQ(runtime.service<VehicleSettings>().tiltSensitivity(), 1.0f);
    EXPECT_FLOAT_EQ(runtime.service<VehicleSettings>().buttonSensitivity(), 2.0f);
    EXPECT_TRUE(shown("Cars"));
    EXPECT_EQ(runtime.service<QualitySettings>().qualityLevel(), 1);
    EXPECT_TRUE(shown("LowQualityLight"));
    EXPECT_FALSE(shown("highQualityLight"));
    EXPECT_FALSE(runtime.service<VehicleSettings>().steeringWheel());
    EXPECT_TRUE(runtime.service<VehicleSettings>().tilt());
    EXPECT_TRUE(shown("TiltSelected"));
    EXPECT_FALSE(shown("SteeringSelected"));
    EXPECT_TRUE(shown("RHS"));
    EXPECT_FALSE(shown("LHS"));
    // A saved Sfx of 0 pauses the whole audio system and lights the off mark.
    EXPECT_TRUE(runtime.service<AudioSystem>().paused());
    EXPECT_TRUE(shown("sfxofflight"));
    EXPECT_FALSE(shown("sfxonlight"));
    EXPECT_TRUE(shown("AutoLight"));
    EXPECT_FALSE(shown("SemiAutoLight"));
    EXPECT_EQ(keyInt("SV"), 0) << "showing the saved value does not save it as an int";
}

// The menu runs the preset of the saved choice and ticks it; with none ever saved it
// keeps the preset in force and ticks none. A value that is no choice changes neither
// (AnUnknownSettingLeavesTheSceneAsItIs).
struct MenuQualityCase {
    int graphics;  // 0: never saved
    // Differs from the expected level in the rows with a saved choice, so that the load has to
    // change it; equal to it in the rows without one, where nothing may change.
    int qualityBefore;
    int qualityAfter;
    // The one light that must be on; null when all three must stay off.
    const char* marked;
};

class MenuQualityMarks : public MenuStartupTest, public ::testing::WithParamInterface<MenuQualityCase> {};

TEST_P(MenuQualityMarks, RunThePresetAndTickIt) {
    const MenuQualityCase& c = GetParam();
    setInts({{"FT", 1}});
    if (c.graphics != 0) setInts({{"Graphics", c.graphics}});
    // Set before the load, because the load is what applies the saved choice over it.
    runtime.service<QualitySettings>().setQualityLevel(c.qualityBefore);
    loadMenuOnly();
    EXPECT_EQ(runtime.service<QualitySettings>().qualityLevel(), c.qualityAfter);
    // A null `marked` ends the && early, so no std::string is built from a null pointer. The
    // comparison goes through std::string because == on two char pointers would compare addresses.
    for (const char* mark : {"LowQualityLight", "MediumQualityLight", "highQualityLight"})
        EXPECT_EQ(shown(mark), c.marked && std::string(mark) == c.marked) << mark;
    // Bears only on the rows with graphics 0; in the others the second operand is false and the
    // check passes whatever is stored.
    EXPECT_FALSE(runtime.prefs().find("Graphics") && c.graphics == 0) << "showing is not saving";
}

INSTANTIATE_TEST_SUITE_P(SavedOrNot, MenuQualityMarks,
                         ::testing::Values(MenuQualityCase{1, 5, 1, "LowQualityLight"},
                                           MenuQualityCase{2, 5, 3, "MediumQualityLight"},
                                           MenuQualityCase{3, 1, 5, "highQualityLight"},
                                           MenuQualityCase{0, 5, 5, nullptr},
                                           MenuQualityCase{0, 3, 3, nullptr}));

// Each key holds a value that none of its choices uses. The start-up must then skip the setting,
// without falling back to a default and without lighting a mark.
TEST_F(MenuStartupTest, AnUnknownSettingLeavesTheSceneAsItIs) {
    setInts({{"FT", 1}, {"Graphics", 7}, {"Controls", 0}, {"Sfx", 2}, {"SAG", 5}});
    runtime.prefs().setString("DrivingSide", "X");
    // Wheel off and tilt on is the opposite of what the default Controls value of 1 sets, so a
    // fallback to the default would be noticed.
    runtime.service<VehicleSettings>().setSteeringWheel(false);
    runtime.service<VehicleSettings>().setTilt(true);
    // Read before the load, to compare with the level after it.
    const int quality = runtime.service<QualitySettings>().qualityLevel();
    loadMenuOnly();
    EXPECT_FALSE(runtime.service<VehicleSettings>().steeringWheel());
    EXPECT_TRUE(runtime.service<VehicleSettings>().tilt());
    EXPECT_EQ(runtime.service<QualitySettings>().qualityLevel(), quality);
    for (const char* mark :
         {"highQualityLight", "MediumQualityLight", "LowQualityLight", "SteeringSelected", "ButtonSelected",
          "TiltSelected", "LHS", "RHS", "sfxonlight", "sfxofflight", "AutoLight", "SemiAutoLight"})
        EXPECT_FALSE(shown(mark)) << mark;
    EXPECT_FALSE(runtime.service<AudioSystem>().paused());
}

TEST_F(MenuStartupTest, StartsTheServicesAndHearsOpenedNotifications) {
    load();
    EXPECT_EQ(runtime.service<Platform>().sleepTimeout(), Platform::kNeverSleep);
    // The configuration fetch answers from its own thread, after however long the
    // refused connection takes.
    for (int i = 0; i < 5000 && !logged("========InitSDK Callback done============="); ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(logged("========InitSDK Callback done============="));
    EXPECT_TRUE(runtime.service<PushNotifications>().started());

    runtime.scenes().createScene("lesson");  // the notification arrives during a lesson
    runtime.service<PushNotifications>().simulateOpened("{\"offer\": 1}");
    frames(2);
    EXPECT_TRUE(logged("Notification opened: {\"offer\": 1}"));
}

TEST_F(MenuStartupTest, TheHandOverSignsInToGameCenterOnAnIPhoneOnly) {
    runtime.service<Platform>().pretendPlatform(RuntimePlatform::Android);
    load();
    press("TapToContinue");
    EXPECT_FALSE(logged("Authenicate Call"));
    runtime.service<Platform>().pretendPlatform(RuntimePlatform::IPhonePlayer);
    // The run's state is held in a service and outlives the scene. Without this the second load
    // would count as a return to the menu and there would be no hand-over to sign in at.
    runtime.service<FrontEndRun>().isnewsession = true;  // a new run of the game
    load();
    press("TapToContinue");
    EXPECT_TRUE(logged("Authenicate Call"));
}

// Damages two fields of the menu in the scene's JSON, then checks that both are logged and that
// the steps after them still ran.
TEST_F(MenuStartupTest, ABrokenSceneFieldIsReportedAndTheStartUpGoesOn) {
    sceneComplete = false;
    nlohmann::json document = frontEndScene({.withIntro = false});
    for (auto& root : document["objects"])
        if (root["id"] == "menu") {
            // Leaves a single lock, so that index 5, which the key "5" set below leads to, lies
            // beyond the array.
            root["components"][0]["fields"]["LevelLocks"] = nlohmann::json::array({"#lock0"});
            root["components"][0]["fields"].erase("MDollarText");
        }
    // Written out and parsed again, so the changed scene passes through the scene parser like a
    // scene read as text.
    ParseResult parsed = parseSceneText(document.dump(), "broken.json", runtime.types());
    ASSERT_TRUE(parsed.document) << parsed.error;
    runtime.prefs().setInt("WLanguage", 4);
    // The stored 1 makes the start-up reach for LevelLocks[5]; without it the short array would go
    // unnoticed.
    runtime.prefs().setInt("5", 1);
    std::string error;
    ASSERT_TRUE(runtime.scenes().loadDocument(*parsed.document, 0, error)) << error;
    EXPECT_TRUE(logged("MainMenu on /menu: MDollarText refers to nothing"));
    EXPECT_TRUE(logged("LevelLocks[5] is beyond the array, which has 1 entries"));
    EXPECT_EQ(component<Text>("desc0").text, "German 0") << "the language step still ran";
    EXPECT_TRUE(shown("Cars"));
}

TEST_F(MenuStartupTest, TheTestSuiteButtonIsAddedOnlyWhenAskedFor) {
    loadMenuOnly();
    runtime.prefs().setString("TEST_SUITE", "false");
    menu().AddMediationTestSuiteButton();
    EXPECT_EQ(runtime.activeScene()->find("ShowMediationTestSuite", true), nullptr);

    // Spaces and the line break around the value must be ignored; only the word itself decides.
    runtime.prefs().setString("TEST_SUITE", "  true\n");
    menu().AddMediationTestSuiteButton();
    EXPECT_TRUE(logged("Add ShowMediationTestSuite"));
    SceneObject* button = runtime.activeScene()->find("ShowMediationTestSuite");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parent(), &object("Canvas"));
    auto* rect = button->getComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    // With a sizeDelta of zero the button fills exactly the area between its anchors: a fifth of
    // the parent's width and a tenth of its height.
    EXPECT_EQ(rect->anchorMin, Vec2(0, 0.9f));
    EXPECT_EQ(rect->anchorMax, Vec2(0.2f, 1));
    EXPECT_EQ(rect->sizeDelta, Vec2(0, 0));
    ASSERT_NE(button->getComponent<Image>(), nullptr);
    button->getComponent<Button>()->press();
    EXPECT_FALSE(logged("onClick")) << "its binding reaches ShowMediationTestSuite";
}

}  // namespace
}  // namespace kerbside::testing
