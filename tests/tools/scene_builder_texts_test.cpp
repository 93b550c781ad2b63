// The scene builder and the texts of every language: a scene that shows a text the game
// would switch to a language lacking it, or holding it blank, is refused with the
// recipe, the file, the object and the key; a table whose languages disagree on their
// keys is refused whole; and a repeat over the keys of one part of the table gives the
// controller's shared texts in one order for every language.

#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_files.h"
#include "recipe.h"

namespace kerbside::builder {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

class SceneBuilderTexts : public ::testing::Test {
  protected:
    SceneBuilderTexts()
        : root_(std::filesystem::temp_directory_path() /
                ("kerbside-builder-texts-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(root_);
        write("town.recipe.json", R"({
            "format": "kerbside-recipe/1", "scene": "Town",
            "texts": {"folder": "text", "languages": ["en", "de"]},
            "objects": [{"include": "lessons/lesson3.json"}]})");
        write("text/en.json", R"({"town": {"stop": "You stopped", "go": "Go"}})");
        write("text/de.json", R"({"town": {"stop": "Du hast angehalten", "go": "Los"}})");
    }
    ~SceneBuilderTexts() override { std::filesystem::remove_all(root_); }

    void write(const std::string& name, const std::string& text) {
        const auto path = root_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // A lesson whose banner title shows `text`.
    void lessonShowing(const std::string& text) {
        write("lessons/lesson3.json", R"([{"name": "Level3", "children": [{"name": "Banner", "children": [
            {"name": "Title", "components": [{"type": "Text", "fields": {"text": ")" +
                                          text + R"("}}]}]}]}])");
    }
    std::string refusal() {
        ContentFiles files(root_);
        std::string error;
        EXPECT_FALSE(assemble(files, "town.recipe.json", error)) << "the scene was made";
        return error;
    }

    std::filesystem::path root_;
};

TEST_F(SceneBuilderTexts, AShownTextEveryLanguageHasIsWrittenInTheReferenceLanguage) {
    lessonShowing("{{town.stop}} / {{de:town.go}}");
    ContentFiles files(root_);
    std::string error;
    const auto recipe = assemble(files, "town.recipe.json", error);
    ASSERT_TRUE(recipe) << error;
    EXPECT_EQ(recipe->scene["objects"][0]["children"][0]["children"][0]["components"][0]["fields"]["text"],
              "You stopped / Los");
}

// Each refusal names where the text is used and which key of which language is at fault.
TEST_F(SceneBuilderTexts, AShownTextMissingOrBlankInALanguageRefusesTheScene) {
    struct Case {
        const char* what;
        const char* shown;
        const char* german;
        const char* says;
    };
    const Case cases[] = {
        {"unknown key", "{{town.park}}", nullptr, "the text \"town.park\" is not in en.json"},
        {"blank in German", "{{town.go}}", R"({"town": {"stop": "Du hast angehalten", "go": " "}})",
         "the text \"town.go\" is blank in de.json"},
        {"asked for in a language the scene lacks", "{{fr:town.go}}", nullptr,
         "\"fr\", which is not one of the scene's languages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.german) write("text/de.json", c.german);
        lessonShowing(c.shown);
        EXPECT_THAT(refusal(), AllOf(HasSubstr("lessons/lesson3.json"), HasSubstr("town.recipe.json"),
                                     HasSubstr("object \"Level3/Banner/Title\""), HasSubstr(c.says)));
    }
}

TEST_F(SceneBuilderTexts, ALanguageWithAKeyTooFewOrTooManyRefusesTheTable) {
    lessonShowing("{{town.go}}");
    write("text/de.json", R"({"town": {"go": "Los", "park": "Parken"}})");
    EXPECT_THAT(refusal(), AllOf(HasSubstr("town.recipe.json: text/de.json"), HasSubstr("missing town.stop"),
                                 HasSubstr("not in en.json: town.park")));
}

TEST_F(SceneBuilderTexts, ARepeatOverKeysGivesOneOrderForEveryLanguage) {
    write("lessons/lesson3.json", R"([{"name": "Manager", "components": [{"type": "Lists", "fields": {
        "ids": {"repeat": {"as": "key", "keysUnder": "town"}, "each": "#${key}"},
        "en": {"repeat": {"as": "key", "keysUnder": "town"}, "each": "{{en:${key}}}"},
        "de": {"repeat": {"as": "key", "keysUnder": "town"}, "each": "{{de:${key}}}"}}}]}])");
    ContentFiles files(root_);
    std::string error;
    const auto recipe = assemble(files, "town.recipe.json", error);
    ASSERT_TRUE(recipe) << error;
    const Json& fields = recipe->scene["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["ids"], Json::parse(R"(["#town.go", "#town.stop"])"));
    EXPECT_EQ(fields["en"], Json::parse(R"(["Go", "You stopped"])"));
    EXPECT_EQ(fields["de"], Json::parse(R"(["Los", "Du hast angehalten"])"));

    write("lessons/lesson3.json", R"([{"name": "Manager", "components": [{"type": "Lists", "fields": {
        "ids": {"repeat": {"as": "key", "keysUnder": "parking"}, "each": "#${key}"}}}]}])");
    EXPECT_THAT(refusal(), HasSubstr("no text key starts with \"parking.\""));
}

}  // namespace
}  // namespace kerbside::builder
