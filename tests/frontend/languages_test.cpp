// The menu's languages: descriptions, claim words, marks, the saved choice and the
// smallest size a description may shrink to.

#include "front_end_scene.h"
#include "support/case_names.h"

namespace kerbside::testing {
namespace {

// Switches the menu between its six languages and reads back the lesson texts, the claim words,
// the mark and the saved number. The order of these marks matters: a mark's index is the number
// saved under "WLanguage", so 4 is German in both. Tests either call the menu's language functions
// directly or save a number and load, which applies the choice at the start. The scene's own texts
// serve as the English ones.
const char* const kMarks[] = {"englishLight", "chineseLigth", "frenchLight",
                              "spanishLight", "GermanLight",  "JapanLight"};

class LanguagesTest : public FrontEndTest {
  protected:
    // Makes every test start as a later launch; the fresh installation test sets the key back to 0
    // before it loads.
    LanguagesTest() { runtime.prefs().setInt("FT", 1); }
    // Gives the index of the mark that is on, or -1 if none is. With two on, it fails the test and
    // returns the later one.
    int markShown() {
        int found = -1;
        for (int n = 0; n < 6; ++n)
            if (shown(kMarks[n])) {
                EXPECT_EQ(found, -1) << "one mark at a time";
                found = n;
            }
        return found;
    }
    // Samples the first tile's claim word and the last tile's claimed word, so a loop that stops
    // short of the seventh day is noticed.
    std::string claimWords() {
        return component<Text>("Claim0").text + "/" + component<Text>("Claimed6").text;
    }
};

TEST_F(LanguagesTest, AFreshInstallationIsEnglish) {
    runtime.prefs().setInt("FT", 0);
    loadMenuOnly();
    EXPECT_EQ(component<Text>("desc0").text, "Lesson 0");
    EXPECT_EQ(markShown(), 0);
    // Looks for the key itself, as the language must be saved at the first start and not merely
    // read as 0.
    ASSERT_TRUE(runtime.prefs().find("WLanguage"));
    EXPECT_EQ(keyInt("WLanguage"), 0);
    EXPECT_EQ(claimWords(), "Claim/Claimed");
}

TEST_F(LanguagesTest, GermanEverywhereAndSaved) {
    loadMenuOnly();
    menu().GermanFucntion();
    EXPECT_EQ(component<Text>("desc0").text, "German 0");
    EXPECT_EQ(component<Text>("desc39").text, "German 39");
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(component<Text>("Claim" + std::to_string(day)).text, "Anspruch");
        EXPECT_EQ(component<Text>("Claimed" + std::to_string(day)).text, "Behauptet");
    }
    EXPECT_EQ(markShown(), 4);
    EXPECT_EQ(keyInt("WLanguage"), 4);

    loadMenuOnly();  // the saved choice comes back at the next start
    EXPECT_EQ(component<Text>("desc5").text, "German 5");
    EXPECT_EQ(menu().English[5], "Lesson 5") << "English comes from the scene's own texts";
}

TEST_F(LanguagesTest, BackToEnglishKeepsTheLastClaimWords) {
    loadMenuOnly();
    // French first, so that there are foreign words to leave behind: switching to English changes
    // the lesson texts but not the claim words.
    menu().FrenchFucntion();
    menu().EnglishFucntion();
    EXPECT_EQ(component<Text>("desc3").text, "Lesson 3");
    EXPECT_EQ(claimWords(), "Prétendre/Revendiquée");
    EXPECT_EQ(markShown(), 0);
    EXPECT_EQ(keyInt("WLanguage"), 0);
}

TEST_F(LanguagesTest, AnUnknownSavedLanguageAppliesNone) {
    // One past the last language, 5. No language function runs for it, so the texts keep their own
    // sizing and the saved number isn't corrected.
    runtime.prefs().setInt("WLanguage", 6);
    loadMenuOnly();
    EXPECT_EQ(menu().whichLanguage, 6);
    EXPECT_EQ(component<Text>("desc0").text, "Lesson 0");
    EXPECT_FALSE(component<Text>("desc0").bestFit);
    EXPECT_EQ(markShown(), 0) << "the scene's own mark";
    EXPECT_EQ(keyInt("WLanguage"), 6);
}

// claim is null for English, whose function leaves the claim words alone, so there is nothing to
// compare.
struct SizeCase {
    void (MainMenu::*apply)();
    int number;
    const char* claim;
    int minimum;
};

class LanguageSizeTest : public LanguagesTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(LanguageSizeTest, DescriptionsShrinkToFitButNoFurtherThanTheScriptAllows) {
    loadMenuOnly();
    (menu().*GetParam().apply)();
    // The first, one from the middle and the last lesson stand for all 40.
    for (int i : {0, 17, 39}) {
        const Text& text = component<Text>("desc" + std::to_string(i));
        EXPECT_TRUE(text.bestFit);
        // Only the lower limit depends on the language: 15 for Chinese and Japanese, 9 for the
        // other four. The upper one stays at the widget's 30.
        EXPECT_EQ(text.minSize, GetParam().minimum);
        EXPECT_EQ(text.maxSize, 30) << "the widget's own size";
    }
    EXPECT_EQ(markShown(), GetParam().number);
    EXPECT_EQ(keyInt("WLanguage"), GetParam().number);
    if (GetParam().claim) {
        EXPECT_EQ(component<Text>("Claim3").text, GetParam().claim);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageSizeTest,
                         ::testing::Values(SizeCase{&MainMenu::EnglishFucntion, 0, nullptr, 9},
                                           SizeCase{&MainMenu::ChineseFunction, 1, "要求", 15},
                                           SizeCase{&MainMenu::FrenchFucntion, 2, "Prétendre", 9},
                                           SizeCase{&MainMenu::SpanishFucntion, 3, "Reclamación", 9},
                                           SizeCase{&MainMenu::GermanFucntion, 4, "Anspruch", 9},
                                           SizeCase{&MainMenu::JapensesFucntion, 5, "請求", 15}),
                         kerbside::testing::caseName);

}  // namespace
}  // namespace kerbside::testing
