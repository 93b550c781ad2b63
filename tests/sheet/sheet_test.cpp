// The examiner's sheet of a drive in the controller's compact scene: each verdict with
// the evidence that decided it, instructions, the counters, the payout and the saved
// totals, and a new drive with every scene load.

#include "sheet/sheet.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/store/preference_store.h"
#include "rules/rules_scene.h"
#include "world/pedestrians.h"

namespace kerbside::testing {
namespace {

// Provokes verdicts in a small scene and compares the resulting sheet, as data and as text, with
// what each verdict should show. The fixture loads a level, sets the speed by override and takes
// the car through zones with enter, stay and leave; makeDriveSheet then gathers what was noted
// since that load. An Expected entry describes one verdict, and its evidence is a minimum, since
// the journal entry may carry more. The order and fines of driveBadly fix the cash figures in the
// tests that use it.
struct Expected {
    const char* name;
    std::int32_t rule;
    std::int32_t change;
    bool buzzer;
    const char* counts;
    std::vector<Evidence> evidence;  // each must be on the entry
};

// Evidence is matched as a whole, so the unit must equal the sheet's as well as the name and
// value. The last field is for evidence in words and stays empty here.
Evidence kmh(const char* name, double value) {
    return {name, value, "km/h", {}};
}
Evidence seconds(const char* name, double value) {
    return {name, value, "s", {}};
}

class SheetTest : public RulesTest {
  protected:
    // Belt on, over the limit, rolled through a stop line at 30 km/h, through a red light.
    MyGameManager& driveBadly(int level = 2) {
        // Loading comes first because it begins a new sheet, so a test can call driveBadly twice
        // and read each drive by itself.
        MyGameManager& m = loadLevel(level);
        DrivingRules& r = rules();
        m.seatbeltFucntion();
        r.targetSpeed = 50;
        r.speedOverride = 75;
        // The speed rule needs a frame to see 75 against the limit of 50.
        frames(1);
        Collider& stop = zone("StopLine", "Stop");
        // 30 is under the limit, so no second speeding fine follows, and it never drops to 0, so
        // the time stood at the line stays 0.
        r.speedOverride = 30;
        enter(stop);
        stay(stop);
        stay(stop);
        leave(stop);
        Collider& red = zone("RedLamp", "Red");
        enter(red);
        leave(red);
        // Called last so that the sheet ends with an instruction, which the tests tell apart from
        // the verdicts.
        m.SSIFunc();
        return m;
    }
};

TEST_F(SheetTest, EachVerdictIsNotedWithTheEvidenceThatDecidedIt) {
    driveBadly();
    const DriveSheet sheet = makeDriveSheet(runtime);
    const std::vector<Expected> expected = {
        {"fastened the seat belt", 30, 250, false, "", {}},
        {"over the speed limit", 230, -40, true, "mistake", {kmh("speed", 75), kmh("limit", 50)}},
        {"did not stop at the stop line",
         20,
         -20,
         true,
         "mistake",
         {kmh("speed", 30), seconds("stood", 0), kmh("slowest", 30)}},
        {"ran the red light", 41, -20, true, "mistake", {{"light", std::nullopt, "", "red"}}},
    };
    // Holds pointers into sheet.entries, so sheet must not be changed while they are in use.
    std::vector<const JournalEntry*> verdicts;
    for (const JournalEntry& e : sheet.entries)
        if (e.kind == JournalEntry::Kind::Verdict) verdicts.push_back(&e);
    // An unexpected extra verdict fails here too, and the loop below can then index both lists
    // safely.
    ASSERT_EQ(verdicts.size(), expected.size()) << examinerSheetText(sheet);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const JournalEntry& e = *verdicts[i];
        const Expected& x = expected[i];
        SCOPED_TRACE(x.name);
        EXPECT_EQ(e.name, x.name);
        EXPECT_EQ(e.rule, x.rule);
        EXPECT_EQ(e.cashAfter - e.cashBefore, x.change);
        EXPECT_EQ(e.buzzer, x.buzzer);
        EXPECT_EQ(e.counts, x.counts);
        for (const Evidence& ev : x.evidence)
            EXPECT_NE(std::find(e.evidence.begin(), e.evidence.end(), ev), e.evidence.end()) << ev.name;
        if (i > 0)
            EXPECT_EQ(e.cashBefore, verdicts[i - 1]->cashAfter) << "one cash score runs through the sheet";
    }
    EXPECT_EQ(verdicts[2]->zone, "/StopLine") << "the zone that led to the verdict";
    EXPECT_EQ(sheet.entries.back().kind, JournalEntry::Kind::Instruction);
    EXPECT_EQ(sheet.entries.back().name, "SSIFunc");
    EXPECT_EQ(sheet.lesson, 2);
    EXPECT_EQ(sheet.outcome, "unfinished");
    // 0 + 250 for the belt, - 40 for speeding, - 20 for the stop line and - 20 for the red light
    // leaves 170.
    EXPECT_EQ(sheet.cashScore, 170);
    EXPECT_EQ(sheet.damageLeft, 3);
}

TEST_F(SheetTest, TheTextNamesEveryVerdictItsCashBuzzerAndEvidence) {
    driveBadly(5);  // a lesson that counts mistakes
    const std::string text = examinerSheetText(runtime);
    EXPECT_NE(text.find("Examiner's sheet: lesson 5"), std::string::npos) << text;
    // Three of the four verdicts count as mistakes, so 6 bars become 3; fastening the belt takes
    // none.
    for (const char* fragment :
         {"fastened the seat belt", "+250  (0->250)", "over the speed limit", "-40   (250->210)",
          "speed 75 km/h, limit 50 km/h", "light red", "costs a mistake bar", "instruction SSIFunc",
          "Mistakes left: 3 of 6", "Cash score: 170", "Damage left: 3 of 3"})
        EXPECT_NE(text.find(fragment), std::string::npos) << fragment << "\n" << text;
    EXPECT_EQ(text.find(" \n"), std::string::npos) << "no line ends in a blank";

    // The new load replaces the sheet, so the search for "costs a" cannot meet lines from lesson
    // 5.
    driveBadly(2);  // one that does not: the same fines take no bar
    const std::string uncounted = examinerSheetText(runtime);
    EXPECT_EQ(uncounted.find("costs a"), std::string::npos) << uncounted;
    EXPECT_NE(uncounted.find("Mistakes: not counted in this lesson"), std::string::npos) << uncounted;
}

TEST_F(SheetTest, ACompletedLessonShowsItsPayoutAndTheSavedTotals) {
    MyGameManager& m = driveBadly();
    m.CompleteWindow();
    const DriveSheet sheet = makeDriveSheet(runtime);
    EXPECT_EQ(sheet.outcome, "completed");
    EXPECT_EQ(sheet.cashScore, 170) << "the score the verdicts left, before the payout";
    EXPECT_EQ(sheet.payoutCash, 5000);
    EXPECT_EQ(sheet.payoutGold, 5);
    // Compared with the store and not with a fixed sum, so the sheet must show the totals as they
    // were really saved.
    EXPECT_EQ(sheet.savedTotalCash, runtime.prefs().getInt("TotalCash"));
    EXPECT_EQ(sheet.savedTotalGold, runtime.prefs().getInt("TotalGold"));
    EXPECT_NE(examinerSheetText(sheet).find("Payout: 5000 cash, 5 gold"), std::string::npos);
}

TEST_F(SheetTest, DrivingOntoAWalkedCrossingNotesHowNearTheWalkerWas) {
    MyGameManager& m = loadLevel(4);
    SceneObject& walker = runtime.scenes().active()->createObject("Walker");
    // 3 m across and 4 m ahead put the walker sqrt(9 + 16) = 5 m from the car, the distance looked
    // for below.
    walker.transform().setPosition(m.PlayerCar->transform().position() + Vec3{3, 0, 4});
    walker.addComponent<Pedestrians>();
    Collider& crossing = zone("PYes");
    // Entering is enough for this verdict; the car neither stays in the zone nor leaves it.
    enter(crossing);
    const DriveSheet sheet = makeDriveSheet(runtime);
    ASSERT_EQ(sheet.entries.size(), 1u);
    EXPECT_EQ(sheet.entries[0].name, "did not follow the road sign");
    const std::vector<Evidence>& ev = sheet.entries[0].evidence;
    EXPECT_NE(std::find(ev.begin(), ev.end(), Evidence{"nearest walker", 5.0, "m", {}}), ev.end())
        << examinerSheetText(sheet);
}

TEST_F(SheetTest, ANewLoadStartsANewSheet) {
    driveBadly();
    // Makes sure the first sheet held something, or the count of one after the next load would
    // prove nothing.
    ASSERT_FALSE(makeDriveSheet(runtime).entries.empty());
    MyGameManager& m = loadLevel(5);
    // Called without entering a zone, so the entry has no zone to name.
    m.RedLightFunc();
    const DriveSheet sheet = makeDriveSheet(runtime);
    ASSERT_EQ(sheet.entries.size(), 1u);
    EXPECT_EQ(sheet.lesson, 5);
    EXPECT_TRUE(sheet.entries[0].zone.empty()) << "no zone led to a verdict called directly";
}

}  // namespace
}  // namespace kerbside::testing
