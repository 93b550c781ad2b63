/*
 * Converts a DriveSheet to JSON and back. Writing rounds times, places and speeds, so a sheet read
 * back can differ from the original in the last digits. Reading is strict: the helpers check
 * presence, type and range and throw with the place of the trouble, and sheetFromJson turns the
 * exception into its error text. Key names, the order inside a track row and the members a verdict
 * adds are shared by both directions and must change together.
 */
#include "sheet/sheet_json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace kerbside {

namespace {

using nlohmann::json;

// Snaps to the nearest multiple of unit: 12.3456 with 0.01 becomes 1235 steps, about 12.35. JSON
// has no infinity or NaN, and the library would write null, which the reader refuses as a number,
// so those become 0.
double rounded(double value, double unit) {
    return std::isfinite(value) ? std::round(value / unit) * unit : 0.0;
}
double ms(double seconds) {
    return rounded(seconds, 0.001);
}
double cm(double metres) {
    return rounded(metres, 0.01);
}

const char* kindName(JournalEntry::Kind kind) {
    return kind == JournalEntry::Kind::Verdict ? "verdict" : "instruction";
}

// Writes either "value" or "text", not both: entryFromJson takes the presence of "value" as the
// sign of a measured item. An empty unit is left out and reads back as the default.
json evidenceToJson(const Evidence& e) {
    json out = {{"name", e.name}};
    if (e.value) {
        out["value"] = rounded(*e.value, 0.001);
        if (!e.unit.empty()) out["unit"] = e.unit;
    } else {
        out["text"] = e.text;
    }
    return out;
}

json entryToJson(const JournalEntry& e) {
    // Starts as an explicit array, because a default json is null and an entry without evidence
    // would then fail the reader's list check.
    json evidence = json::array();
    for (const Evidence& item : e.evidence) evidence.push_back(evidenceToJson(item));
    // The library turns a braced list of pairs that each start with a string into an object, and
    // other lists, such as the position's three numbers, into an array.
    json out = {{"kind", kindName(e.kind)},
                {"time", ms(e.time)},
                {"position", {cm(e.position.x), cm(e.position.y), cm(e.position.z)}},
                {"rule", e.rule},
                {"name", e.name},
                {"zone", e.zone},
                {"evidence", evidence}};
    // An instruction carries no cash, buzzer or counter members; the reader asks for them under
    // the same condition.
    if (e.kind == JournalEntry::Kind::Verdict) {
        out["cash_before"] = e.cashBefore;
        out["cash_after"] = e.cashAfter;
        out["buzzer"] = e.buzzer;
        out["counts"] = e.counts;
    }
    return out;
}

// Reads `json[key]` as T, or throws naming the key and where it is.
template <class T>
T field(const json& object, const char* key, const std::string& where) {
    // find returns end for a value that is not an object, so a group of the wrong type is also
    // reported as a missing key.
    const auto it = object.find(key);
    if (it == object.end()) throw std::runtime_error(where + ": \"" + key + "\" is missing");
    // C++ counts bool as an integral type; it is excluded here so that true and false go to the
    // get below.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // A whole number the type holds: nothing is cut or wrapped on the way in.
        const bool fits = it->is_number_integer() &&
                          (it->is_number_unsigned()
                               ? it->template get<std::uint64_t>() <= std::numeric_limits<T>::max()
                               : it->template get<std::int64_t>() >= std::numeric_limits<T>::min() &&
                                     it->template get<std::int64_t>() <= std::numeric_limits<T>::max());
        // For a 32-bit field 2147483647 passes and 2147483648 does not. 12.0 is refused as well,
        // since the library stores it as a floating-point number.
        if (!fits) throw std::runtime_error(where + ": \"" + key + "\" is not a whole number of 32 bits");
        return it->template get<T>();
    }
    // Whole numbers pass too, so a time written as 5 is read as 5.0.
    if constexpr (std::is_floating_point_v<T>) {
        if (!it->is_number()) throw std::runtime_error(where + ": \"" + key + "\" is not a number");
    }
    // The library's own type error does not say where in the sheet it arose, so it is replaced by
    // one with the key and its place.
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        throw std::runtime_error(where + ": \"" + key + "\" is not " +
                                 (std::is_same_v<T, std::string> ? "a text"
                                  : std::is_same_v<T, bool>      ? "true or false"
                                                                 : "a number"));
    }
}

