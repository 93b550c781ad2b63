#pragma once
// The files a drive leaves behind: the sheet as text or JSON, the sheet's SVG map and the
// drive recording. Each is written beside its place first and then moved there, so a file
// that cannot be finished never replaces a good one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kerbside {

class Runtime;

enum class SheetFile { Text, Json, Svg, Recording };

// "text", "json", "svg", "record": the words of the scenario step; nothing for another.
std::optional<SheetFile> sheetFileNamed(std::string_view word);
const char* sheetFileWord(SheetFile kind);

// Why a file cannot be written at `file` (its folder is missing or not a folder, or it is a
// folder itself), or empty when it can: checked before a run, so a bad place is refused
// before anything is driven.
std::string outputPathProblem(const std::filesystem::path& file);

// Writes the runtime's last drive as `kind`; false with `error` naming the file and why.
bool writeSheetFile(Runtime& runtime, SheetFile kind, const std::filesystem::path& file, std::string& error);

}  // namespace kerbside
