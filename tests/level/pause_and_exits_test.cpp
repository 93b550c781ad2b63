// Pause, resume and the ways out of a lesson.

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_system.h"
#include "engine/platform/platform_service.h"
#include "engine/render/camera.h"
#include "engine/vehicle/vehicle_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "level/level_scene.h"
#include "state/saved_keys.h"
#include "support/fake_ads.h"
#include "support/scene_waits.h"
#include "support/test_folder.h"

namespace kerbside::testing {
namespace {

// Runs a loaded lesson through its buttons and checks what they leave behind: time scale, sound,
// camera range, visible objects, saved keys and the build a load ends in. Memory size and saved
// keys are set before the load where set-up has to see them. Cases that follow an exit into
// another scene call useBuildList before pressing the button and afterLoad after it; once a scene
// has swapped in, the old controller reference is no longer the running one.
class PauseAndExits : public LevelTest {
  protected:
    // A build list of the menu (0) and the two towns (1 high detail, 2 low), so that the
    // exits have somewhere to go.
    void useBuildList() {
        std::ofstream(folder / "menu.json") << R"({"format": "kerbside-scene/1", "name": "Menu"})";
        std::ofstream(folder / "town.json") << levelSceneJson(runtime.types()).dump();
        BuildList builds;
        builds.add(0, folder / "menu.json");
        // Nothing writes this file; the exits followed here end in build 0 or 2.
        builds.add(1, folder / "missing-high-detail.json");
        builds.add(2, folder / "town.json");
        runtime.scenes().setBuildList(builds);
    }
    // Lets a requested load swap in; the build index that runs then.
    int afterLoad() {
        EXPECT_TRUE(waitForSceneSwap());
        return runtime.scenes().activeBuildIndex();
    }

    TestFolder folder{"level-exits"};
    // Reads through manager, so a case that calls loadLevelScene directly must set manager itself
    // before using this.
    float farClip() { return manager->CarCamObj->camera()->farClipPlane(); }
    bool audioPaused() { return runtime.service<AudioSystem>().paused(); }
};

TEST_F(PauseAndExits, PauseSlowsTheTownAndShortensTheView) {
    auto ads = FakeAds::install(runtime);
    // Set before the load, because the draw distance that Resume restores depends on it: 120 with
    // 3000 MB here, 150 with 8000 in the next case.
    runtime.service<Platform>().pretendMemoryMB(3000);
    MyGameManager& m = load();
    m.Pause();
    EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 0.01);
    EXPECT_TRUE(audioPaused());
    EXPECT_FLOAT_EQ(farClip(), 10);
    EXPECT_EQ(ads->interstitials, 1);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(shown("DamageStatsother_" + std::to_string(i)));
    ads->interCloses.front()(true);  // the advert closes: nothing else happens
    m.Resume();
    EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 1);
    EXPECT_FALSE(audioPaused());
    EXPECT_FLOAT_EQ(farClip(), 120);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(shown("DamageStatsother_" + std::to_string(i)));
}

TEST_F(PauseAndExits, SecondPauseKeepsTheDrawDistance) {
    runtime.service<Platform>().pretendMemoryMB(8000);
    MyGameManager& m = load();
    m.Pause();
    // The first pause stored 150 and cut the view to 10. If the second stored the current value
    // again, Resume would bring back 10.
    m.Pause();
    EXPECT_FLOAT_EQ(m.TempCamFarValue, 150);
    m.Resume();
    EXPECT_FLOAT_EQ(farClip(), 150);
}

TEST_F(PauseAndExits, MistakesPanelOnACountingLevel) {
    MyGameManager& m = loadLevel(11);
    m.Pause();
    EXPECT_FALSE(shown("MistakesObject"));
    m.Resume();
    EXPECT_TRUE(shown("MistakesObject"));
}

TEST_F(PauseAndExits, MistakesPanelStaysHiddenWhereNothingIsCounted) {
    keys::set(runtime.prefs(), keys::WhichLevel, 11);
    nlohmann::json scene = levelSceneJson(runtime.types());
    // The controller is the last object and its component the first, so this sets MistakeCount on
    // it before the load. The level is 11 as in the case above, which leaves this flag as the
    // difference.
    scene["objects"].back()["components"][0]["fields"]["MistakeCount"] = true;
    MyGameManager& m = loadLevelScene(runtime, scene);
    manager = &m;
    m.Pause();
    m.Resume();
    EXPECT_FALSE(shown("MistakesObject"));
}