// Returns a reference into object, without a copy, so the result must not outlive it.
const json& array(const json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        throw std::runtime_error(where + ": \"" + key + "\" is not a list");
    return *it;
}

// A coordinate or a speed: a number well inside what a float holds.
float coordinate(const json& value, const std::string& where) {
    constexpr double kFar = 1e7;
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused as
    // well. The bound of 1e7 metres also keeps the cast to float in range.
    if (!value.is_number() || !(std::abs(value.get<double>()) < kFar))
        throw std::runtime_error(where + " holds something that is not a number within 10 000 km");
    return static_cast<float>(value.get<double>());
}

Vec3 vec3(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3)
        throw std::runtime_error(where + " is not a list of three numbers");
    return {coordinate(value[0], where), coordinate(value[1], where), coordinate(value[2], where)};
}

// where is the prefix for messages, such as entries[3]; evidence extends it to
// entries[3].evidence[0], so an error points at the exact item.
JournalEntry entryFromJson(const json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + " is not an object");
    JournalEntry e;
    const std::string kind = field<std::string>(j, "kind", where);
    // With other words refused here, the choice below can treat whatever is not a verdict as an
    // instruction.
    if (kind != "verdict" && kind != "instruction")
        throw std::runtime_error(where + ": \"kind\" is \"" + kind +
                                 "\", not \"verdict\" or \"instruction\"");
    e.kind = kind == "verdict" ? JournalEntry::Kind::Verdict : JournalEntry::Kind::Instruction;
    e.time = field<double>(j, "time", where);
    e.position = vec3(array(j, "position", where), where + ".position");
    e.rule = field<std::int32_t>(j, "rule", where);
    e.name = field<std::string>(j, "name", where);
    e.zone = field<std::string>(j, "zone", where);
    const json& evidence = array(j, "evidence", where);
    for (std::size_t i = 0; i < evidence.size(); ++i) {
        const std::string at = where + ".evidence[" + std::to_string(i) + "]";
        const json& item = evidence[i];
        if (!item.is_object()) throw std::runtime_error(at + " is not an object");
        Evidence ev;
        ev.name = field<std::string>(item, "name", at);
        // When "value" is present, a "text" beside it is not read; without it, "text" is required.
        if (item.contains("value")) {
            ev.value = field<double>(item, "value", at);
            if (item.contains("unit")) ev.unit = field<std::string>(item, "unit", at);
        } else {
            ev.text = field<std::string>(item, "text", at);
        }
        e.evidence.push_back(std::move(ev));
    }
    // For an instruction these fields keep their defaults, even if the JSON holds the keys.
    if (e.kind == JournalEntry::Kind::Verdict) {
        e.cashBefore = field<std::int32_t>(j, "cash_before", where);
        e.cashAfter = field<std::int32_t>(j, "cash_after", where);
        e.buzzer = field<bool>(j, "buzzer", where);
        e.counts = field<std::string>(j, "counts", where);
    }
    return e;
}

}  // namespace

json sheetToJson(const DriveSheet& sheet) {
    // Made as arrays so that a drive without entries or track points writes [] and not null, which
    // the reader would refuse.
    json entries = json::array();
    for (const JournalEntry& e : sheet.entries) entries.push_back(entryToJson(e));
    json track = json::array();
    for (const TrackPoint& p : sheet.track)
        track.push_back(
            {ms(p.time), cm(p.position.x), cm(p.position.y), cm(p.position.z), rounded(p.kmh, 0.1)});
    // The format and version go in so that sheetFromJson can turn down foreign or differently
    // versioned data before it reads the rest.
    return {{"format", kSheetFormat},
            {"version", DriveSheet::kVersion},
            {"lesson", sheet.lesson},
            {"scene", sheet.scene},
            {"outcome", sheet.outcome},
            {"time", ms(sheet.time)},
            {"entries", entries},
            {"mistakes",
             {{"counted", sheet.countsMistakes}, {"left", sheet.mistakesLeft}, {"of", sheet.mistakesOf}}},
            {"damage", {{"left", sheet.damageLeft}, {"of", sheet.damageOf}}},
            {"cash_score", sheet.cashScore},
            {"payout", {{"cash", sheet.payoutCash}, {"gold", sheet.payoutGold}}},
            {"saved_totals", {{"cash", sheet.savedTotalCash}, {"gold", sheet.savedTotalGold}}},
            {"track", track}};
}

