#include "engine/ui/selectable.h"

#include "engine/core/runtime.h"
#include "engine/ui/event_system.h"

namespace kerbside {

void Selectable::select() {
    runtime().service<EventSystem>().setSelectedGameObject(&gameObject());
}

}  // namespace kerbside
