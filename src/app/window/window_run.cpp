#include "app/window/window_run.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <ostream>

#include <unistd.h>

#include "app/command_line.h"
#include "app/headless_run.h"
#include "app/lesson_run.h"
#include "app/scenario_runner.h"
#include "app/window/art_name_watch.h"
#include "app/window/dev_overlay.h"
#include "app/window/game_art.h"
#include "app/window/gl_window.h"
#include "app/window/web_page.h"
#include "app/window/window_loop.h"
#include "app/window/window_settings.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/input/device_input.h"
#include "engine/input/pointer_input.h"
#include "engine/input/sdl_input.h"
#include "engine/input/tilt_input.h"
#include "engine/input/tilt_sensors.h"
#include "engine/render/gl/renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/text_entry.h"
#include "engine/ui/ui_screen.h"
#include "sheet/drive_recorder.h"

namespace kerbside {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Resident memory in MB, from the kernel's page counts (0 when unknown).
double residentMB() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A build index loaded as the game starts (the front end, 0), waited for as a load the
// game asked for. False, with the loader's words logged, when it does not load.
bool loadScene(Runtime& runtime, int buildIndex, std::ostream& err) {
    const auto load = runtime.scenes().loadAsync(buildIndex);
    runtime.scenes().waitForParse(std::chrono::seconds(30));
    runtime.frame(1.0 / 60.0);
    if (runtime.scenes().activeBuildIndex() == buildIndex) return true;
    err << "kerbside: build index " << buildIndex << " did not load\n";
    return false;
}

// A pad plugged in while the game runs drives at once; one pulled out is closed.
void plugGamepad(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) SDL_GameControllerOpen(event.cdevice.which);
    if (event.type == SDL_CONTROLLERDEVICEREMOVED)
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which))
            SDL_GameControllerClose(pad);
}

SdlScreen screenOf(const GlWindow& window) {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window.window(), &w, &h);
    window.drawableSize(dw, dh);
    return {{static_cast<float>(w), static_cast<float>(h)}, {static_cast<float>(dw), static_cast<float>(dh)}};
}

struct Soak {
    // A size a second, fullscreen and back, the three quality levels the game uses.
    int step = 0;
    double next = 1;
    void run(double seconds, GlWindow& window, Runtime& runtime) {
        if (seconds < next) return;
        next += 1;
        ++step;
        static const int sizes[][2] = {{1280, 720}, {960, 540}, {1600, 900}, {640, 360}, {1024, 768}};
        const auto& size = sizes[step % 5];
        if (step % 7 == 0)
            window.setFullscreen(!window.fullscreen());
        else if (!window.fullscreen())
            SDL_SetWindowSize(window.window(), size[0], size[1]);
        if (step % 11 == 0) {
            SDL_MinimizeWindow(window.window());
            SDL_RestoreWindow(window.window());
        }
        static const int levels[] = {1, 3, 5};
        runtime.service<QualitySettings>().setQualityLevel(levels[step % 3]);
    }
};

// What a windowed run and a screenshot both start from: the runtime prepared as a
// headless run's is, the scenario (if any) parsed, and the game's art read.
struct GameRun {
    Engine engine;
    std::optional<Scenario> scenario;
    std::unique_ptr<art::ArtSource> art;
};

// Nonzero: the exit code, with the reason already printed.
int startRun(GameRun& run, const AppOptions& options, std::ostream& err) {
    const std::filesystem::path script = options.scenario.value_or(std::filesystem::path());
    if (const int code = prepareRun(run.engine.runtime(), options, options.scenario ? &script : nullptr,
                                    run.scenario, err))
        return code;
    // A player can replay any verdict of the sheet, so the windowed game always keeps the
    // last minutes of the drive (a frame costs a fraction of a microsecond).
    run.engine.runtime().service<DriveRecorder>().start(options.frameSeconds);
    std::string artError;
    run.art = makeGameArt(options.sceneDir, &artError);
    if (!run.art) {
        err << "kerbside: " << artError << '\n';
        return 1;
    }
    return 0;
}

