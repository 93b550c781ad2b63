/*
 * Takes a snapshot of a drive, ended or still running, and lays it out as fixed-width text.
 * makeDriveSheet gathers the journal, the game manager's counters and the saved totals into a
 * DriveSheet; examinerSheetText then works from that struct alone, so it needs no running game.
 * The helpers turn counters, numbers, cash and evidence into their printed form.
 */
#include "sheet/sheet.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "engine/core/runtime.h"
#include "engine/store/preference_store.h"
#include "level/my_game_manager.h"
#include "state/saved_keys.h"

namespace kerbside {

namespace {

// None breaks to the last return. examinerSheetText tests for the word "completed" before it
// prints the payout, so the two must change together.
const char* outcomeOf(DriveEnding::Kind kind) {
    switch (kind) {
        case DriveEnding::Kind::Completed:
            return "completed";
        case DriveEnding::Kind::Failed:
            return "failed";
        case DriveEnding::Kind::None:
            break;
    }
    return "unfinished";
}

// Bars still shown: a counter is the index of its last bar, and runs below 0 when out.
std::int32_t barsLeft(std::int32_t lastShown) {
    // With 2 as the last index, bars 0, 1 and 2 are shown, which makes 3; -1 gives 0.
    return lastShown < 0 ? 0 : lastShown + 1;
}

std::string fixed(double value, int decimals) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

std::string signedCash(std::int64_t change) {
    // to_string writes a minus itself, so just a gain needs a sign: 50 gives +50, -20 stays -20
    // and 0 stays 0.
    return (change > 0 ? "+" : "") + std::to_string(change);
}

std::string evidenceText(const std::vector<Evidence>& evidence) {
    std::string out;
    for (const Evidence& e : evidence) {
        if (!out.empty()) out += ", ";
        out += e.name + " ";
        if (e.value) {
            const double v = *e.value;
            // Whole values lose their decimals: 50 prints as 50, but 12.5 as 12.50. The 1e9 bound
            // keeps the cast within 64 bits and leaves infinity to fixed.
            out += v == std::floor(v) && std::abs(v) < 1e9 ? std::to_string(static_cast<std::int64_t>(v))
                                                           : fixed(v, 2);
            if (!e.unit.empty()) out += " " + e.unit;
        } else {
            out += e.text;
        }
    }
    return out;
}

std::string ruleText(const JournalEntry& entry) {
    // Instruction 12 prints as i12, while a verdict's last digit goes behind a point, so 43 prints
    // as 4.3.
    if (entry.kind == JournalEntry::Kind::Instruction) return "i" + std::to_string(entry.rule);
    return std::to_string(entry.rule / 10) + "." + std::to_string(std::abs(entry.rule % 10));
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

DriveSheet makeDriveSheet(Runtime& runtime) {
    const DriveJournal& journal = runtime.service<DriveJournal>();
    DriveSheet sheet;
    sheet.lesson = journal.level();
    sheet.scene = journal.sceneIndex();
    sheet.outcome = outcomeOf(journal.ending().kind);
    // A drive without an ending is stamped with the clock as it is now; an ended one keeps its
    // ending time, however late the sheet is made.
    sheet.time =
        journal.ending().kind == DriveEnding::Kind::None ? runtime.time().time() : journal.ending().time;
    sheet.entries = journal.entries();
    sheet.track = journal.track();
    sheet.payoutCash = journal.ending().payoutCash;
    sheet.payoutGold = journal.ending().payoutGold;
    // Without a manager the counters keep their defaults: mistakes not counted, and 0 of 0 damage
    // bars.
    if (const MyGameManager* m = journal.manager()) {
        sheet.countsMistakes = m->MistakesBool;
        sheet.mistakesLeft = barsLeft(m->MistakesValue);
        sheet.mistakesOf = static_cast<std::int32_t>(m->MistakesBars.size());
        sheet.damageLeft = barsLeft(m->damageValue);
        sheet.damageOf = static_cast<std::int32_t>(m->damagebars.size());
    }
    // The score is what the verdicts left: the payout replaces it at the end.
    for (auto it = sheet.entries.rbegin(); it != sheet.entries.rend(); ++it) {
        // The walk starts at the newest entry and stops at the first verdict it meets; with no
        // verdict the score stays 0.
        if (it->kind != JournalEntry::Kind::Verdict) continue;
        sheet.cashScore = it->cashAfter;
        break;
    }
    PreferenceStore& prefs = runtime.prefs();
    sheet.savedTotalCash = keys::get(prefs, keys::TotalCash);
    sheet.savedTotalGold = keys::get(prefs, keys::TotalGold);
    return sheet;
}

std::string examinerSheetText(const DriveSheet& sheet) {
    std::ostringstream out;
    out << "Examiner's sheet: ";
    if (sheet.lesson >= 0)
        out << "lesson " << sheet.lesson;
    else
        out << "no lesson";
    out << ", town scene " << sheet.scene << ", " << sheet.outcome << " at " << fixed(sheet.time, 2)
        << " s\n";
    // These widths must match the rows below: 3+2 for the number, 8+2 for the time, 7+1 each for x
    // and z, 5+1 for the rule, then 32, 23 and 8.
    out << "  #  time s    x       z       rule  " << padded("verdict", 32) << padded("cash", 23)
        << "buzzer  evidence\n";
    int number = 0;
    for (const JournalEntry& e : sheet.entries) {
        const bool verdict = e.kind == JournalEntry::Kind::Verdict;
        const std::string index = verdict ? std::to_string(++number) : "-";
        // Widened before subtracting, since two 32-bit scores can lie further apart than 32 bits
        // hold.
        const std::int64_t change = std::int64_t{e.cashAfter} - e.cashBefore;
        // A change from 100 to 150 gives +50 padded to 6, then (100->150) padded to 17; an
        // instruction gets 23 blanks to keep the columns in line.
        const std::string cash =
            verdict ? padded(signedCash(change), 6) + padded("(" + std::to_string(e.cashBefore) + "->" +
                                                                 std::to_string(e.cashAfter) + ")",
                                                             17)
                    : std::string(23, ' ');
        std::ostringstream line;
        line << std::setw(3) << index << "  " << padded(fixed(e.time, 2), 8) << "  "
             << padded(fixed(e.position.x, 1), 7) << " " << padded(fixed(e.position.z, 1), 7) << " "
             << padded(ruleText(e), 5) << " " << padded(verdict ? e.name : "instruction " + e.name, 32)
             << cash << padded(verdict ? (e.buzzer ? "yes" : "no") : "", 8);
        std::string why = evidenceText(e.evidence);
        // A lesson that does not count mistakes takes no bar for one.
        const bool costs = e.counts == "damage" || (e.counts == "mistake" && sheet.countsMistakes);
        if (costs) why += std::string(why.empty() ? "" : ", ") + "costs a " + e.counts + " bar";
        if (!e.zone.empty()) why += std::string(why.empty() ? "" : ", ") + "at " + e.zone;
        line << why;
        std::string text = line.str();
        while (!text.empty() && text.back() == ' ') text.pop_back();  // no blanks at a line's end
        out << text << '\n';
    }
    // Instructions do not raise the number, so a sheet holding nothing else gets this line too.
    if (number == 0) out << "  (no verdict)\n";
    if (sheet.countsMistakes)
        out << "Mistakes left: " << sheet.mistakesLeft << " of " << sheet.mistakesOf << "\n";
    else
        out << "Mistakes: not counted in this lesson\n";
    out << "Damage left: " << sheet.damageLeft << " of " << sheet.damageOf << "\n";
    out << "Cash score: " << sheet.cashScore << "\n";
    if (sheet.outcome == "completed")
        out << "Payout: " << sheet.payoutCash << " cash, " << sheet.payoutGold << " gold\n";
    out << "Saved totals: " << sheet.savedTotalCash << " cash, " << sheet.savedTotalGold << " gold\n";
    return out.str();
}

std::string examinerSheetText(Runtime& runtime) {
    return examinerSheetText(makeDriveSheet(runtime));
}

}  // namespace kerbside
