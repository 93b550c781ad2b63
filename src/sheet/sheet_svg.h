#pragma once
// The examiner's sheet as an SVG map: the town's roads, junctions and the lesson's zones,
// the route driven as a line coloured by speed, a numbered marker at each verdict, and a
// legend of the colours and the verdicts. North (+z) is up. Opens in any browser.

#include <string>

#include "sheet/sheet.h"
#include "sheet/town_map.h"

namespace kerbside {

std::string sheetSvg(const DriveSheet& sheet, const TownMap& map);

// The colour ("#rrggbb") the map draws the route in at `kmh`: five bands from standing
// to 70 km/h and over. The sheet panel draws the route in the same colours.
const char* speedColour(float kmh);

}  // namespace kerbside
