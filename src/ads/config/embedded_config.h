#pragma once
// The configuration built into the game, in force when no configuration has ever been
// fetched (a first run without a connection). It names no network: a build must not show
// adverts from identifiers nobody configured, so until a real configuration arrives every
// request answers at once with failure. Its other settings are the ones a fetched
// configuration leaves out.

#include <string_view>

namespace kerbside {

std::string_view embeddedConfigText();

}  // namespace kerbside