// On failure the half-filled local sheet is dropped and error holds the first problem found; on
// success error is left untouched.
std::optional<DriveSheet> sheetFromJson(const json& j, std::string& error) {
    try {
        if (!j.is_object()) throw std::runtime_error("the sheet is not a JSON object");
        if (field<std::string>(j, "format", "the sheet") != kSheetFormat)
            throw std::runtime_error(std::string("the sheet: \"format\" is not \"") + kSheetFormat + "\"");
        const int version = field<int>(j, "version", "the sheet");
        // The match is exact, so older versions are refused as well as newer ones. A change to the
        // layout needs a new kVersion, and sheets already written then stop loading.
        if (version != DriveSheet::kVersion)
            throw std::runtime_error("the sheet is version " + std::to_string(version) +
                                     "; this game reads version " + std::to_string(DriveSheet::kVersion));
        DriveSheet sheet;
        sheet.lesson = field<std::int32_t>(j, "lesson", "the sheet");
        sheet.scene = field<int>(j, "scene", "the sheet");
        sheet.outcome = field<std::string>(j, "outcome", "the sheet");
        sheet.time = field<double>(j, "time", "the sheet");
        const json& entries = array(j, "entries", "the sheet");
        for (std::size_t i = 0; i < entries.size(); ++i)
            sheet.entries.push_back(entryFromJson(entries[i], "entries[" + std::to_string(i) + "]"));
        // The empty object stands in for an absent group, so the next line reports "counted" as
        // missing under mistakes. The damage, payout and saved totals groups work the same way.
        const json mistakes = j.value("mistakes", json::object());
        sheet.countsMistakes = field<bool>(mistakes, "counted", "mistakes");
        sheet.mistakesLeft = field<std::int32_t>(mistakes, "left", "mistakes");
        sheet.mistakesOf = field<std::int32_t>(mistakes, "of", "mistakes");
        const json damage = j.value("damage", json::object());
        sheet.damageLeft = field<std::int32_t>(damage, "left", "damage");
        sheet.damageOf = field<std::int32_t>(damage, "of", "damage");
        sheet.cashScore = field<std::int32_t>(j, "cash_score", "the sheet");
        const json payout = j.value("payout", json::object());
        sheet.payoutCash = field<std::int32_t>(payout, "cash", "payout");
        sheet.payoutGold = field<std::int32_t>(payout, "gold", "payout");
        const json totals = j.value("saved_totals", json::object());
        sheet.savedTotalCash = field<std::int32_t>(totals, "cash", "saved_totals");
        sheet.savedTotalGold = field<std::int32_t>(totals, "gold", "saved_totals");
        const json& track = array(j, "track", "the sheet");
        for (std::size_t i = 0; i < track.size(); ++i) {
            const json& p = track[i];
            const std::string at = "track[" + std::to_string(i) + "]";
            // A row has no keys, so its meaning rests on position alone: time, x, y, z, speed, in
            // the order sheetToJson writes them.
            if (!p.is_array() || p.size() != 5)
                throw std::runtime_error(at + " is not [time, x, y, z, km/h]");
            // The time stays a double and skips coordinate, whose distance limit and narrowing to
            // float are not meant for a clock.
            if (!p[0].is_number()) throw std::runtime_error(at + ": the time is not a number");
            sheet.track.push_back({p[0].get<double>(),
                                   {coordinate(p[1], at), coordinate(p[2], at), coordinate(p[3], at)},
                                   coordinate(p[4], at)});
        }
        return sheet;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

}  // namespace kerbside
