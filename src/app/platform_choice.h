#pragma once
// Reading a platform name given by --platform or a script's "device platform", with the
// same message for both when the name is unknown.

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/runtime_platform.h"

namespace kerbside {

// Nullopt with `error` naming the choices when `text` is no platform.
std::optional<RuntimePlatform> choosePlatform(std::string_view text, std::string& error);

}  // namespace kerbside
