#pragma once

#include <filesystem>

namespace kerbside {

// Where the player's saved state lives: $XDG_DATA_HOME/kerbside when that is an absolute
// path, else $HOME/.local/share/kerbside (the home directory from the user database when
// HOME is unset), else "kerbside-data" in the working directory. In the browser:
// "/kerbside", which the page keeps in IndexedDB.
std::filesystem::path defaultDataDir();

}  // namespace kerbside
