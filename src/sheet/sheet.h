#pragma once
// The examiner's sheet and the drive recorder: what a finished drive leaves behind.
//
// The sheet is made from the drive's journal (rules/drive_journal.h), which the road
// rules and the controller write into as they judge: every verdict and instruction with
// its game time, place, rule, cash change, buzzer and the evidence that decided it, the
// counters left, the payout and the totals saved. It is printed as text, written as JSON
// (sheet_json.h, docs/examiner-sheet.md) and drawn as an SVG map of the town
// (sheet_svg.h). The recorder (drive_recorder.h) keeps every frame's poses, lights and
// inputs of the last few minutes, so the seconds around a verdict can be replayed
// (recording_file.h reads them back). sheet_files.h writes all three for a run.
//
// Nothing here changes the game: the sheet and the recorder only read.

#include <cstdint>
#include <string>
#include <vector>

#include "rules/drive_journal.h"

namespace kerbside {

class Runtime;

struct DriveSheet {
    static constexpr int kVersion = 1;

    std::int32_t lesson = -1;  // the lesson driven (0 to 39), -1 when none was
    int scene = -1;            // the build index of the town it was driven in
    std::string outcome;       // "completed", "failed" or "unfinished"
    double time = 0;           // game clock when the sheet was made (or the drive ended)
    std::vector<JournalEntry> entries;
    std::vector<TrackPoint> track;
    bool countsMistakes = false;  // the lesson counts mistakes
    std::int32_t mistakesLeft = 0;
    std::int32_t mistakesOf = 0;
    std::int32_t damageLeft = 0;
    std::int32_t damageOf = 0;
    std::int32_t cashScore = 0;  // the lesson's cash score before any payout
    std::int32_t payoutCash = 0;
    std::int32_t payoutGold = 0;
    std::int32_t savedTotalCash = 0;  // as the saved state holds them now
    std::int32_t savedTotalGold = 0;

    friend bool operator==(const DriveSheet&, const DriveSheet&) = default;
};

// The sheet of the drive the runtime's journal followed last.
DriveSheet makeDriveSheet(Runtime& runtime);

// The sheet as the examiner hands it over: one line per verdict and instruction, then
// the counters, the payout and the saved totals. The same drive gives the same bytes.
std::string examinerSheetText(const DriveSheet& sheet);
// The sheet of the runtime's last drive, as text: what a finished headless lesson prints.
std::string examinerSheetText(Runtime& runtime);

}  // namespace kerbside
