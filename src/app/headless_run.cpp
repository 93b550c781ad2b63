#include "app/headless_run.h"

#include <optional>
#include <ostream>

#include "ads/advert_cover.h"
#include "ads/config/config_settings.h"
#include "app/fresh_store.h"
#include "app/game_types.h"
#include "app/program_paths.h"
#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "engine/audio/audio.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/input/bindings_file.h"
#include "engine/input/device_input.h"
#include "engine/platform/analytics_client.h"
#include "engine/platform/game_services.h"
#include "engine/platform/platform_service.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preference_store.h"
#include "sheet/drive_recorder.h"
#include "sheet/sheet_files.h"
#include "state/saved_keys.h"

namespace kerbside {

namespace {

constexpr std::uint32_t kHeadlessMediationSeed = 20241;

// The player's keys and pad layout (written out with the defaults the first time, for
// the player to edit, and again whenever the Controls panel remaps it), and the advert overlay as a cover no
// tap goes through.
void prepareInput(Runtime& runtime, const std::filesystem::path& dataDir, std::ostream& err) {
    BindingsLoad load = loadBindings(dataDir);
    if (!load.problem.empty()) err << "kerbside: " << load.problem << '\n';
    if (!load.found)
        if (const std::string error = saveBindings(dataDir, load.bindings); !error.empty())
            err << "kerbside: " << error << '\n';
    DeviceInput& devices = runtime.service<DeviceInput>();
    devices.setBindings(std::move(load.bindings));
    // Remapped in the game's Controls panel, the layout is written back at once.
    devices.setLayoutFolder(dataDir);
    coverPointersWithAdverts(runtime);
}

// The saved state, the services' files and what the command line pretends, before the
// script's first step. False when a setting is refused (the reason is on `err`).
bool prepare(Runtime& runtime, const AppOptions& options, std::ostream& err) {
    replaceStore(runtime, PreferenceStore::openFile(options.dataDir, runtime.log(), runtime.workers()));
    // The store's promise to the disk is kept frame by frame.
    runtime.addEndOfFrameHook([&runtime] { runtime.prefs().endFrame(); });
    if (!runtime.prefs().recoveryNotice().empty())
        err << "kerbside: " << runtime.prefs().recoveryNotice() << '\n';
    Platform& platform = runtime.service<Platform>();
    if (options.memoryMB) platform.pretendMemoryMB(*options.memoryMB);
    if (options.platform) platform.pretendPlatform(*options.platform);
    if (options.language)
        keys::set(runtime.prefs(), keys::WLanguage, static_cast<std::int32_t>(*options.language));

    setConfigCacheDir(runtime, options.dataDir);
    // The percent mediation draws the same networks on every run, as everything else does.
    adsConfigSettings(runtime).mediationSeed = kHeadlessMediationSeed;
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
    prepareInput(runtime, options.dataDir, err);
    return true;
}

bool asksForRecording(const AppOptions& options, const std::optional<Scenario>& scenario) {
    if (options.record) return true;
    if (!scenario) return false;
    for (const ScenarioStep& s : scenario->steps) {
        const auto* report = std::get_if<step::WriteReport>(&s.command);
        if (report && report->kind == SheetFile::Recording) return true;
    }
    return false;
}

}  // namespace

bool writeReports(Runtime& runtime, const AppOptions& options, std::ostream& out, std::ostream& err) {
    const std::pair<SheetFile, const std::optional<std::filesystem::path>*> files[] = {
        {SheetFile::Json, &options.report},
        {SheetFile::Svg, &options.reportSvg},
        {SheetFile::Recording, &options.record}};
    bool all = true;
    for (const auto& [kind, file] : files) {
        if (!*file) continue;
        std::string error;
        if (writeSheetFile(runtime, kind, **file, error)) {
            out << "kerbside: " << sheetFileWord(kind) << " written to " << (*file)->string() << '\n';
        } else {
            err << "kerbside: " << error << '\n';
            all = false;
        }
    }
    return all;
}

int runHeadless(const AppOptions& options, const char* argv0, std::ostream& out, std::ostream& err) {
    const bool demo = !options.scenario && !options.adsTest;
    const std::filesystem::path script = options.adsTest ? adsTestScenarioPath(argv0)
                                         : demo          ? demoScenarioPath(argv0)
                                                         : *options.scenario;
    if (demo) out << "kerbside: running the demonstration scenario " << script.string() << " headless.\n";

    Engine engine;
    Runtime& runtime = engine.runtime();
    std::optional<Scenario> scenario;
    if (const int code = prepareRun(runtime, options, &script, scenario, err)) return code;
    WavFileBackend* recording = nullptr;
    if (options.recordAudio) {
        auto wav = std::make_unique<WavFileBackend>();
        recording = wav.get();
        runtime.service<AudioSystem>().setDevice(std::move(wav));
    }
    const RunSummary summary = ScenarioRunner(runtime, out, {options.frameSeconds}).run(*scenario);
    const bool reportsWritten = writeReports(runtime, options, out, err);
    if (recording) {
        std::string error;
        if (!recording->save(*options.recordAudio, error))
            err << "kerbside: --record-audio: " << error << '\n';
        else
            out << "kerbside: " << recording->seconds() << " s of sound written to "
                << options.recordAudio->string() << '\n';
    }
    // The game ends as it would in a window: components hear that it quits.
    runtime.requestQuit();
    return summary.allPassed() && reportsWritten ? 0 : 1;
}

int prepareRun(Runtime& runtime, const AppOptions& options, const std::filesystem::path* script,
               std::optional<Scenario>& scenario, std::ostream& err) {
    // Everything that can be refused is checked before anything, the saved state
    // included, is touched.
    registerGameTypes(runtime.types());
    if (script) {
        ScenarioParse parsed = parseScenarioFile(*script, &runtime.types());
        if (!parsed.scenario) {
            for (const std::string& error : parsed.errors) err << error << '\n';
            err << "kerbside: " << script->string() << " was refused; nothing was run\n";
            return kUsageError;
        }
        scenario = std::move(parsed.scenario);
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
    installClipCatalogue(runtime, options.sceneDir / "clips.json");
    if (!prepare(runtime, options, err)) return kUsageError;
    // The recorder keeps the last minutes from the first frame on, for whoever writes them.
    if (asksForRecording(options, scenario)) runtime.service<DriveRecorder>().start(options.frameSeconds);
    return 0;
}

}  // namespace kerbside
