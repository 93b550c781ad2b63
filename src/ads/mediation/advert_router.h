#pragma once
// AdvertRouter: the one advert on screen and the answers that reach the game for it.
//
// Each show goes through an attempt: the router hands the adapter callbacks that carry
// the attempt's number. Whatever an adapter calls them with, from whatever thread and
// however often, the game hears each of its callbacks at most once, on the main thread:
//   - events from another thread, or from a task of the main loop that stands for one
//     (a run without threads, core/workers.h), are posted to the main-thread queue;
//   - events raised while the adapter is still inside its show call are held until the
//     show has answered, and dropped when it answered "not shown" (the facade answers
//     that failure itself);
//   - events for an advert that has closed, or that a newer show replaced, are dropped
//     with a log line: a late or repeated close never pays twice;
//   - a newer show replaces the advert on screen, and the replaced advert's callbacks
//     are dropped unanswered, as the networks themselves drop them;
//   - an advert that never closes is given up after kWatchdogSeconds, so that a network
//     that goes silent cannot hold the game muted with the revive countdown stopped.
//     A rewarded video given up pays only if its network reported the reward.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_types.h"

namespace kerbside {

class Runtime;

enum class AdvertKind { Interstitial, Rewarded };

// What the game asked for: its callbacks for one advert.
struct AdvertRequest {
    AdvertKind kind = AdvertKind::Interstitial;
    std::string placement;
    AdsEventHandler interClosed;
    RewardEventCloseHandler rewardClosed;
    RewardEventHandler rewardEarned;
};

// How an advert on screen ended, for the facade's analytics and sound.
struct AdvertEnding {
    enum class How { Closed, Replaced, GivenUp };
    How how = How::Closed;
    AdvertKind kind = AdvertKind::Interstitial;
    std::string placement;
    std::string network;
    bool gotReward = false;
};

class AdvertRouter {
  public:
    static constexpr float kWatchdogSeconds = 180;

    // The callbacks an adapter is given for one show.
    struct Attempt {
        std::uint64_t id = 0;
        AdsEventHandler interClosed;
        RewardEventCloseHandler rewardClosed;
        RewardEventHandler rewardEarned;
    };

    // Made on the main thread, which is then the thread answers are delivered on.
    explicit AdvertRouter(Runtime& runtime);
    ~AdvertRouter();
    AdvertRouter(const AdvertRouter&) = delete;
    AdvertRouter& operator=(const AdvertRouter&) = delete;

    // Told when an advert leaves the screen (before the game's callback runs).
    void setOnEnding(std::function<void(const AdvertEnding&)> onEnding) { onEnding_ = std::move(onEnding); }

    Attempt beginAttempt();
    // The adapter showed it: it is the advert on screen from now (`now` on the advertising clock).
    void shown(const Attempt& attempt, AdvertRequest request, std::shared_ptr<IAdsManager> adapter,
               std::string network, float now);
    // The adapter did not show it: what it said during the attempt is dropped.
    void notShown(const Attempt& attempt);

    bool onScreen() const { return current_.has_value(); }
    // Gives up an advert that has been on screen longer than kWatchdogSeconds.
    void checkWatchdog(float now);

  private:
    struct Event {
        enum class Type { InterClosed, RewardEarned, RewardClosed };
        Type type = Type::InterClosed;
        bool success = false;
        bool gotReward = false;
        std::string rewardType;
        double amount = 0;
    };
    struct Live {
        std::uint64_t id = 0;
        AdvertRequest request;
        std::shared_ptr<IAdsManager> adapter;  // kept alive while its advert is up
        std::string network;
        float shownAt = 0;
        bool rewardHeard = false;
        bool rewardEarned = false;
    };
    struct Pending {
        std::uint64_t id = 0;
        std::vector<Event> held;
    };
    // Shared with the callbacks handed to adapters, which may outlive the router.
    struct Link {
        std::mutex mutex;
        AdvertRouter* router = nullptr;
        Runtime* runtime = nullptr;
        std::thread::id mainThread;
    };

    static void report(const std::shared_ptr<Link>& link, std::uint64_t id, Event event);
    void deliver(std::uint64_t id, Event event);
    void finish(AdvertEnding::How how, bool success, bool gotReward);
    void dropped(std::uint64_t id, const Event& event);

    Runtime& runtime_;
    std::shared_ptr<Link> link_;
    std::uint64_t nextId_ = 1;
    std::optional<Pending> attempt_;
    std::optional<Live> current_;
    std::function<void(const AdvertEnding&)> onEnding_;
};

}  // namespace kerbside
