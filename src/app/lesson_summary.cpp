/*
 * Puts a lesson's summary into one line: time, payout, fines and parking place when completed,
 * otherwise the time, place, reason and fines.
 */
#include "app/lesson_summary.h"

#include <cstdio>
#include <ostream>

#include "instructor/ground.h"

namespace kerbside {

namespace {

// Rounds to one decimal, so 84.24 gives "84.2".
std::string fixed1(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Keeps the stored order and the sign of each amount, as in "2 fines: -20 at A (3.0 s) -20 at B
// (7.5 s)".
std::string finesText(const std::vector<SeenFine>& fines) {
    if (fines.empty()) return "no fines";
    std::string text = std::to_string(fines.size()) + (fines.size() == 1 ? " fine:" : " fines:");
    for (const SeenFine& fine : fines)
        text += " " + std::to_string(fine.cash) + " at " + fine.zone + " (" + fixed1(fine.time) + " s)";
    return text;
}

}  // namespace

void printLessonSummary(std::ostream& out, const LessonSummary& s) {
    out << "lesson " << s.lesson << ": ";
    if (s.completed()) {
        // To the centimetre: where the car stands tells two drives apart.
        char place[64];
        std::snprintf(place, sizeof place, "(%.2f, %.2f)", static_cast<double>(s.place.x),
                      static_cast<double>(s.place.z));
        out << "completed in " << fixed1(s.seconds) << " s, payout " << s.payoutCash << " cash and "
            << s.payoutGold << " gold, " << finesText(s.fines) << "; parked at " << place << '\n';
        return;
    }
    // Every outcome other than Failed reads "not completed" here, giving up included.
    out << (s.outcome == LessonOutcome::Failed ? "failed" : "not completed") << " after " << fixed1(s.seconds)
        << " s at " << placeText(s.place) << ": " << s.reason << " (" << finesText(s.fines) << ")\n";
}

}  // namespace kerbside
