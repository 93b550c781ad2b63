/*
 * Latches a fault on its first report, so repeats return before building the message until clear
 * resets the latch.
 */
#include "world/fault_report.h"

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace kerbside {

void FaultReport::report(const Component& where, const std::string& what) {
    if (reported_) return;
    reported_ = true;
    where.runtime().log().error(where.typeName() + " on " + where.gameObject().path() + ": " + what +
                                "; the step is skipped");
}

}  // namespace kerbside
