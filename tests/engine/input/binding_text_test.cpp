// The help's words for the layout in force: each control's keys and pad controls,
// rewritten when shown after a remap, and a control the layout lacks named as an error.

#include "engine/input/binding_text.h"

#include "engine/input/device_input.h"
#include "engine/ui/text.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

TEST(BindingWordsTest, NameTheKeysAndThePadControlsOfEachControl) {
    const DriveBindings b = defaultDriveBindings();
    EXPECT_EQ(describeBinding(b, "gas", true), "W, Up");
    EXPECT_EQ(describeBinding(b, "gas", false), "RightTrigger");
    EXPECT_EQ(describeBinding(b, "steerRight", false), "LeftX");
    EXPECT_EQ(describeBinding(b, "gearUp", false), "RightShoulder");
    EXPECT_EQ(describeBinding(b, "pause", true), "Escape, P");
    EXPECT_EQ(describeBinding(b, "horn", false), "X");
    DriveBindings none = b;
    none.actions[5].pad.clear();  // the horn
    EXPECT_EQ(describeBinding(none, "horn", false), "-") << "nothing bound there";
    EXPECT_EQ(describeBinding(b, "nitro", true), "");
}

class BindingTextTest : public HeadlessTest {};

TEST_F(BindingTextTest, WritesTheLayoutInForceEachTimeItIsShown) {
    // Filled in before it is shown, as a scene file fills it.
    SceneObject& label = scene.createObject("Keys");
    label.setActive(false);
    Text& text = label.addComponent<Text>();
    label.addComponent<BindingText>().control = "horn";
    label.setActive(true);
    frames(1);
    EXPECT_EQ(text.text, "H");
    DriveBindings mine = defaultDriveBindings();
    mine.actions[5].keys = {Key::G, Key::Num5};
    runtime.service<DeviceInput>().setBindings(mine);
    label.setActive(false);
    label.setActive(true);
    frames(1);
    EXPECT_EQ(text.text, "G, 5");

    SceneObject& wrong = scene.createObject("Wrong");
    wrong.setActive(false);
    wrong.addComponent<Text>().text = "as built";
    auto& bad = wrong.addComponent<BindingText>();
    bad.control = "horn";
    bad.device = "mouse";
    wrong.setActive(true);
    wrong.setActive(false);
    wrong.setActive(true);
    frames(1);
    EXPECT_EQ(runtime.log().count("BindingText on /Wrong: \"horn\" on the \"mouse\" is not a control"), 1u);
    EXPECT_EQ(wrong.getComponent<Text>()->text, "as built");
}

}  // namespace
}  // namespace kerbside::testing
