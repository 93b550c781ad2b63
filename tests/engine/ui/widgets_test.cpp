// Image fill and input fields.

#include "ui_fixture.h"

namespace kerbside::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WidgetsTest : public UiTest {};

TEST_F(WidgetsTest, ImageFillStaysWithinZeroAndOne) {
    // The table runs in order on one image, so its last row, minus infinity, leaves the fill at 0.
    // That is the value the NaN below has to leave in place.
    Image& sign = widget("ParkingSign", {0, 0, 10, 10}).addComponent<Image>();
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-0.5f, 0},    {1.5f, 1},     {0, 0},
                                             {1, 1},         {INFINITY, 1}, {-INFINITY, 0}};
    for (const auto& [given, expected] : cases) {
        sign.setFillAmount(given);
        EXPECT_FLOAT_EQ(sign.fillAmount(), expected) << given;
    }
    sign.setFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(sign.fillAmount(), 0) << "kept";
    // Exactly one error means the NaN was refused with a message, while the out-of-range and
    // infinite values were clamped without one.
    EXPECT_EQ(errorsMentioning("Image on /Canvas/ParkingSign: fill amount refused"), 1u);
}

TEST_F(WidgetsTest, InputFieldLimitCountsCharactersNotBytes) {
    InputField& name = widget("Name", {0, 0, 100, 20}).addComponent<InputField>();
    name.characterLimit = 3;
    // Each Cyrillic letter takes two bytes, so a limit of 3 counted in bytes would cut the second
    // letter in half.
    name.setText("Привет");
    EXPECT_EQ(name.text(), "При");
    name.setText("駐車場です");
    EXPECT_EQ(name.text(), "駐車場");
    // A limit of 0 means no limit, not an empty field.
    name.characterLimit = 0;
    name.setText("no limit at all");
    EXPECT_EQ(name.text(), "no limit at all");
}

TEST_F(WidgetsTest, EndEditPassesTheTextUnlessTheFieldIsNotInteractable) {
    InputField& name = widget("Name", {0, 0, 100, 20}).addComponent<InputField>();
    name.onEndEdit = {call("Say")};
    name.setText("Ana");
    name.endEdit();
    // The second endEdit() must add no line to the journal.
    name.interactable = false;
    name.endEdit();
    EXPECT_THAT(journal(), ElementsAre("Say Ana"));
}

}  // namespace
}  // namespace kerbside::testing
