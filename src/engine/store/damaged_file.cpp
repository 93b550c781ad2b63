/*
 * Renames a database and its companion files to a name that none of them occupies yet. freeName
 * picks the target from the local time and a counter, checking the companion names too, and
 * setAsideDamagedFile then moves the database first and the companions after it. The first failure
 * stops the work and is returned as text in the result.
 */
#include "engine/store/damaged_file.h"

#include <array>
#include <ctime>
#include <system_error>

namespace kerbside {

namespace {

// A stale log or journal left next to a fresh database would be replayed into it.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};
constexpr int kMaxCounter = 1000;

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return text.data();
}

bool taken(const std::filesystem::path& path) {
    // With an error code given, a failed query yields a type other than not_found, so a name that
    // cannot be examined counts as taken.
    std::error_code ec;
    // A broken symbolic link still occupies the name.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    // Appends to the file name itself: save.db becomes save.db-wal, where /= would give
    // save.db/-wal.
    result += suffix;
    return result;
}

std::filesystem::path freeName(const std::filesystem::path& file) {
    std::filesystem::path stem = withSuffix(file, ".damaged-");
    stem += timestamp();
    for (int counter = 1; counter <= kMaxCounter; ++counter) {
        std::filesystem::path candidate = stem;
        if (counter > 1) {
            candidate += "-";
            candidate += std::to_string(counter);
        }
        bool free = !taken(candidate);
        // A rename can replace an existing file, so the candidate must be free for the companions
        // as well, or an earlier set-aside journal could be overwritten.
        for (const char* companion : kCompanions) free = free && !taken(withSuffix(candidate, companion));
        if (free) return candidate;
    }
    return {};
}

}  // namespace

SetAside setAsideDamagedFile(const std::filesystem::path& file) {
    SetAside result;
    result.movedTo = freeName(file);
    if (result.movedTo.empty()) {
        result.error = "no free name of the form " + file.string() + ".damaged-* (" +
                       std::to_string(kMaxCounter) + " taken)";
        return result;
    }
    std::error_code ec;
    std::filesystem::rename(file, result.movedTo, ec);
    if (ec) {
        result.error =
            "could not move " + file.string() + " to " + result.movedTo.string() + ": " + ec.message();
        return result;
    }
    for (const char* companion : kCompanions) {
        std::filesystem::path from = withSuffix(file, companion);
        // Companions need not exist; an absent one is skipped and is no error.
        if (!taken(from)) continue;
        std::filesystem::rename(from, withSuffix(result.movedTo, companion), ec);
        if (ec) {
            result.error = "could not move " + from.string() + " to " +
                           withSuffix(result.movedTo, companion).string() + ": " + ec.message();
            // The database itself has already moved by now, so movedTo still names its new place
            // beside the error.
            return result;
        }
    }
    return result;
}

}  // namespace kerbside
