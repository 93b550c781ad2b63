/*
 * Keeps the state of one advert and passes its events to the listener. load and show change the
 * flags under mutex_, release it and then call the network, which answers through the emit
 * functions. Those update the same flags and call the listener with no lock held, so a callback
 * may use the unit again. Once destroyed_ is set, later loads, shows and events have no effect.
 */
#include "ads/network/ad_unit.h"

#include "ads/network/simulated_network.h"

namespace kerbside {

AdUnit::AdUnit(std::shared_ptr<SimulatedNetwork> network, AdFormat format, std::string unitId,
               AdListener listener, BannerLayout layout)
    : network_(std::move(network)),
      format_(format),
      unitId_(std::move(unitId)),
      listener_(std::move(listener)),
      layout_(layout) {}

const std::string& AdUnit::networkName() const {
    return network_->name();
}

void AdUnit::load() {
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        loading_ = true;
        ++loadRequests_;
    }
    // The network may answer before runLoad returns, and the emit function then locks mutex_ on
    // this same thread, so the lock above must be released first. shared_from_this needs the unit
    // to be owned by a shared_ptr.
    network_->runLoad(shared_from_this());
}

bool AdUnit::isLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_ && !destroyed_;
}

bool AdUnit::isLoading() const {
    std::lock_guard lock(mutex_);
    return loading_;
}

bool AdUnit::isShowing() const {
    std::lock_guard lock(mutex_);
    return showing_;
}

bool AdUnit::isExpired() const {
    std::lock_guard lock(mutex_);
    return expired_;
}

void AdUnit::expire() {
    std::lock_guard lock(mutex_);
    expired_ = true;
}

bool AdUnit::show(const ShowOptions& options) {
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ || !loaded_ || expired_) return false;
        // The advert is used up before the network hears of the show, so a second show returns
        // false until another load succeeds.
        loaded_ = false;
        showing_ = true;
        ++shows_;
        lastShow_ = options;
    }
    network_->runShow(shared_from_this(), options);
    return true;
}

ShowOptions AdUnit::lastShowOptions() const {
    std::lock_guard lock(mutex_);
    return lastShow_;
}

int AdUnit::loadRequests() const {
    std::lock_guard lock(mutex_);
    return loadRequests_;
}

int AdUnit::shows() const {
    std::lock_guard lock(mutex_);
    return shows_;
}

void AdUnit::setVisible(bool visible) {
    std::lock_guard lock(mutex_);
    visible_ = visible;
}

bool AdUnit::visible() const {
    std::lock_guard lock(mutex_);
    return visible_ && !destroyed_;
}

void AdUnit::setAutoReload(bool autoReload) {
    std::lock_guard lock(mutex_);
    autoReload_ = autoReload;
}

void AdUnit::destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
}

bool AdUnit::destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

// Runs event under mutex_, and only while the unit is not destroyed. The event may change the
// flags but must not call a method that locks, such as destroyed, or it would deadlock.
template <class F>
void AdUnit::raise(F&& event) {
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        event();
    }
}

void AdUnit::emitLoaded() {
    raise([this] {
        loading_ = false;
        loaded_ = true;
        expired_ = false;
    });
    if (!destroyed() && listener_.loaded) listener_.loaded();
}

void AdUnit::emitLoadFailed(const LoadError& error) {
    raise([this] { loading_ = false; });
    if (!destroyed() && listener_.failedToLoad) listener_.failedToLoad(error);
}

void AdUnit::emitOpened() {
    if (!destroyed() && listener_.opened) listener_.opened();
}

void AdUnit::emitRewarded(const std::string& type, double amount) {
    if (!destroyed() && listener_.rewarded) listener_.rewarded(type, amount);
}

void AdUnit::emitClosed() {
    // Stays false for a destroyed unit, because raise then skips the lambda.
    bool reload = false;
    raise([&] {
        showing_ = false;
        reload = autoReload_;
    });
    if (destroyed()) return;
    if (listener_.closed) listener_.closed();
    // Loading comes after the closed callback, so if that callback destroys the unit, load returns
    // without asking the network.
    if (reload) load();
}

void AdUnit::emitFailedToShow(const std::string& message) {
    raise([this] { showing_ = false; });
    if (!destroyed() && listener_.failedToShow) listener_.failedToShow(message);
}

}  // namespace kerbside