// The interface's screen: the window's drawable size, less the insets --safe-area asked
// for (SDL 2 reports no notch of its own, so a phone's safe area is tried this way) or,
// in a browser, the page's safe area.
void setScreen(Runtime& runtime, const AppOptions& options, int width, int height) {
    UiScreen& screen = runtime.service<UiScreen>();
    screen.setSize({static_cast<float>(width), static_cast<float>(height)});
    if (const auto& a = options.safeArea)
        screen.setInsets({static_cast<float>((*a)[0]), static_cast<float>((*a)[1]),
                          static_cast<float>((*a)[2]), static_cast<float>((*a)[3])});
    else if (const std::optional<ScreenInsets> page = webPageSafeArea())
        screen.setInsets(*page);
}

// One windowed run, from the open window to its last frame: everything the frames share
// lives here, on the heap, because a browser's page runs each frame as a callback long
// after the call that opened the window has gone (window_loop_*.cpp drive the frames).
class WindowedGame {
  public:
    WindowedGame(const AppOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err) {}

    // 0 when the game is ready for its first frame; otherwise the exit code, or 0 with
    // `noDisplay` set when there is no display to open a window on.
    int open(std::string& noDisplay);
    // One frame: the events, the game's frame, the picture. False once the game quits.
    bool step(const LoopStyle& style);
    // After the last frame: the window's size and state saved, the run's figures printed.
    void close();

  private:
    const AppOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    const Clock::time_point launched_ = Clock::now();
    WindowSettings settings_;
    GlWindow window_;
    GameRun run_;
    std::unique_ptr<Renderer> renderer_;
    ArtNameWatch artNames_;
    std::ofstream frameLog_;
    bool paused_ = false, minimised_ = false, overlay_ = false, firstFrame_ = true;
    FrameTimes times_;
    Soak soak_;
    Clock::time_point started_, last_;
    long frame_ = 0;
};

int WindowedGame::open(std::string& noDisplay) {
    std::string problem;
    settings_ = loadWindowSettings(options_.dataDir, problem);
    if (!problem.empty()) err_ << "kerbside: " << problem << '\n';

    styleWebPage();
    std::string why;
    if (!window_.open({settings_.width, settings_.height, settings_.fullscreen, false, true, true}, why)) {
        noDisplay = why;
        return 0;
    }
    out_ << "kerbside: " << window_.description() << '\n';

    if (const int code = startRun(run_, options_, err_)) return code;
    Runtime& runtime = run_.engine.runtime();
    // The player hears the game; without a sound device it goes on silently (logged once).
    AudioDevice::open(runtime);
    renderer_ = std::make_unique<Renderer>(runtime.log(), *run_.art, window_.es());

    int width = 0, height = 0;
    window_.drawableSize(width, height);
    setScreen(runtime, options_, width, height);
    if (run_.scenario) ScenarioRunner(runtime, out_, {options_.frameSeconds}).run(*run_.scenario);
    // From here on warnings and errors (a name the art lacks, a refused load) go to the
    // console; the scenario printed its own.
    runtime.log().enableConsole(LogLevel::Warning);
    if (runtime.scenes().activeBuildIndex() < 0 && !loadScene(runtime, 0, err_)) return 1;
    artNames_.afterFrame(runtime.scenes(), *run_.art, runtime.log());

    if (options_.frameLog) {
        frameLog_.open(*options_.frameLog, std::ios::trunc);
        if (!frameLog_) {
            err_ << "kerbside: --frame-log " << options_.frameLog->string() << ": cannot be written\n";
            return kUsageError;
        }
        frameLog_ << "frame,seconds,frame_ms,game_ms,draw_ms,swap_ms,draw_calls,triangles,width,height,"
                     "quality,rss_mb\n";
    }

    useSdlTextInput(runtime.service<TextEntry>(), [this] { return screenOf(window_); });
    openTiltSensors(runtime, out_);
    listenToWebPage(runtime);
    overlay_ = options_.overlay;
    started_ = last_ = Clock::now();
    return 0;
}

