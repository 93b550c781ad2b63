#pragma once
// SheetPanel: the examiner's sheet on screen, opened from the pause and completion
// windows. Each time its object is shown it reads the sheet of the drive so far
// (sheet.h) and fills the panel: one line per verdict (when, what the examiner said, in
// the language shown, and the cash it gave or took), and a map of the town's roads with
// the route driven, coloured by speed, and a numbered marker per verdict. Tapping a
// marker replays the seconds around that verdict from the drive recorder
// (sheet_replay.h) with the panel put away and a Back button; Back, or the panel
// closed, puts the drive back exactly as it was.
//
// The objects it fills are found by id in its scene: "sheetPanel" (the panel),
// "sheetLines" (the lines' box), "sheetMap" (the map's box), "town.sheet.none" (shown when
// there is no verdict yet) and "sheetReplay" (the replay's Back button and title).
// The windows under it ("pauseWindow", "completeWindow", "failWindow") are put away
// while a replay plays, so the drive is seen, and come back as they were.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"
#include "sheet/sheet.h"
#include "sheet/sheet_replay.h"

namespace kerbside {

class SceneObject;

class SheetPanel : public Component {
  public:
    static constexpr const char* kTypeName = "SheetPanel";
    static void reflect(TypeBuilder<SheetPanel>& t);

    SheetPanel();

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    // Replays around verdict `number` (1 for the first, as its marker shows).
    void Replay(int number);
    // Ends the replay and shows the panel again.
    void Back();

    // What the panel shows, for tests and the scenario steps.
    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<Handle<SceneObject>>& markers() const { return markers_; }
    bool replaying() const { return replay_ && replay_->playing(); }
    const SheetReplay* replay() const { return replay_.get(); }

  private:
    SceneObject* byId(const char* id) const;
    void fill();
    void fillLines(const DriveSheet& sheet, SceneObject& box);
    void fillMap(const DriveSheet& sheet, SceneObject& box);
    void clearMade();
    void endReplay();

    std::unique_ptr<SheetReplay> replay_;
    DriveSheet sheet_;
    std::vector<std::string> lines_;
    std::vector<Handle<SceneObject>> markers_;
    std::vector<Handle<SceneObject>> made_;     // every widget the panel added
    std::vector<Handle<SceneObject>> putAway_;  // windows hidden for the replay
};

// The verdict's words as the panel `town.verdicts.<key>` shows them in the language
// chosen, without the panel's own amount; the sheet's name when the rule has no panel.
std::string verdictWords(Runtime& runtime, const JournalEntry& entry);
// One line of the panel: "3  0:42  You gave way  +100".
std::string sheetLine(int number, const JournalEntry& entry, const std::string& words);

}  // namespace kerbside
