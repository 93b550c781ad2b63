// A page that runs the saved state alone, for the browser tests of the store
// (store.test.mjs): it opens the store in the data folder as the game does, says its
// notice the way the game does, prints every key it found ("probe: Key=value") and then
// takes the sets its arguments ask for ("Key=int"), each a commit of its own. It stays
// alive, so that the page goes on saving after main returns.

#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace {

std::string shown(const kerbside::PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) return std::to_string(*f);
    return std::get<std::string>(value);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kerbside;
    static Log log;
    log.enableConsole(LogLevel::Warning);
    static std::unique_ptr<PreferenceStore> store = PreferenceStore::openFile(defaultDataDir(), log);
    if (!store->recoveryNotice().empty()) std::cerr << "kerbside: " << store->recoveryNotice() << '\n';
    for (const std::string& key : store->keysDifferingFrom(*PreferenceStore::inMemory()))
        std::cout << "probe: " << key << '=' << shown(*store->find(key)) << '\n';
    for (int i = 1; i < argc; ++i) {
        std::string set = argv[i];
        std::size_t equals = set.find('=');
        std::int32_t value = 0;
        if (equals == std::string::npos ||
            std::from_chars(set.data() + equals + 1, set.data() + set.size(), value).ec != std::errc()) {
            std::cerr << "probe: argument " << i << " '" << set << "' is not Key=int\n";
            continue;
        }
        store->setInt(set.substr(0, equals), value);
    }
    std::cout << "probe: ready" << std::endl;
    emscripten_exit_with_live_runtime();
}
