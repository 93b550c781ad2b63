/*
 * Copies the controller's cash and speed into two text widgets late in each frame. Missing
 * references are reported once at the start and then skipped, so either number can work without
 * the other.
 */
#include "level/drive_readout.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "level/my_game_manager.h"

namespace kerbside {

void DriveReadout::reflect(TypeBuilder<DriveReadout>& t) {
    t.field("manager", &DriveReadout::manager);
    t.field("cashText", &DriveReadout::cashText);
    t.field("speedText", &DriveReadout::speedText);
}

std::int32_t DriveReadout::shownSpeed(float kmh) {
    if (!std::isfinite(kmh)) return 0;
    // Capping before rounding keeps the conversion in range: -42.6 reads 43 and 1500 reads 999.
    return static_cast<std::int32_t>(std::lround(std::fmin(std::fabs(kmh), 999.0f)));
}

void DriveReadout::start() {
    // A scene that leaves a field out is told once, not every frame.
    if (!manager || !cashText || !speedText)
        runtime().log().error("DriveReadout (" + gameObject().path() +
                              "): manager, cashText and speedText must all be set; the missing ones stay as "
                              "the scene shows them");
}

void DriveReadout::lateUpdate() {
    const MyGameManager* m = manager.get();
    if (!m) return;
    // An empty `shown` equals no number, so the first frame writes even a 0. It is updated only
    // once a widget has taken the text, so a missing widget is tried again next frame.
    auto show = [](const Handle<Text>& widget, std::optional<std::int32_t>& shown, std::int32_t value) {
        if (shown == value) return;
        if (Text* text = widget.get()) {
            text->text = std::to_string(value);
            shown = value;
        }
    };
    show(cashText, cashShown_, m->CurrentCash);
    show(speedText, speedShown_, shownSpeed(m->CurrentSpeed));
}

}  // namespace kerbside
