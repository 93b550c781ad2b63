#include "engine/store/data_dir.h"

namespace kerbside {

// The page mounts this folder on IndexedDB before main runs (web_store.web.js).
std::filesystem::path defaultDataDir() {
    return "/kerbside";
}

}  // namespace kerbside
