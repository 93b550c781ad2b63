/*
 * Tracks a show from attempt to ending and passes on the adapter's answers. beginAttempt hands out
 * numbered callbacks, then shown or notShown must settle the attempt. The callbacks go through
 * report, which brings events to the main thread, and deliver, which holds, applies or drops them
 * by number. Closes, replacements and the watchdog all end in finish. The callbacks reach the
 * router through the shared, mutex-guarded Link, while the attempt and the current advert are
 * touched without a lock on the main thread.
 */
#include "ads/mediation/advert_router.h"

#include <exception>

#include "ads/log_utils.h"
#include "engine/core/runtime.h"

namespace kerbside {

namespace {

// A std::exception from game code stops here as an error line, so it does not unwind through the
// adapter or main loop that raised the event.
template <class F>
void callGame(Runtime& runtime, const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogUtils::LogError(runtime, std::string("Ads: the game's ") + what + " callback failed: " + e.what());
    }
}

}  // namespace

AdvertRouter::AdvertRouter(Runtime& runtime) : runtime_(runtime), link_(std::make_shared<Link>()) {
    link_->router = this;
    link_->runtime = &runtime;
    link_->mainThread = std::this_thread::get_id();
}

// Callbacks still held by adapters keep the Link alive; with its router null, report returns early
// and queued events do nothing.
AdvertRouter::~AdvertRouter() {
    std::lock_guard lock(link_->mutex);
    link_->router = nullptr;
    link_->runtime = nullptr;
}

AdvertRouter::Attempt AdvertRouter::beginAttempt() {
    Attempt attempt;
    attempt.id = nextId_++;
    // Only one attempt is pending at a time: a new one discards the former together with its held
    // events.
    attempt_ = Pending{attempt.id, {}};
    // The callbacks capture the Link and the number, not `this`, so they can be called after the
    // router is destroyed.
    const auto link = link_;
    const auto id = attempt.id;
    attempt.interClosed = [link, id](bool success) { report(link, id, {Event::Type::InterClosed, success}); };
    attempt.rewardClosed = [link, id](bool success, bool gotReward) {
        report(link, id, {Event::Type::RewardClosed, success, gotReward});
    };
    attempt.rewardEarned = [link, id](bool success, const std::string& type, double amount) {
        report(link, id, {Event::Type::RewardEarned, success, false, type, amount});
    };
    return attempt;
}

void AdvertRouter::report(const std::shared_ptr<Link>& link, std::uint64_t id, Event event) {
    std::unique_lock lock(link->mutex);
    if (!link->router) return;  // the facade is gone with its runtime
    // A network's callback run as a task of the main loop (a run without threads) stands
    // for one on the network's own thread: it is queued, as that one would be.
    if (std::this_thread::get_id() == link->mainThread && !link->runtime->workers().inTask()) {
        AdvertRouter* router = link->router;
        // Unlocked first, because deliver can run game code that calls back into report, and
        // locking this mutex twice on one thread would deadlock.
        lock.unlock();
        router->deliver(id, std::move(event));
        return;
    }
    // The router is looked up again when the task runs, since it may have been destroyed while the
    // event waited in the queue.
    link->runtime->mainThread().post([link, id, event = std::move(event)]() mutable {
        std::unique_lock inner(link->mutex);
        AdvertRouter* router = link->router;
        inner.unlock();
        if (router) router->deliver(id, std::move(event));
    });
}

void AdvertRouter::shown(const Attempt& attempt, AdvertRequest request, std::shared_ptr<IAdsManager> adapter,
                         std::string network, float now) {
    std::vector<Event> held;
    // Taken out before the reset below; with the attempt still pending, deliver would just hold
    // these events again.
    if (attempt_ && attempt_->id == attempt.id) held = std::move(attempt_->held);
    attempt_.reset();
    // Must come before current_ is overwritten, as finish reads the old advert from it.
    if (current_) finish(AdvertEnding::How::Replaced, false, false);
    current_ = Live{attempt.id, std::move(request), std::move(adapter), std::move(network), now};
    // An adapter that closed its advert inside the show call gets that close handled here, now
    // that the advert is current. If it reported twice, the second event finds no current advert
    // and is dropped.
    for (Event& event : held) deliver(attempt.id, std::move(event));
}

