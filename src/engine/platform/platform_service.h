#pragma once

#include <string>
#include <vector>

#include "engine/platform/desktop_opener.h"
#include "engine/platform/runtime_platform.h"

namespace kerbside {

class Runtime;

// The device facts and the device actions the game uses: memory size, the running
// platform, the application's identifier and version, opening an address, quitting, and
// the screen's sleep time-out. A runtime service: runtime.service<Platform>().
//
// Every fact can be pretended, by tests, scenario scripts and the command line
// (--memory-mb, --platform), so that a desktop run behaves as the phone it stands for.
// A setter refuses a bad value with an error naming it and keeps the value it had.
//
// Opening an address: the runtime starts with a recording opener, which launches nothing
// and keeps every address it was given (openedURLs()), so headless runs and tests never
// start a browser. Only the windowed program installs the real one,
// setUrlOpener(desktopOpener(runtime.log(), runtime.workers())). Main thread only.
class Platform {
  public:
    // Sleep time-outs that are not a number of seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static constexpr const char* kDefaultApplicationIdentifier = "com.kerbside.drivinglessons";

    explicit Platform(Runtime& runtime);
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Total device memory in MB, 0 when unknown. Read once, when the service is made.
    int systemMemoryMB() const { return memoryMB_; }
    // Any size from 0 ("not reported") up; a negative size is refused.
    bool pretendMemoryMB(int megabytes);

    // The system the game runs on (runningPlatform(): a browser's says what device it is on)
    // unless pretended.
    RuntimePlatform platform() const { return platform_; }
    void pretendPlatform(RuntimePlatform platform) { platform_ = platform; }

    // The package identifier the store pages and the push service know the game by.
    const std::string& applicationIdentifier() const { return applicationIdentifier_; }
    // A reverse-domain name: letters, digits, '.', '_' and '-', not empty.
    bool setApplicationIdentifier(const std::string& identifier);
    // The program's own version unless set.
    const std::string& applicationVersion() const { return applicationVersion_; }
    // Not empty, no control characters.
    bool setApplicationVersion(const std::string& version);

    // Hands a web, mail or store address to the opener. Refused with an error (and false)
    // when it is empty, has a control character, starts with '-' or its scheme is not
    // http, https, mailto, market or itms-apps. Otherwise returns what the opener says.
    bool openURL(const std::string& url);
    // A null opener is refused.
    bool setUrlOpener(UrlOpener opener);
    // What the recording opener was given, in order; stays empty once another opener is in.
    const std::vector<std::string>& openedURLs() const { return recorded_; }

    // Ends the run: components hear onApplicationQuit and the program's loop stops.
    void quit();

    // Seconds of idle time before the screen may dim, or kNeverSleep, or kSystemSetting
    // (the default). The windowed program applies it; a headless run only keeps it.
    int sleepTimeout() const { return sleepTimeout_; }
    bool setSleepTimeout(int timeout);

  private:
    Runtime& runtime_;
    int memoryMB_;
    RuntimePlatform platform_;
    std::string applicationIdentifier_ = kDefaultApplicationIdentifier;
    std::string applicationVersion_;
    UrlOpener opener_;
    std::vector<std::string> recorded_;
    int sleepTimeout_ = kSystemSetting;
};

}  // namespace kerbside
