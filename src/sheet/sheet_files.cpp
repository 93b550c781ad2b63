/*
 * Writes one product of a drive to disk. writeSheetFile checks the path, builds the content for
 * the requested kind, writes it to a temporary neighbour and renames that onto the target.
 * Failures come back as false with a message. The two word functions are each other's inverse, so
 * a new kind needs a case in both and in the writer.
 */
#include "sheet/sheet_files.h"

#include <fstream>
#include <system_error>

#include "engine/core/runtime.h"
#include "sheet/drive_recorder.h"
#include "sheet/sheet_json.h"
#include "sheet/sheet_svg.h"

namespace kerbside {

namespace {

bool writeText(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    // close flushes what is still buffered, so a full disk shows in the stream's state before
    // success is reported.
    if (out) out.close();
    if (!out) error = "cannot write " + file.string();
    return static_cast<bool>(out);
}

}  // namespace

std::optional<SheetFile> sheetFileNamed(std::string_view word) {
    if (word == "text") return SheetFile::Text;
    if (word == "json") return SheetFile::Json;
    if (word == "svg") return SheetFile::Svg;
    if (word == "record") return SheetFile::Recording;
    return std::nullopt;
}

const char* sheetFileWord(SheetFile kind) {
    switch (kind) {
        case SheetFile::Text:
            return "text";
        case SheetFile::Json:
            return "json";
        case SheetFile::Svg:
            return "svg";
        case SheetFile::Recording:
            return "record";
    }
    return "";
}

std::string outputPathProblem(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.empty()) return "no file name was given";
    // The error_code overloads report trouble without throwing; a query that fails counts as
    // false, and the later checks go on.
    if (std::filesystem::is_directory(file, ec)) return file.string() + " is a folder, not a file";
    // A bare name such as sheet.txt has no parent, so the current folder is checked instead.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (!std::filesystem::exists(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (!std::filesystem::is_directory(folder, ec)) return folder.string() + " is not a folder";
    return {};
}

bool writeSheetFile(Runtime& runtime, SheetFile kind, const std::filesystem::path& file, std::string& error) {
    if (std::string problem = outputPathProblem(file); !problem.empty()) {
        error = "cannot write " + file.string() + ": " + problem;
        return false;
    }
    std::filesystem::path part = file;
    // += appends to the whole name, giving out.json.part for out.json. Staying in the same folder
    // lets the rename replace the target without copying across file systems.
    part += ".part";
    bool written = false;
    switch (kind) {
        case SheetFile::Text:
            written = writeText(part, examinerSheetText(runtime), error);
            break;
        case SheetFile::Json:
            written = writeText(part, sheetToJson(makeDriveSheet(runtime)).dump(2) + "\n", error);
            break;
        case SheetFile::Svg: {
            const DriveSheet sheet = makeDriveSheet(runtime);
            written = writeText(part, sheetSvg(sheet, collectTownMap(runtime, sheet.lesson)), error);
            break;
        }
        case SheetFile::Recording: {
            const DriveRecorder& recorder = runtime.service<DriveRecorder>();
            if (!recorder.started()) {
                error =
                    "cannot write " + file.string() + ": nothing was recorded (the recorder was not started)";
                // Leaves before a part file is made, so there is nothing to remove.
                return false;
            }
            written = writeRecording(recorder.recording(), part, error);
            break;
        }
    }
    std::error_code ec;
    if (written) std::filesystem::rename(part, file, ec);
    if (written && ec) error = "cannot move " + part.string() + " to " + file.string() + ": " + ec.message();
    if (!written || ec) {
        // The message is already built, so ec can be reused here; removing a part file that was
        // never created is no error.
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace kerbside
