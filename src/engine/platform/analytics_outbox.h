#pragma once
// The analytics client's two forms on the wire and on disk.
//
// Outbox file: JSON lines, a header, then one event a line. Logging an event appends its
// line; the file is rewritten only when events leave it (sent, or dropped when full).
//   {"format": "kerbside-analytics-outbox/1", "install": "9f0c...", "next": 42}
//   {"id": "9f0c...-41", "name": "Ads", "time": 1766460000000,
//    "parameters": [["action", "show"], ["message", "win"]]}
// Upload (POST, application/json), parameters as an object in the order given (a
// repeated name keeps its first value):
//   {"install": "9f0c...", "events": [{"id": "9f0c...-41", "name": "Ads",
//    "time": 1766460000000, "parameters": {"action": "show", "message": "win"}}]}

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/platform/analytics_client.h"

namespace kerbside {

struct Outbox {
    std::string install;     // this installation's id, the first part of every event id
    std::uint64_t next = 1;  // the sequence number of the next event
    std::deque<AnalyticsEvent> events;
};

// The whole file: the header and every event.
std::string outboxText(const Outbox& outbox);
// One event's line, ending in a newline.
std::string outboxLine(const AnalyticsEvent& event);
// False when the header cannot be used (`problems` says why; nothing is read). Otherwise
// true, with one entry in `problems` ("line 7: ...") for each event line left out.
bool readOutbox(const std::string& text, Outbox& out, std::vector<std::string>& problems);

std::string uploadBody(const std::string& install, const std::vector<AnalyticsEvent>& batch);

}  // namespace kerbside
