// `report text|json|svg|record FILE`: the examiner's sheet of the drive so far, its map,
// or the recorder's last minutes, written where the step says.

#include <string>

#include "app/scenario_steps.h"
#include "sheet/sheet_files.h"

namespace kerbside {

StepOutcome runStep(StepContext& ctx, const step::WriteReport& s) {
    std::string error;
    if (!writeSheetFile(ctx.runtime, s.kind, s.file, error)) return StepOutcome::failed(error);
    return StepOutcome::done(std::string(sheetFileWord(s.kind)) + " written to " + s.file);
}

}  // namespace kerbside
