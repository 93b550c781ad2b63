#include "app/headless_run.h"

#include <ostream>

#include "app/fresh_store.h"
#include "app/game_types.h"
#include "app/program_paths.h"
#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform_service.h"
#include "state/saved_keys.h"

namespace kerbside {

namespace {

// The saved state and what the command line pretends, before the script's first step.
void prepare(Runtime& runtime, const AppOptions& options, std::ostream& err) {
    runtime.replaceStore(PreferenceStore::openFile(options.dataDir, runtime.log()));
    if (!runtime.prefs().recoveryNotice().empty())
        err << "kerbside: " << runtime.prefs().recoveryNotice() << '\n';
    Platform& platform = runtime.service<Platform>();
    if (options.memoryMB) platform.pretendMemoryMB(*options.memoryMB);
    if (options.platform) platform.pretendPlatform(*options.platform);
    if (options.language)
        keys::set(runtime.prefs(), keys::WLanguage, static_cast<std::int32_t>(*options.language));
}

}  // namespace

int runHeadless(const AppOptions& options, const char* argv0, std::ostream& out, std::ostream& err) {
    const bool demo = !options.scenario;
    const std::filesystem::path script = demo ? demoScenarioPath(argv0) : *options.scenario;
    if (demo)
        out << "kerbside: there is no window in this build yet; running the demonstration scenario "
            << script.string() << " headless.\n";
    else if (!options.headless)
        out << "kerbside: there is no window in this build yet; running headless.\n";

    // Everything that can be refused is checked before anything, the saved state
    // included, is touched.
    Runtime runtime;
    registerGameTypes(runtime.types());
    const ScenarioParse parsed = parseScenarioFile(script, &runtime.types());
    if (!parsed.scenario) {
        for (const std::string& error : parsed.errors) err << error << '\n';
        err << "kerbside: " << script.string() << " was refused; nothing was run\n";
        return kUsageError;
    }
    std::string error;
    std::optional<BuildList> scenes = BuildList::load(options.sceneDir, error);
    if (!scenes) {
        err << "kerbside: --scenes: " << error << '\n';
        return kUsageError;
    }
    if (options.fresh) {
        if (error = removeStoreFiles(options.dataDir); !error.empty()) {
            err << "kerbside: --fresh: " << error << '\n';
            return kUsageError;
        }
    }
    runtime.scenes().setBuildList(std::move(*scenes));
    prepare(runtime, options, err);

    const RunSummary summary = ScenarioRunner(runtime, out, {options.frameSeconds}).run(*parsed.scenario);
    // The game ends as it would in a window: components hear that it quits.
    runtime.requestQuit();
    return summary.allPassed() ? 0 : 1;
}

}  // namespace kerbside