bool WindowedGame::step(const LoopStyle& style) {
    Runtime& runtime = run_.engine.runtime();
    DeviceInput& input = runtime.service<DeviceInput>();
    PointerInput& pointers = runtime.service<PointerInput>();
    TiltInput& tilt = runtime.service<TiltInput>();
    TextEntry& text = runtime.service<TextEntry>();
    SDL_Event event;
    // A paused window waits for something to happen rather than spinning (where the
    // loop may block: a page's frames are the browser's to pace).
    bool have =
        paused_ && style.mayBlock ? SDL_WaitEventTimeout(&event, 100) != 0 : SDL_PollEvent(&event) != 0;
    while (have) {
        if (event.type == SDL_QUIT) runtime.requestQuit();
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    paused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    paused_ = minimised_;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = paused_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    minimised_ = false;
                    paused_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (!window_.fullscreen()) {
                        settings_.width = std::clamp(event.window.data1, WindowSettings::kMinimumSide,
                                                     WindowSettings::kMaximumSide);
                        settings_.height = std::clamp(event.window.data2, WindowSettings::kMinimumSide,
                                                      WindowSettings::kMaximumSide);
                    }
                    break;
                default:
                    break;
            }
        }
        plugGamepad(event);
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) {
                window_.setFullscreen(!window_.fullscreen());
                settings_.fullscreen = window_.fullscreen();
            } else if (key == SDLK_F3) {
                overlay_ = !overlay_;
            }
        }
        // Input reaches the game before the frame it arrives in, so a press moves the
        // car in that same frame.
        feedSdlText(event, text);
        feedSdlEvent(event, input);
        feedSdlPointer(event, pointers, tilt, screenOf(window_));
        have = SDL_PollEvent(&event) != 0;
    }
    if (runtime.quitRequested()) return false;

    const Clock::time_point now = Clock::now();
    const double real = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - started_).count();
    if (options_.quitAfter && seconds >= *options_.quitAfter) runtime.requestQuit();
    if (options_.resizeSoak) soak_.run(seconds, window_, runtime);
    if (minimised_) return !runtime.quitRequested();

    const Clock::time_point gameStart = Clock::now();
    if (!paused_) runtime.frame(std::min(real, Time::kMaximumDeltaTime));
    artNames_.afterFrame(runtime.scenes(), *run_.art, runtime.log());
    times_.gameMs = msSince(gameStart);

    int width = 0, height = 0;
    window_.drawableSize(width, height);
    setScreen(runtime, options_, width, height);
    const Clock::time_point drawStart = Clock::now();
    OverlayFrame extra;
    if (overlay_) extra = buildOverlay(runtime, times_, renderer_->lastCounts(), window_.description());
    renderer_->renderFrame(runtime, width, height, overlay_ ? &extra : nullptr);
    times_.drawMs = msSince(drawStart);
    const Clock::time_point swapStart = Clock::now();
    window_.swap();
    times_.swapMs = msSince(swapStart);
    // Where the swap does not wait for the display (no vsync, a software or virtual
    // display), the frame waits out the display's interval itself.
    if (!options_.uncapped && style.mayBlock) {
        const double left =
            window_.frameInterval() - std::chrono::duration<double>(Clock::now() - now).count();
        if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
    times_.frameMs = real * 1000.0;
    if (firstFrame_) {
        out_ << "kerbside: first frame " << static_cast<long>(msSince(launched_)) << " ms after launch"
             << std::endl;
        firstFrame_ = false;
    }
    if (frameLog_.is_open()) {
        const RenderCounts& c = renderer_->lastCounts();
        frameLog_ << frame_ << ',' << seconds << ',' << times_.frameMs << ',' << times_.gameMs << ','
                  << times_.drawMs << ',' << times_.swapMs << ',' << c.drawCalls << ',' << c.triangles << ','
                  << width << ',' << height << ',' << runtime.service<QualitySettings>().qualityLevel() << ','
                  << (frame_ % 60 == 0 ? residentMB() : 0.0) << '\n';
    }
    ++frame_;
    return !runtime.quitRequested();
}

