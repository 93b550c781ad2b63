#pragma once
// The examiner's sheet as JSON: a stable format with a version, described in
// docs/examiner-sheet.md. Times are kept to the millisecond, places to the centimetre,
// so the same drive writes the same bytes and a sheet read back writes them again.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sheet/sheet.h"

namespace kerbside {

inline constexpr const char* kSheetFormat = "kerbside-examiner-sheet";

nlohmann::json sheetToJson(const DriveSheet& sheet);
// The sheet a JSON document holds, or nothing with `error` naming the first field that is
// missing or of the wrong kind (and where), or a version this game cannot read.
std::optional<DriveSheet> sheetFromJson(const nlohmann::json& json, std::string& error);

}  // namespace kerbside
