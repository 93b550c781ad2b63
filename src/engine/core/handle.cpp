/*
 * Gives each target a slot, reusing the last freed one first and growing the table only when none
 * is free.
 */
#include "engine/core/handle.h"

namespace kerbside {

HandleId HandleTable::add(void* target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].target = target;
    return {index, slots_[index].generation};
}

void HandleTable::remove(HandleId id) {
    // A stale or empty id stops here, so a second removal cannot list the slot as free twice.
    if (get(id) == nullptr) return;
    Slot& slot = slots_[id.index];
    slot.target = nullptr;
    // Skip 0 on wrap-around: it marks an empty handle.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    free_.push_back(id.index);
}

}  // namespace kerbside