void WindowedGame::close() {
    closeTiltSensors(run_.engine.runtime());
    closeWebPage(run_.engine.runtime());
    settings_.fullscreen = window_.fullscreen();
    std::string problem;
    if (!saveWindowSettings(options_.dataDir, settings_, problem)) err_ << "kerbside: " << problem << '\n';
    out_ << "kerbside: " << frame_ << " frames; resident memory " << static_cast<long>(residentMB())
         << " MB; GPU resources alive " << renderer_->liveGpuResources() << '\n';
}

}  // namespace

int runWindowed(const AppOptions& options, const char*, std::ostream& out, std::ostream& err,
                std::string& noDisplay) {
    auto game = std::make_shared<WindowedGame>(options, out, err);
    if (const int code = game->open(noDisplay); code != 0 || !noDisplay.empty()) return code;
    return runFrames([game](const LoopStyle& style) {
        if (game->step(style)) return true;
        game->close();
        return false;
    });
}

int runScreenshot(const AppOptions& options, const char*, std::ostream& out, std::ostream& err) {
    const int width = options.screenshotWidth, height = options.screenshotHeight;
    GlWindow window;
    std::string why;
    if (!window.open({width, height, false, true, false}, why)) {
        err << "kerbside: --screenshot: " << why << '\n';
        return kUsageError;
    }
    GameRun run;
    if (const int code = startRun(run, options, err)) return code;
    Runtime& runtime = run.engine.runtime();
    std::optional<Scenario>& scenario = run.scenario;
    const std::unique_ptr<art::ArtSource>& art = run.art;
    Renderer renderer(runtime.log(), *art, window.es());
    if (!renderer.drawOffscreen(width, height)) {
        err << "kerbside: --screenshot: the picture's framebuffer could not be made\n";
        return kUsageError;
    }
    setScreen(runtime, options, width, height);
    bool passed = true;
    if (scenario) {
        // A script's own pictures go beside the run's, named after it ("walk-en.png"
        // takes "walk-en-pause.png"), each drawn from the frame it is at.
        RunnerOptions runner{options.frameSeconds};
        runner.picture = [&](const std::string& name, std::string& said) {
            const std::filesystem::path file = options.screenshot->parent_path() /
                                               (options.screenshot->stem().string() + "-" + name + ".png");
            ArtNameWatch().afterFrame(runtime.scenes(), *art, runtime.log());
            renderer.renderFrame(runtime, width, height, nullptr);
            if (!writePng(file, width, height, renderer.readPixels(width, height), said)) return false;
            said = "wrote " + file.string();
            return true;
        };
        passed = ScenarioRunner(runtime, out, runner).run(*scenario).allPassed();
    } else if (options.lesson) {
        // The instructor's drive of the lesson, pictured --after seconds of it.
        LessonSummary summary;
        if (!driveLesson(runtime, *options.lesson, options.frameSeconds, summary, err,
                         options.screenshotAfter))
            return 1;
    } else {
        runtime.log().enableConsole(LogLevel::Warning);
        if (!loadScene(runtime, options.screenshotScene, err)) return 1;
        runtime.simulate(options.screenshotAfter, options.frameSeconds);
    }

    ArtNameWatch().afterFrame(runtime.scenes(), *art, runtime.log());
    // A first frame merges the scene and gives the overlay its counts.
    renderer.renderFrame(runtime, width, height, nullptr);
    if (options.overlay) {
        const OverlayFrame extra = buildOverlay(runtime, {}, renderer.lastCounts(), window.description());
        renderer.renderFrame(runtime, width, height, &extra);
    }
    const RenderCounts& counts = renderer.lastCounts();
    std::string error;
    if (!writePng(*options.screenshot, width, height, renderer.readPixels(width, height), error)) {
        err << "kerbside: --screenshot: " << error << '\n';
        return 1;
    }
    out << "kerbside: wrote " << options.screenshot->string() << " (" << window.description() << "; "
        << counts.drawCalls << " draw calls, " << counts.triangles << " triangles)\n";
    runtime.requestQuit();
    return passed ? 0 : 1;
}

}  // namespace kerbside