void AdvertRouter::notShown(const Attempt& attempt) {
    if (attempt_ && attempt_->id == attempt.id) attempt_.reset();
}

void AdvertRouter::deliver(std::uint64_t id, Event event) {
    if (attempt_ && attempt_->id == id) {
        attempt_->held.push_back(std::move(event));
        return;
    }
    if (!current_ || current_->id != id) return dropped(id, event);
    // This reference dies once finish resets current_, so the cases that call finish return at
    // once.
    Live& live = *current_;
    const bool rewarded = live.request.kind == AdvertKind::Rewarded;
    switch (event.type) {
        case Event::Type::InterClosed:
            if (rewarded) return dropped(id, event);
            return finish(AdvertEnding::How::Closed, event.success, false);
        case Event::Type::RewardClosed:
            if (!rewarded) return dropped(id, event);
            // A reward counts only with a successful close: success false with gotReward true is
            // passed on as no reward.
            return finish(AdvertEnding::How::Closed, event.success, event.success && event.gotReward);
        case Event::Type::RewardEarned:
            if (!rewarded || live.rewardHeard) return dropped(id, event);
            // Set before the game is called, so a repeated reward event is dropped even if it
            // arrives during the callback.
            live.rewardHeard = true;
            live.rewardEarned = event.success;
            if (live.request.rewardEarned) {
                // A copy: the callback may start a new advert that replaces this one.
                auto earned = live.request.rewardEarned;
                callGame(runtime_, "reward", [&] { earned(event.success, event.rewardType, event.amount); });
            }
            return;
    }
}

void AdvertRouter::dropped(std::uint64_t id, const Event& event) {
    const char* what = event.type == Event::Type::InterClosed    ? "close"
                       : event.type == Event::Type::RewardEarned ? "reward"
                                                                 : "rewarded close";
    LogUtils::Log(runtime_, std::string("Ads: a late or repeated ") + what + " event for advert #" +
                                std::to_string(id) + " was dropped");
}

void AdvertRouter::finish(AdvertEnding::How how, bool success, bool gotReward) {
    // The advert is moved out and current_ cleared before any callback runs, so onScreen() is
    // already false there and the game can start another advert from inside its callback.
    Live live = std::move(*current_);
    current_.reset();
    AdvertEnding ending{how, live.request.kind, live.request.placement, live.network, gotReward};
    if (onEnding_) onEnding_(ending);
    if (how == AdvertEnding::How::Replaced) {
        LogUtils::LogWarning(runtime_,
                             "Ads: advert #" + std::to_string(live.id) + " on " + live.network +
                                 " was replaced by a newer one before it closed; its callbacks are dropped");
        return;
    }
    if (live.request.kind == AdvertKind::Interstitial) {
        if (live.request.interClosed)
            callGame(runtime_, "interstitial", [&] { live.request.interClosed(success); });
    } else if (live.request.rewardClosed) {
        callGame(runtime_, "rewarded", [&] { live.request.rewardClosed(success, gotReward); });
    }
}

// The limit itself still passes: at exactly 180 seconds the advert stays, and any later check
// gives it up.
void AdvertRouter::checkWatchdog(float now) {
    if (!current_ || now - current_->shownAt <= kWatchdogSeconds) return;
    const bool earned = current_->rewardEarned;
    LogUtils::LogWarning(runtime_, "Ads: advert #" + std::to_string(current_->id) + " on " +
                                       current_->network + " has not closed after " +
                                       std::to_string(static_cast<int>(kWatchdogSeconds)) + " s; given up" +
                                       (earned ? " (its reward was earned and is paid)" : ""));
    // A rewarded video whose reward event reported success closes as (true, true). Otherwise the
    // game hears failure; an interstitial always does, since reward events for it are dropped.
    finish(AdvertEnding::How::GivenUp, earned, earned);
}

}  // namespace kerbside
