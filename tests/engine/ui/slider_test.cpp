// Slider values: clamped, rounded, and announced only when they change.

#include "ui_fixture.h"

namespace kerbside::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets a slider's value by code, by its reflected field and by the pointer, and checks both the
// value read back and the calls it sets off. The constructor binds onValueChanged to two
// Controller operations, so one change leaves two journal entries, "Value" with the new number and
// then "Note". A value that ends up unchanged after clamping or rounding leaves none. Tests widen
// the range from its default before they use larger numbers.
class SliderTest : public UiTest {
  protected:
    SliderTest() : slider(widget("Sensitivity", {0, 0, 200, 20}).addComponent<Slider>()) {
        // Neither binding has an argument of its own. The slider offers its new value to both:
        // Value takes it, and Note, which takes nothing, still runs.
        slider.onValueChanged = {call("Value"), call("Note")};
    }
    Slider& slider;
};

TEST_F(SliderTest, NotifiesWithTheNewValueOnlyWhenItChanges) {
    slider.setValue(0.5f);
    // The same value again must add nothing to the journal.
    slider.setValue(0.5f);
    EXPECT_THAT(journal(), ElementsAre("Value 0.5", "Note"));
    // Changes the value but leaves the bindings alone, so the journal stays at two entries.
    slider.setValueWithoutNotify(0.25f);
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    EXPECT_EQ(journal().size(), 2u);
}

TEST_F(SliderTest, ClampsToTheRangeAndAnnouncesTheClampedValue) {
    slider.minValue = 1;
    slider.maxValue = 3;
    slider.setValue(7);
    EXPECT_FLOAT_EQ(slider.value(), 3);
    slider.setValue(9);  // still 3: no change, no call
    // Clamped up to 1, which is a change from 3, so it is announced as "Value 1" and not as the -2
    // that was asked for.
    slider.setValue(-2);
    EXPECT_THAT(journal(), ElementsAre("Value 3", "Note", "Value 1", "Note"));
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0);
}

TEST_F(SliderTest, ReadsInsideTheRangeWhateverTheFieldHolds) {
    const FieldInfo& field = *slider.typeInfo().field("value");
    // The least context that a field can be read with. A number refers to no object, so finding
    // none is enough here.
    struct NoObjects final : FieldContext {
        SceneObject* resolveObject(const std::string&) override { return nullptr; }
        AssetLibrary& assets() override { return library; }
        AssetLibrary library;
    } ctx;
    // Reading the field stores 5 as it is, though it lies above the default range. value() clamps
    // each time it is asked, so it gives 1 now and 5 once maxValue is 10; the stored number is not
    // lost.
    ASSERT_TRUE(field.read(slider, 5.0, ctx));
    EXPECT_FLOAT_EQ(slider.value(), 1);
    slider.maxValue = 10;  // the range moved: the stored 5 is inside now
    EXPECT_FLOAT_EQ(slider.value(), 5);
    // The bounds are now 20 and 10. They are used in the right order, and the stored 5 is below
    // both, so it reads as 10.
    slider.minValue = 20;  // upside down: used as 10..20
    EXPECT_FLOAT_EQ(slider.value(), 10);
}

TEST_F(SliderTest, WholeNumbersRound) {
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    // 2.4 is stored as 2. The change test uses the rounded number, so 2.3 is no change, while 2.6
    // gives 3.
    slider.setValue(2.4f);
    slider.setValue(2.3f);  // rounds to the same 2
    slider.setValue(2.6f);
    EXPECT_THAT(journal(), ElementsAre("Value 2", "Note", "Value 3", "Note"));
}

TEST_F(SliderTest, NotANumberIsRefusedAndLogged) {
    slider.setValue(0.75f);
    // Drops the entries of the 0.75 above, so that an empty journal means the NaN announced
    // nothing.
    journal().clear();
    slider.setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    EXPECT_THAT(journal(), IsEmpty());
    EXPECT_EQ(errorsMentioning("Slider on /Canvas/Sensitivity: value refused"), 1u);
}

TEST_F(SliderTest, ABindingWithItsOwnArgumentKeepsItAndOneThatCannotTakeTheValueIsSkipped) {
    // Count has its own 4, which wins over the slider's 0.5. Say wants a string and has no
    // argument, so the float offered to it does not fit; the error names its index, 1, and Note
    // after it still runs.
    slider.onValueChanged = {call("Count", 4), call("Say"), call("Note")};
    slider.setValue(0.5f);
    EXPECT_THAT(journal(), ElementsAre("Count 4", "Note"));
    EXPECT_EQ(
        errorsMentioning("onValueChanged[1] Controller.Say: operation \"Say\" takes a string, not a float"),
        1u);
}

TEST_F(SliderTest, ClickAndDragMoveAnInteractableSliderAcrossItsRect) {
    slider.gameObject().addComponent<Image>();  // its track, which takes the pointer
    slider.maxValue = 10;
    // The track runs from x = 0 to 200, so 50 is a quarter of it, and a quarter of the range 0 to
    // 10 is 2.5.
    events().click({50, 10});  // a quarter of the way along 200 px
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    EXPECT_EQ(events().currentSelectedGameObject().get(), &slider.gameObject());
    // Well past the track's end at 200. The drag stays with the slider that was clicked and is
    // held at the maximum.
    events().drag({400, 10});
    EXPECT_FLOAT_EQ(slider.value(), 10);

    slider.interactable = false;
    // The drag begun earlier must stop having an effect once the slider is not interactable;
    // otherwise this would bring it to 0.
    events().drag({0, 10});
    EXPECT_FLOAT_EQ(slider.value(), 10);
}

}  // namespace
}  // namespace kerbside::testing
