#pragma once
// How one lesson driven by the instructor went, and the one line that tells it: the
// lesson, completed or not, the game time it took, the payout, the fines seen and, when
// it was not completed, where and why.

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "instructor/instructor_driver.h"

namespace kerbside {

struct LessonSummary {
    int lesson = 0;
    LessonOutcome outcome = LessonOutcome::Driving;
    std::string reason;
    Vec3 place{0, 0, 0};
    double seconds = 0;
    int payoutCash = 0;
    int payoutGold = 0;
    std::vector<SeenFine> fines;

    bool completed() const { return outcome == LessonOutcome::Completed; }
};

// "lesson 7: completed in 84.2 s, payout 10000 cash and 10 gold, no fines; parked at (36.02, 123.48)"
// "lesson 8: not completed after 61.0 s at (3, 140): stuck at ... (1 fine: -20 at UTurnMissed (12.5 s))"
void printLessonSummary(std::ostream& out, const LessonSummary& summary);

}  // namespace kerbside
