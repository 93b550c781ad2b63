#pragma once
// The advertising configuration keys: seven strings the ad network adapters read when
// they are made (their names, defaults and meanings are declared with every other key in
// state/saved_keys.h, and used from there as keys::INIT_ADMOB and so on). Nothing in the
// game writes them; the advertising configuration may, through its "networkKeys" object,
// which names them exactly as they are saved. This header is that list, so that the
// configuration can write only these keys and never any other saved value.

#include <array>
#include <string_view>

#include "state/saved_keys.h"

namespace kerbside::keys {

inline constexpr std::array<const StringKey*, 7> kAdvertKeys{
    &INIT_ADMOB, &IS_SMART_BANNER, &ClientSide, &TrackNetwork, &CBLocation, &CBAutucache, &TEST_SUITE,
};

// The advertising key saved under `name`, or null when `name` is not one of them.
inline const StringKey* advertKey(std::string_view name) {
    for (const StringKey* key : kAdvertKeys)
        if (key->name == name) return key;
    return nullptr;
}

}  // namespace kerbside::keys
