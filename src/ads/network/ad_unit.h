#pragma once
// AdUnit: one advert slot at an ad network, as the networks' libraries hand them out: a
// banner view, an interstitial or a rewarded video for one unit (placement, zone)
// identifier. It loads, reports whether it holds an advert, shows it, and raises the
// library's events (loaded, failed to load, opened, rewarded, closed, failed to show)
// through its listener, on whatever thread the network raises them on: the adapters
// hand them to the main thread themselves.
//
// The emit functions are the network's side. They are public so that tests can raise
// events the way a misbehaving network does: twice, out of order, from another thread,
// or not at all. A destroyed unit raises nothing.

#include <memory>
#include <mutex>
#include <string>

#include "ads/network/network_plans.h"

namespace kerbside {

class SimulatedNetwork;

class AdUnit : public std::enable_shared_from_this<AdUnit> {
  public:
    AdUnit(std::shared_ptr<SimulatedNetwork> network, AdFormat format, std::string unitId,
           AdListener listener, BannerLayout layout);
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    const std::string& networkName() const;
    const BannerLayout& layout() const { return layout_; }

    // Asks the network for an advert; the answer is a loaded or failed-to-load event.
    void load();
    bool isLoaded() const;
    bool isLoading() const;
    bool isShowing() const;
    // An advert held too long: the network will no longer show it.
    bool isExpired() const;
    void expire();
    // False (and no event) when no advert is held. A shown advert is used up.
    bool show(const ShowOptions& options = {});
    ShowOptions lastShowOptions() const;
    int loadRequests() const;
    int shows() const;

    // Banner views are on screen from the moment they load until hidden, as the
    // networks' banner views are.
    void setVisible(bool visible);
    bool visible() const;

    // After a close the network loads the next advert by itself.
    void setAutoReload(bool autoReload);

    // No more events; a banner leaves the screen.
    void destroy();
    bool destroyed() const;

    void emitLoaded();
    void emitLoadFailed(const LoadError& error);
    void emitOpened();
    void emitRewarded(const std::string& type, double amount);
    void emitClosed();
    void emitFailedToShow(const std::string& message);

  private:
    template <class F>
    void raise(F&& event);

    std::shared_ptr<SimulatedNetwork> network_;
    const AdFormat format_;
    const std::string unitId_;
    const AdListener listener_;
    const BannerLayout layout_;

    mutable std::mutex mutex_;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool expired_ = false;
    bool visible_ = true;
    bool autoReload_ = false;
    bool destroyed_ = false;
    int loadRequests_ = 0;
    int shows_ = 0;
    ShowOptions lastShow_;
};

}  // namespace kerbside
