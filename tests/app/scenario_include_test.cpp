// `include FILE`: a shared preamble read in place, found next to the script that names it;
// a cycle, a chain too deep or a file that cannot be read is refused with the file and
// line of the include.

#include <sstream>

#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "engine/store/temp_store_dir.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

using ::testing::HasSubstr;

// Writes small scripts into a temporary folder and parses them from disk, because an include is
// looked up beside the file that names it. The runtime from the base class supplies the type
// registry and runs the one scenario that is executed.
class ScenarioIncludeTest : public HeadlessTest {
  protected:
    // lib must exist even for scripts that only pass through it: on Linux, opening lib/../b.ksc
    // fails when lib is missing.
    ScenarioIncludeTest() { std::filesystem::create_directories(dir.path() / "lib"); }
    // Joins without tidying the path, so at("lib/../shared.ksc") keeps its dots. The parser
    // reports paths in the same untidied form, and the tests compare them as text.
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        writeBytes(dir.path() / name, text);
    }
    ScenarioParse parse(const std::string& name) {
        return parseScenarioFile(dir.path() / name, &runtime.types());
    }

    TempStoreDir dir;
};

// The include lines are not steps themselves; the included lines take their place. The order is A
// from main, B from shared, C and the expect on A from the preamble, then main's expect on C,
// which makes five.
TEST_F(ScenarioIncludeTest, IncludedLinesRunInPlaceAndAreNamedByTheirFile) {
    write("main.ksc", "key set int A 1\ninclude lib/preamble.ksc\nexpect key int C == 3\n");
    // Relative to the including script: lib/preamble.ksc names ../shared.ksc.
    write("lib/preamble.ksc",
          "# shared set-up\ninclude ../shared.ksc\nkey set int C 3\nexpect key int A == 2\n");
    write("shared.ksc", "key set int B 2\n");
    const ScenarioParse parsed = parse("main.ksc");
    ASSERT_TRUE(parsed.scenario) << ::testing::PrintToString(parsed.errors);
    const auto& steps = parsed.scenario->steps;
    ASSERT_EQ(steps.size(), 5u);
    // An empty file name marks a step of the main script; included steps carry their path.
    EXPECT_EQ(steps[0].file, "");
    EXPECT_EQ(steps[1].text, "key set int B 2");
    EXPECT_EQ(steps[1].file, at("lib/../shared.ksc"));
    EXPECT_EQ(steps[2].line, 3);
    EXPECT_EQ(steps[2].file, at("lib/preamble.ksc"));
    EXPECT_EQ(steps[4].file, "");

    std::ostringstream out;
    ScenarioRunner(runtime, out).run(*parsed.scenario);
    EXPECT_THAT(out.str(), HasSubstr("scenario " + at("main.ksc") + " (5 steps)"));
    EXPECT_THAT(out.str(), HasSubstr("  ok   line " + at("lib/preamble.ksc") + ":3 key set int C 3  ->  "));
    // This expect fails on purpose, since A was set to 1, to show that a failure is reported with
    // the included file's path and line. The expect on C passes, hence one of each.
    EXPECT_THAT(out.str(), HasSubstr("\n  " + at("lib/preamble.ksc") + ":4: expect key int A == 2: "));
    EXPECT_THAT(out.str(), HasSubstr("1 passed, 1 failed"));
}

TEST_F(ScenarioIncludeTest, TheIncludedScriptsErrorsNameItsOwnLines) {
    write("main.ksc", "frames 1\ninclude bad.ksc\n");
    write("bad.ksc", "frames 1\nfly away\n");
    const ScenarioParse parsed = parse("main.ksc");
    EXPECT_FALSE(parsed.scenario);
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_THAT(parsed.errors[0], ::testing::StartsWith(at("bad.ksc") + ":2: unknown command \"fly\""));
}

TEST_F(ScenarioIncludeTest, CyclesDepthAndUnreadableFilesAreRefusedAtTheInclude) {
    struct Case {
        std::string main;
        std::vector<std::pair<std::string, std::string>> files;
        std::string error;  // the whole first line's start, then a fragment
        std::string fragment;
    };
    // Builds a chain in which d0 includes d1 and so on up to d9, which includes nothing. All ten
    // files exist, so the refusal at d8 can only come from the depth limit and not from a missing
    // file.
    std::vector<std::pair<std::string, std::string>> deep;
    for (int i = 0; i < 9; ++i)
        deep.emplace_back("d" + std::to_string(i) + ".ksc", "include d" + std::to_string(i + 1) + ".ksc\n");
    deep.emplace_back("d9.ksc", "frames 1\n");
    // The second case spells its files as lib/../b.ksc and ./a.ksc, so a cycle must be found even
    // when the same file is reached under a different spelling. The line number is that of the
    // include that closes the cycle or goes too deep, in whichever file holds it.
    const Case cases[] = {
        {"frames 1\ninclude main.ksc\n",
         {},
         at("main.ksc") + ":2: include \"main.ksc\": ",
         "the scripts include each other (" + at("main.ksc") + " -> " + at("main.ksc") + ")"},
        {"include a.ksc\n",
         {{"a.ksc", "\n\ninclude lib/../b.ksc\n"}, {"b.ksc", "include ./a.ksc\n"}},
         at("lib/../b.ksc") + ":1: include \"./a.ksc\": ",
         "the scripts include each other"},
        // main -> d0 ... d7 is eight includes deep; d8 would be the ninth.
        {"include d0.ksc\n", deep,
         at("d7.ksc") + ":1: include \"d8.ksc\": ", "includes nest more than 8 deep"},
        {"include lost.ksc\n",
         {},
         at("main.ksc") + ":1: include \"lost.ksc\": ",
         at("lost.ksc") + ": cannot be read (No such file or directory) (usage: include FILE)"},
        {"include lib\n", {}, at("main.ksc") + ":1: include \"lib\": ", "it is a folder"},
        {"include\n", {}, at("main.ksc") + ":1: missing FILE", "(usage: include FILE)"},
        {"include a.ksc b.ksc\n", {}, at("main.ksc") + ":1: unexpected \"b.ksc\"", "(usage: include FILE)"},
    };
    // The folder is not emptied between cases; only main.ksc is sure to be rewritten. A new case
    // that needs a missing file must therefore use a name no earlier case writes, as lost.ksc
    // does.
    for (const Case& c : cases) {
        write("main.ksc", c.main);
        for (const auto& [name, text] : c.files) write(name, text);
        const ScenarioParse parsed = parse("main.ksc");
        EXPECT_FALSE(parsed.scenario) << c.main;
        // Exactly one error is expected, so a refusal deep in a chain is not repeated by each file
        // above it. ASSERT also guards the indexing below.
        ASSERT_EQ(parsed.errors.size(), 1u) << c.main << ::testing::PrintToString(parsed.errors);
        EXPECT_THAT(parsed.errors[0], ::testing::StartsWith(c.error)) << c.main;
        EXPECT_THAT(parsed.errors[0], HasSubstr(c.fragment)) << c.main;
    }
}

// A repeated include is not a cycle: the first reading of p.ksc has ended before the second
// begins. Its single line becomes two steps.
TEST_F(ScenarioIncludeTest, TheSamePreambleMayBeIncludedTwice) {
    write("main.ksc", "include p.ksc\ninclude p.ksc\n");
    write("p.ksc", "frames 1\n");
    const ScenarioParse parsed = parse("main.ksc");
    ASSERT_TRUE(parsed.scenario) << ::testing::PrintToString(parsed.errors);
    EXPECT_EQ(parsed.scenario->steps.size(), 2u);
}

}  // namespace
}  // namespace kerbside::testing
