// The intro garage: the name asked once ever, the engine started once, the title chain in
// slow motion, the hand-over to the menu, the way back from a lesson, and the frame step.

#include "engine/ui/event_system.h"
#include "engine/ui/ui_screen.h"
#include "front_end_scene.h"
#include "frontend/front_end_run.h"
#include "state/saved_keys.h"
#include "support/case_names.h"

namespace kerbside::testing {
namespace {

// Plays the start-up garage on a small scene: a test sets saved keys, loads, presses buttons and
// lets simulated time carry the title chain along. Delays count in scaled time, so the tests
// divide them by 0.45, the time scale while the intro runs. Saved keys and the session flag
// outlive a load, which is how returning from a lesson is tested by loading twice. The last tests
// step frames to watch the overlay fade and the headline move, the headline only after the
// hand-over.
class IntroTest : public FrontEndTest {};

TEST_F(IntroTest, FirstEverStartAsksForANameAndWillNotStartWithoutOne) {
    load();
    EXPECT_TRUE(shown("Nameobj"));
    // The key must exist right after the first load, before any name has been typed.
    ASSERT_TRUE(runtime.prefs().find("myname"));
    EXPECT_EQ(keyString("myname"), "");

    press("EngineButton");
    EXPECT_TRUE(shown("Error"));
    EXPECT_FALSE(intro().ProgressBool);
    EXPECT_EQ(sounds("engine"), 0u);
    // Well past the 2.5 / 0.45, about 5.6 seconds, after which the first title card would show had
    // the engine started.
    simulate(10);
    EXPECT_FALSE(shown("CompanyWindow")) << "no title chain without a name";

    // A name of blanks is still a name.
    component<InputField>("Name").setText("  ");
    press("EngineButton");
    EXPECT_TRUE(intro().ProgressBool);
    EXPECT_EQ(keyString("myname"), "  ");
    EXPECT_EQ(keyInt("FTTTTTTTT"), 1);
    EXPECT_EQ(sounds("engine"), 1u);
}

TEST_F(IntroTest, LaterRunsSkipTheNameAndStartAtOnce) {
    // Set before the load, because the intro decides at its start whether to show the name field.
    runtime.prefs().setInt("FTTTTTTTT", 1);
    runtime.prefs().setString("myname", "Ana");
    load();
    EXPECT_FALSE(shown("Nameobj"));
    EXPECT_EQ(keyString("myname"), "Ana");
    press("EngineButton");
    EXPECT_FALSE(shown("Error"));
    EXPECT_TRUE(intro().ProgressBool);
    EXPECT_EQ(sounds("engine"), 1u);
}

TEST_F(IntroTest, TheEngineButtonTakesOneTap) {
    runtime.prefs().setInt("FTTTTTTTT", 1);
    load();
    // The engine button covers the middle of the screen, so a click there hits it until it stops
    // taking taps.
    const Vec2 centre = UiScreen::kDefaultSize * 0.5f;
    EventSystem& pointer = runtime.service<EventSystem>();
    EXPECT_EQ(pointer.click(centre), &object("EngineButton"));
    EXPECT_EQ(sounds("engine"), 1u);
    EXPECT_FALSE(component<Image>("EngineButton").raycastTarget);
    EXPECT_EQ(pointer.click(centre), nullptr) << "taps go through the button once the engine runs";
    press("EngineButton");  // even pressed directly, it starts nothing twice
    EXPECT_EQ(sounds("engine"), 1u);
    simulate(2.5 / 0.45 + 0.1);
    EXPECT_TRUE(shown("CompanyWindow"));
    // Each step of the chain schedules the next, so one call is waiting after the first card. A
    // second start would have left two.
    EXPECT_EQ(runtime.scheduler().scheduledCallCount(), 1u) << "one title chain";
}

TEST_F(IntroTest, TheTitleChainRunsInSlowMotionAndTheTapHandsOver) {
    runtime.prefs().setInt("FTTTTTTTT", 1);
    load();
    EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 0.45) << "the menu leaves the intro's slow motion alone";
    EXPECT_TRUE(shown("StartWindow"));
    EXPECT_FALSE(shown("NewUIPArent"));
    EXPECT_TRUE(component<KeyframeAnimation>("MovieCam").enabled());

    press("EngineButton");
    // One card lasts 4 scaled seconds, about 8.9 simulated ones.
    const double card = 4 / 0.45;
    // Checks just before and just after the first card is due at about 5.56 seconds: hidden at
    // 5.46, shown at 5.66. The later steps of one card each keep that 0.1 second lead.
    simulate(2.5 / 0.45 - 0.1);
    EXPECT_FALSE(shown("CompanyWindow"));
    simulate(0.2);
    EXPECT_TRUE(shown("CompanyWindow"));
    EXPECT_FALSE(shown("StartWindow"));
    EXPECT_TRUE(component<AudioSource>("music").isPlaying());
    EXPECT_TRUE(intro().volumeUp);
    simulate(card);
    EXPECT_TRUE(shown("Splash"));
    EXPECT_FALSE(shown("CompanyWindow"));
    simulate(card);
    EXPECT_TRUE(shown("description"));
    EXPECT_FALSE(shown("Splash"));
    simulate(card);
    EXPECT_FALSE(shown("description"));
    // The end of the chain leaves slow motion on; it is the tap below that sets the time scale
    // back to 1.
    EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 0.45);
    EXPECT_NEAR(component<Image>("EngineProgessbar").fillAmount(), 1, 1e-3);

