// Keys and pad buttons press the on-screen button carrying their action, as a tap at its
// centre would: the topmost one a tap could reach, never one under a window, an advert
// or a scene load.

#include "engine/input/input_action.h"

#include "engine/input/device_input.h"
#include "engine/input/pointer_input.h"
#include "engine/ui/ui_fixture.h"

namespace kerbside::testing {
namespace {

class InputActionTest : public UiTest {
  protected:
    InputActionTest() {
        Button& pause = marked("Pause", {1150, 600, 100, 100}, "pause");
        window = &widget("Window", {0, 0, 1280, 720});
        window->addComponent<Image>();
        Button& resume = marked("Resume", {540, 300, 200, 100}, "pause", window);
        window->setActive(false);
        pause.onClick = {call("Say", std::string("pause")), UiBinding::setActive(window->handle(), true)};
        resume.onClick = {call("Say", std::string("resume")), UiBinding::setActive(window->handle(), false)};
        Button& horn = marked("Horn", {0, 0, 100, 100}, "horn");
        horn.onClick = {call("Say", std::string("horn"))};
    }
    Button& marked(const std::string& name, const Rect& at, const std::string& action,
                   SceneObject* parent = nullptr) {
        Button& b = button(name, at, parent);
        b.gameObject().addComponent<InputAction>().action = action;
        return b;
    }
    void key(Key k) {
        runtime.service<DeviceInput>().setKey(k, true);
        runtime.service<DeviceInput>().setKey(k, false);
    }
    SceneObject* window = nullptr;
};

TEST_F(InputActionTest, TheKeyPressesTheButtonATapCouldReach) {
    key(Key::Escape);
    EXPECT_EQ(journal(), std::vector<std::string>{"Say pause"});
    EXPECT_TRUE(window->activeSelf());
    key(Key::P);  // the pause button is under the window now: the resume button takes it
    EXPECT_EQ(journal(), (std::vector<std::string>{"Say pause", "Say resume"}));
    EXPECT_FALSE(window->activeSelf());
    runtime.service<DeviceInput>().setPadButton(PadButton::X, true);
    EXPECT_EQ(journal().back(), "Say horn");
}

TEST_F(InputActionTest, NothingIsPressedUnderACoverOrWhereNoButtonCarriesTheAction) {
    bool advert = true;
    runtime.service<PointerInput>().setCover([&] { return advert; });
    key(Key::Escape);
    EXPECT_TRUE(journal().empty());
    advert = false;
    EXPECT_FALSE(pressAction(runtime, "belt"));
    EXPECT_TRUE(pressAction(runtime, "horn"));
}

}  // namespace
}  // namespace kerbside::testing
