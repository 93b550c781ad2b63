#include "app/headless_run.h"

#include <ostream>

#include "ads/config/config_settings.h"
#include "app/fresh_store.h"
#include "app/game_types.h"
#include "app/program_paths.h"
#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/platform/analytics_client.h"
#include "engine/platform/game_services.h"
#include "engine/platform/platform_service.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preference_store.h"
#include "state/saved_keys.h"

namespace kerbside {

namespace {

// The saved state, the services' files and what the command line pretends, before the
// script's first step. False when a setting is refused (the reason is on `err`).
bool prepare(Runtime& runtime, const AppOptions& options, std::ostream& err) {
    replaceStore(runtime, PreferenceStore::openFile(options.dataDir, runtime.log()));
    if (!runtime.prefs().recoveryNotice().empty())
        err << "kerbside: " << runtime.prefs().recoveryNotice() << '\n';
    Platform& platform = runtime.service<Platform>();
    if (options.memoryMB) platform.pretendMemoryMB(*options.memoryMB);
    if (options.platform) platform.pretendPlatform(*options.platform);
    if (options.language)
        keys::set(runtime.prefs(), keys::WLanguage, static_cast<std::int32_t>(*options.language));

    setConfigCacheDir(runtime, options.dataDir);
    if (options.adsConfig && !setConfigAddress(runtime, *options.adsConfig)) {
        err << "kerbside: --ads-config " << *options.adsConfig << " was refused\n";
        return false;
    }
    AnalyticsClient& analytics = runtime.service<AnalyticsClient>();
    analytics.setOutboxFile(options.dataDir / AnalyticsClient::kOutboxFileName);
    if (options.analyticsUrl && !analytics.setEndpoint(*options.analyticsUrl)) {
        err << "kerbside: --analytics-url " << *options.analyticsUrl << " was refused (see the log)\n";
        return false;
    }
    GameServices& services = runtime.service<GameServices>();
    services.setStorageFile(options.dataDir / GameServices::kStorageFileName);
    if (options.signedIn) services.pretendSignedIn(true);
    return true;
}

}  // namespace

int runHeadless(const AppOptions& options, const char* argv0, std::ostream& out, std::ostream& err) {
    const bool demo = !options.scenario && !options.adsTest;
    const std::filesystem::path script = options.adsTest ? adsTestScenarioPath(argv0)
                                         : demo           ? demoScenarioPath(argv0)
                                                          : *options.scenario;
    if (demo)
        out << "kerbside: there is no window in this build yet; running the demonstration scenario "
            << script.string() << " headless.\n";
    else if (!options.headless)
        out << "kerbside: there is no window in this build yet; running headless.\n";

    // Everything that can be refused is checked before anything, the saved state
    // included, is touched.
    Engine engine;
    Runtime& runtime = engine.runtime();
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
    if (!prepare(runtime, options, err)) return kUsageError;

    const RunSummary summary = ScenarioRunner(runtime, out, {options.frameSeconds}).run(*parsed.scenario);
    // The game ends as it would in a window: components hear that it quits.
    runtime.requestQuit();
    return summary.allPassed() ? 0 : 1;
}

}  // namespace kerbside