TEST_F(PauseAndExits, SoundSwitchedOffStaysOff) {
    keys::set(runtime.prefs(), keys::Sfx, 0);
    MyGameManager& m = load();
    EXPECT_TRUE(audioPaused());
    EXPECT_TRUE(shown("sfxofflight"));
    m.Pause();
    // Resume has to respect the saved choice; lifting the audio pause unconditionally would turn
    // the sound on here.
    m.Resume();
    EXPECT_TRUE(audioPaused());
}

TEST_F(PauseAndExits, SoundChosenWhilePaused) {
    MyGameManager& m = load();
    m.Pause();
    m.SfxOff();
    m.Resume();
    EXPECT_TRUE(audioPaused());
    m.Pause();
    m.SfxOn();
    m.Resume();
    EXPECT_FALSE(audioPaused());
}

TEST_F(PauseAndExits, GearboxChosenWhilePaused) {
    MyGameManager& m = load();
    m.Pause();
    m.Automatictrans();
    m.Resume();
    EXPECT_FALSE(m.PlayerCarScript->semiAutomatic);
    EXPECT_FALSE(shown("Gear"));
    EXPECT_EQ(keys::get(runtime.prefs(), keys::SAG), 0);
}

TEST_F(PauseAndExits, NextLevelGoesThroughTheMenu) {
    useBuildList();
    MyGameManager& m = loadLevel(38);
    m.Next();
    EXPECT_EQ(keys::get(runtime.prefs(), keys::WhichLevel), 39);
    EXPECT_EQ(keys::get(runtime.prefs(), keys::NextLevelShit), 1);
    EXPECT_TRUE(shown("LoadingImage"));
    EXPECT_EQ(afterLoad(), 0);
}

TEST_F(PauseAndExits, NoNextAfterTheLastLevel) {
    useBuildList();
    MyGameManager& m = loadLevel(39);
    // 39 is the last of levels 0 to 39, so the keys keep their values: -1 is what the fixture
    // saved.
    m.Next();
    EXPECT_EQ(keys::get(runtime.prefs(), keys::WhichLevel), 39);
    EXPECT_EQ(keys::get(runtime.prefs(), keys::NextLevelShit), 0);
    EXPECT_EQ(keys::get(runtime.prefs(), keys::ComAdCounter), -1);
    EXPECT_FALSE(runtime.scenes().loading());
}

TEST_F(PauseAndExits, ThreeNextPressesLeaveTheAdvertCounterAtZero) {
    MyGameManager& m = loadLevel(3);
    // The presses take the saved level from 3 to 6, and the advert counter starts at the fixture's
    // -1.
    for (int press = 0; press < 3; ++press) m.Next();
    EXPECT_EQ(keys::get(runtime.prefs(), keys::ComAdCounter), 0);
    EXPECT_EQ(keys::get(runtime.prefs(), keys::WhichLevel), 6);
}

TEST_F(PauseAndExits, RestartReloadsTheBuildItCameFrom) {
    useBuildList();
    keys::set(runtime.prefs(), keys::WhichLevel, 4);
    manager = &loadLevelScene(runtime, levelSceneJson(runtime.types()), 2);
    // Marks the old controller: the reloaded one must start from 0 again.
    manager->CurrentCash = 500;
    manager->Restart();
    EXPECT_TRUE(shown("LoadingImage"));
    EXPECT_EQ(afterLoad(), 2);
    // manager still refers to the controller of the scene that was replaced, so the new one is
    // looked up.
    auto* fresh = runtime.scenes().findObjectOfType<MyGameManager>(true);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->CurrentCash, 0);
    EXPECT_EQ(fresh->LevelValue, 4);
}

TEST_F(PauseAndExits, MenuExits) {
    useBuildList();
    MyGameManager& m = load();
    m.Backtomenu();
    EXPECT_FALSE(shown("LoadingImage"));
    m.MainMenu();
    EXPECT_TRUE(shown("LoadingImage"));
    EXPECT_EQ(afterLoad(), 0);
}

TEST_F(PauseAndExits, StorePageOfTheGameItself) {
    runtime.service<Platform>().pretendPlatform(RuntimePlatform::Android);
    MyGameManager& m = load();
    m.Rate();
    m.More();
    const auto& opened = runtime.service<Platform>().openedURLs();
    // Stops the case if a link is missing, since opened[0] is read next. Rate and More together
    // open two.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "market://details?id=" + runtime.service<Platform>().applicationIdentifier());
    m.checkInternetFunc();
    EXPECT_TRUE(shown("CheckInternet"));
}

}  // namespace
}  // namespace kerbside::testing