    press("TapToContinue");
    EXPECT_TRUE(shown("NewUIPArent"));
    EXPECT_FALSE(shown("MovieCam"));
    EXPECT_FALSE(shown("cinematicEffect"));
    EXPECT_TRUE(component<Camera>("MainCamera").enabled());
    EXPECT_TRUE(shown("SecondScript"));
    EXPECT_TRUE(intro().IsMenuStarted);
    EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 1);
    // The hand-over sets this to 1; a start without one leaves 0.25, as the return from a lesson
    // shows.
    EXPECT_FLOAT_EQ(menu().two, 1) << "the menu heard the hand-over";
    EXPECT_EQ(sounds("swoosh"), 1u);

    press("TapToContinue");
    EXPECT_EQ(sounds("swoosh"), 1u) << "the hand-over happens once";
}

TEST_F(IntroTest, BackFromALessonTheMenuIsThereAtOnce) {
    runtime.prefs().setInt("FTTTTTTTT", 1);
    load();
    // Playing the intro to its end ends the new session, so the load after it goes straight to the
    // menu.
    playIntro();
    load();  // the front end again, after a lesson, in the same run

    EXPECT_FALSE(runtime.service<FrontEndRun>().isnewsession);
    EXPECT_FALSE(shown("StartWindow"));
    EXPECT_TRUE(shown("NewUIPArent"));
    EXPECT_FALSE(shown("MovieCam"));
    EXPECT_TRUE(component<Camera>("MainCamera").enabled());
    EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 1) << "the menu's start-up follows the intro's slow motion";
    EXPECT_FLOAT_EQ(menu().two, 0.25f) << "no hand-over call";
    EXPECT_TRUE(component<AudioSource>("music").isPlaying());

    const float before = component<AudioSource>("music").volume();
    frames(1);
    const float after = component<AudioSource>("music").volume();
    EXPECT_GT(after, before);
    // The music must rise by a step in one frame, not jump to full volume.
    EXPECT_LT(after, 1);
    // Pale from the start: the overlay's colour was never taken in this load.
    EXPECT_FLOAT_EQ(component<Image>("fade").color.a, 0);
}

TEST_F(IntroTest, TheOverlayFadesFromItsOwnColour) {
    load();
    EXPECT_FLOAT_EQ(intro().temp.a, 1);
    frames(1);
    const float first = component<Image>("fade").color.a;
    EXPECT_LT(first, 1);
    // One frame takes off less than a tenth, so the overlay fades gradually from its own alpha of
    // 1 and doesn't jump.
    EXPECT_GT(first, 0.9);
    simulate(20);
    EXPECT_LT(component<Image>("fade").color.a, 0.01);
}

// The headline's x before one frame, and the x expected after it.
struct HeadlineCase {
    float x;
    float after;
};

class HeadlineTest : public IntroTest, public ::testing::WithParamInterface<HeadlineCase> {};

TEST_P(HeadlineTest, WrapsOnlyOncePastTheLeftEdge) {
    runtime.prefs().setInt("FTTTTTTTT", 1);
    load();
    // The headline stands still until the hand-over, so without this tap the wrap test would not
    // run.
    press("TapToContinue");
    auto& headline = component<RectTransform>("Headline");
    headline.anchoredPosition = {GetParam().x, 12};
    runtime.frame(0);  // a frame that moves nothing: only the wrap test acts
    EXPECT_FLOAT_EQ(headline.anchoredPosition.x, GetParam().after);
    EXPECT_FLOAT_EQ(headline.anchoredPosition.y, 12);
}

// The limit itself doesn't wrap: -3336 stays where it is, while -3336.01 is sent to 3341.95. Every
// wrapped headline lands on the same x, however far past the limit it was.
INSTANTIATE_TEST_SUITE_P(Cases, HeadlineTest,
                         ::testing::Values(HeadlineCase{-3340, 3341.95f}, HeadlineCase{-3336, -3336},
                                           HeadlineCase{-3336.01f, 3341.95f}, HeadlineCase{100, 100}),
                         kerbside::testing::caseName);

TEST_F(IntroTest, TheHeadlineScrollsLeftWhileTheMenuRuns) {
    load();
    auto& headline = component<RectTransform>("Headline");
    simulate(1);
    EXPECT_FLOAT_EQ(headline.anchoredPosition.x, 0) << "still before the hand-over";
    press("TapToContinue");
    simulate(1);
    // The headline moves 70 units a second. The tap put the time scale back to 1, so this second
    // counts in full; at 0.45 it would be only about 31.5 units.
    EXPECT_NEAR(headline.anchoredPosition.x, -70, 0.5);
}

}  // namespace
}  // namespace kerbside::testing
