#pragma once
// The vocabulary of the simulated ad networks: advert formats, the events a network's
// library raises, the options the adapters pass it, and the plans that say what the
// network does with the next start, load and show. The game runs on the default plans
// (adverts load after a moment and are shown on screen as house adverts the player
// watches and closes); tests replace them to make a network slow, failing, silent,
// doubled or threaded.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kerbside {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* adFormatName(AdFormat format);

// Why a load failed. Some networks give a readable error object, some only the text of
// the event; `message` is empty when the error object cannot be read.
struct LoadError {
    std::optional<std::string> message;
    std::string eventText;
};

// The library's events for one advert. Any of them may come from any thread.
struct AdListener {
    std::function<void()> loaded;
    std::function<void(const LoadError&)> failedToLoad;
    std::function<void()> opened;
    std::function<void(const std::string& type, double amount)> rewarded;
    std::function<void()> closed;
    std::function<void(const std::string& message)> failedToShow;
};

struct BannerLayout {
    bool top = false;
    // Adaptive width (smart banner) instead of the standard 320 x 50.
    bool adaptive = false;
    int heightPixels = 50;
    bool blackBackground = false;
};

// The question some networks ask before a rewarded video is closed early.
struct CloseEarlyQuestion {
    std::string title;
    std::string body;
    std::string closeLabel;
    std::string keepWatchingLabel;
};

struct ShowOptions {
    // Play in the orientation the game runs in.
    bool orientation = false;
    std::optional<CloseEarlyQuestion> closeEarly;
};

// What the adapter hands the library when it starts it. Each network reads its own part.
struct StartOptions {
    std::string appKey;
    std::string appSignature;
    bool testMode = false;
    bool consent = false;
    std::string userId;
    bool clientSideCallbacks = false;
    bool trackNetworkState = false;
    std::optional<bool> autoCache;
    std::vector<std::string> adUnits;
};

// The start-up report of a mediation library: one entry per network it mediates.
struct AdapterStatus {
    std::string name;
    bool ready = true;
};

struct StartPlan {
    // The library throws while starting, as a misconfigured one does.
    bool throws = false;
    // False: the library never reports that it has started.
    bool reports = true;
    // Empty: the network reports itself, ready.
    std::vector<AdapterStatus> statuses;
    bool fromWorkerThread = false;
};

struct LoadPlan {
    bool succeeds = true;
    // Seconds of real time before the answer; 0 answers inside load().
    double delay = 1.0;
    LoadError error{std::string("No fill"), "Request failed: no fill"};
    // No answer at all: the test raises it through the unit.
    bool silent = false;
    bool fromWorkerThread = false;
};

enum class ShowStep { Opened, Rewarded, Closed, FailedToShow };

struct ShowPlan {
    // On screen: a house advert the player watches and closes. Otherwise `steps` are
    // raised at once, on a worker thread when asked.
    bool onScreen = true;
    std::vector<ShowStep> steps;
    bool fromWorkerThread = false;
    // Seconds of real time the on-screen advert runs; 0 takes the format's own.
    double duration = 0;
    std::string rewardType = "coins";
    double rewardAmount = 1;

    static ShowPlan scripted(std::vector<ShowStep> steps, bool fromWorkerThread = false) {
        ShowPlan plan;
        plan.onScreen = false;
        plan.steps = std::move(steps);
        plan.fromWorkerThread = fromWorkerThread;
        return plan;
    }
};

}  // namespace kerbside
