/*
 * Supplies the journal's search and registers the names by which a Recorder's fields and
 * operations are reached.
 */
#include "support/headless.h"

namespace kerbside::testing {

// Returns copies, so later journal entries do not disturb the result. An empty fragment matches
// every line.
std::vector<std::string> Journal::with(std::string_view fragment) const {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.find(fragment) != std::string::npos) out.push_back(line);
    return out;
}

void Recorder::reflect(TypeBuilder<Recorder>& t) {
    t.field("count", &Recorder::count);
    t.field("label", &Recorder::label);
    t.field("target", &Recorder::target);
    t.field("peer", &Recorder::peer);
    t.field("numbers", &Recorder::numbers);
    t.op("Ping", &Recorder::Ping);
    t.op("Add", &Recorder::Add);
    t.op("Rename", &Recorder::Rename);
    t.op("HideTarget", &Recorder::HideTarget);
}

}  // namespace kerbside::testing
