/*
 * Feeds page events to PageFocus as plain numbers and checks when it reports a change of focus. A
 * page starts focused, and each event yields true for gained, false for lost or nothing when the
 * outcome is the same.
 */
#include "engine/platform/page_focus.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kerbside {
namespace {

using Event = PageFocus::Event;

struct Step {
    Event event;
    std::optional<bool> change;  // what the window is told: gained, lost or nothing
};

// Starts from a fresh, focused page each time; the number in a failure message counts from 0.
void run(const char* what, const std::vector<Step>& steps) {
    PageFocus focus;
    int n = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(focus.feed(static_cast<int>(s.event)), s.change) << what << ", step " << n;
        ++n;
    }
}

TEST(PageFocusTest, ThePageSeenAndNotLeftIsTheWindowsFocus) {
    run("another tab and back", {{Event::Blurred, false},
                                 {Event::Hidden, std::nullopt},
                                 {Event::Shown, std::nullopt},
                                 {Event::Focused, true}});
    run("the phone's home screen, no blur", {{Event::Hidden, false}, {Event::Shown, true}});
    // Blurred and hidden are remembered apart: Shown ends only the hiding, so focus waits for the
    // press that ends the blur.
    run("back with no focus event: the first touch", {{Event::Hidden, false},
                                                      {Event::Blurred, std::nullopt},
                                                      {Event::Shown, std::nullopt},
                                                      {Event::Pressed, true}});
    run("a press on a hidden page changes nothing",
        {{Event::Hidden, false}, {Event::Pressed, std::nullopt}, {Event::Shown, true}});
    // A page left for another comes back with PageShown; Shown alone is not enough.
    run("left for another page and back",
        {{Event::PageHidden, false}, {Event::Shown, std::nullopt}, {Event::PageShown, true}});
    run("told twice", {{Event::Blurred, false},
                       {Event::Blurred, std::nullopt},
                       {Event::Focused, true},
                       {Event::Pressed, std::nullopt},
                       {Event::Shown, std::nullopt}});
}

TEST(PageFocusTest, ANumberThatIsNoEventIsIgnored) {
    PageFocus focus;
    EXPECT_EQ(focus.feed(7), std::nullopt);
    EXPECT_EQ(focus.feed(-1), std::nullopt);
    EXPECT_TRUE(focus.focused());
}

}  // namespace
}  // namespace kerbside
