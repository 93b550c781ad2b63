/*
 * Turns the analytics outbox into text and back, one JSON line for the header and one for each
 * event, and builds the separate JSON body for uploads. readOutbox settles the header before it
 * looks at events, then passes the remaining lines through readEvent and leaves out those that
 * fail. The functions keep no state between calls and do no file or network work themselves;
 * results and problems go back to the caller.
 */
#include "engine/platform/analytics_outbox.h"

#include <charconv>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/service_files.h"

namespace kerbside {

namespace {

// Written by outboxText and compared whole by readOutbox, so changing this text makes existing
// files fail at the header.
constexpr const char* kFormat = "kerbside-analytics-outbox/1";

bool readEvent(const nlohmann::json& doc, AnalyticsEvent& event, std::string& problem) {
    if (!doc.is_object()) return (problem = "is not an object"), false;
    if (!doc.contains("id") || !doc["id"].is_string()) return (problem = "has no text \"id\""), false;
    if (!doc.contains("name") || !doc["name"].is_string()) return (problem = "has no text \"name\""), false;
    // The parser stores positive numbers as unsigned; one above INT64_MAX, such as
    // 9223372036854775808, would turn negative in the signed unixMillis.
    if (!doc.contains("time") || !doc["time"].is_number_integer() ||
        (doc["time"].is_number_unsigned() && doc["time"].get<std::uint64_t>() > INT64_MAX))
        return (problem = "has no whole-number \"time\""), false;
    if (!doc.contains("parameters") || !doc["parameters"].is_array())
        return (problem = "has no \"parameters\" list"), false;
    event.id = doc["id"].get<std::string>();
    event.name = doc["name"].get<std::string>();
    event.unixMillis = doc["time"].get<std::int64_t>();
    for (const auto& pair : doc["parameters"]) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            return (problem = "has a parameter that is not a [name, value] pair of texts"), false;
        event.parameters.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    }
    return true;
}

// The sequence number of an id of this installation, or 0.
std::uint64_t sequenceOf(const std::string& id, const std::string& install) {
    // The length test leaves at least one character after the dash and keeps the dash's index
    // inside the id: with install "9f0c", the id "9f0c-41" gives 41 and "9f0c-" gives 0.
    if (id.size() <= install.size() + 1 || id.compare(0, install.size(), install) != 0 ||
        id[install.size()] != '-')
        return 0;
    std::uint64_t sequence = 0;
    const char* begin = id.data() + install.size() + 1;
    const char* end = id.data() + id.size();
    const auto [at, error] = std::from_chars(begin, end, sequence);
    // Trailing characters or an overflowing number count as no sequence: "9f0c-41x" gives 0.
    return error == std::errc() && at == end ? sequence : 0;
}

}  // namespace

std::string outboxLine(const AnalyticsEvent& event) {
    // Starting from an empty array writes an event without parameters as [], which readEvent
    // accepts; a null would be refused.
    nlohmann::json parameters = nlohmann::json::array();
    for (const auto& [name, value] : event.parameters)
        parameters.push_back(nlohmann::json::array({name, value}));
    const nlohmann::json line = {
        {"id", event.id}, {"name", event.name}, {"time", event.unixMillis}, {"parameters", parameters}};
    return dumpLenient(line) + "\n";
}

std::string outboxText(const Outbox& outbox) {
    const nlohmann::json header = {{"format", kFormat}, {"install", outbox.install}, {"next", outbox.next}};
    std::string text = dumpLenient(header) + "\n";
    for (const AnalyticsEvent& event : outbox.events) text += outboxLine(event);
    return text;
}

bool readOutbox(const std::string& text, Outbox& out, std::vector<std::string>& problems) {
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    const nlohmann::json header = nlohmann::json::parse(line, nullptr, false);
    if (header.is_discarded() || !header.is_object() || !header.contains("format") ||
        header["format"] != kFormat) {
        problems.push_back("line 1 is not the header {\"format\": \"" + std::string(kFormat) + "\", ...}");
        return false;
    }
    if (!header.contains("install") || !header["install"].is_string() ||
        header["install"].get<std::string>().empty()) {
        problems.push_back("line 1: \"install\" is not a text");
        return false;
    }
    if (!header.contains("next") || !header["next"].is_number_unsigned()) {
        problems.push_back("line 1: \"next\" is not a whole number of 0 or more");
        return false;
    }
    Outbox read;
    read.install = header["install"].get<std::string>();
    read.next = header["next"].get<std::uint64_t>();
    // Counting starts at 2, after the header, and includes blank lines, so reported numbers match
    // the file.
    for (int number = 2; std::getline(lines, line); ++number) {
        if (line.empty()) continue;
        const nlohmann::json doc = nlohmann::json::parse(line, nullptr, false);
        AnalyticsEvent event;
        std::string why = "is not JSON";
        if (doc.is_discarded() || !readEvent(doc, event, why)) {
            problems.push_back("line " + std::to_string(number) + " " + why);
            continue;
        }
        const std::uint64_t sequence = sequenceOf(event.id, read.install);
        // Appending events leaves the header's "next" behind, so it is raised past the ids found:
        // 42 in the header and an id ending in -45 give 46. Without this, new events would reuse
        // ids that the collector may drop as repeats. The upper bound keeps the addition from
        // wrapping to 0.
        if (sequence >= read.next && sequence < UINT64_MAX) read.next = sequence + 1;
        read.events.push_back(std::move(event));
    }
    // Replaces whatever `out` held; nothing is merged.
    out = std::move(read);
    return true;
}

std::string uploadBody(const std::string& install, const std::vector<AnalyticsEvent>& batch) {
    // ordered_json keeps the insertion order, where plain json would sort the parameters by name.
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const AnalyticsEvent& event : batch) {
        nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
        for (const auto& [name, value] : event.parameters) {
            if (!parameters.contains(name)) parameters[name] = value;
        }
        events.push_back(
            {{"id", event.id}, {"name", event.name}, {"time", event.unixMillis}, {"parameters", parameters}});
    }
    const nlohmann::ordered_json body = {{"install", install}, {"events", events}};
    return dumpLenient(body);
}

}  // namespace kerbside
