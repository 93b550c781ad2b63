/*
 * Reads, replaces and appends to small files, with file-system failures handed back as text naming
 * the file. The JSON functions sit on top of the plain read and replace. A missing file is not an
 * error, while one that reads but does not parse is moved aside so that a fresh one can start.
 */
#include "engine/platform/service_files.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/store/damaged_file.h"

namespace kerbside {

namespace {

std::string makeFolder(const std::filesystem::path& file) {
    // A bare file name has no folder to create. A folder that already exists is no error either,
    // so this can run before each write.
    if (!file.has_parent_path()) return {};
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return ec ? "cannot create the folder of " + file.string() + ": " + ec.message() : std::string();
}

}  // namespace

FileRead readServiceFile(const std::filesystem::path& file) {
    FileRead result;
    std::error_code ec;
    // A file that is simply missing leaves ec clear, so ec marks a failed lookup. A result with
    // neither text nor error means there is no file.
    if (!std::filesystem::exists(file, ec)) {
        if (ec) result.error = "cannot look for " + file.string() + ": " + ec.message();
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + file.string() + " for reading";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Inserting an empty file sets the fail bit on text, not on in, so an empty file yields an
    // empty string instead of an error.
    if (in.bad()) {
        result.error = "cannot read " + file.string();
        return result;
    }
    result.text = text.str();
    return result;
}

std::string replaceServiceFile(const std::filesystem::path& file, const std::string& text) {
    if (std::string error = makeFolder(file); !error.empty()) return error;
    std::filesystem::path temporary = file;
    // This appends to the name itself: "scores.json" gives "scores.json.tmp" in the same folder,
    // which keeps the rename within one directory.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot open " + temporary.string() + " for writing";
        out << text;
        // Buffered bytes may fail only when they are flushed, so the stream is tested after this.
        // The block then closes it before the rename, which Windows can refuse for an open file.
        out.flush();
        if (!out) return "cannot write " + temporary.string();
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return "cannot replace " + file.string() + ": " + ec.message();
    }
    return {};
}

std::string appendToServiceFile(const std::filesystem::path& file, const std::string& text) {
    if (std::string error = makeFolder(file); !error.empty()) return error;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) return "cannot open " + file.string() + " for writing";
    out << text;
    out.flush();
    return out ? std::string() : "cannot write " + file.string();
}

std::string setAsideUnusable(const std::filesystem::path& file, const std::string& why, bool& moved) {
    const SetAside aside = setAsideDamagedFile(file);
    moved = aside.error.empty();
    if (!moved) return file.string() + " is damaged (" + why + ") and " + aside.error;
    return file.string() + " is damaged (" + why + "); it was moved to " + aside.movedTo.string();
}

JsonFileRead readJsonFile(const std::filesystem::path& file) {
    JsonFileRead result;
    FileRead read = readServiceFile(file);
    if (!read.text) {
        result.error = std::move(read.error);
        return result;
    }
    // The false argument turns parse exceptions off, so bad text comes back as a discarded value.
    nlohmann::json document = nlohmann::json::parse(*read.text, nullptr, false);
    if (document.is_discarded()) {
        result.error = setAsideUnusable(file, "not JSON", result.movedAside);
        return result;
    }
    result.document = std::move(document);
    return result;
}

std::string writeJsonFile(const std::filesystem::path& file, const nlohmann::json& document) {
    return replaceServiceFile(file, dumpLenient(document, 1));
}

}  // namespace kerbside
