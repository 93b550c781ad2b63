#pragma once
// StorePref: the facade's own settings that the network adapters read when they are
// made. The configuration in force sets them each time it is applied; until one is,
// they hold the defaults below. They live for the run; the configuration they come from
// is kept on disk, so a later run that cannot fetch one applies the same values again.
// The smart-banner flag is the saved string "IS_SMART_BANNER", so that the
// configuration, the adapters and anything else reading that key agree.
//
// Reached as StorePref::of(runtime); main thread only.

#include <cstdint>

namespace kerbside {

class Runtime;

class StorePref {
  public:
    static constexpr std::int32_t kDefaultTimeReloadAds = 30;
    // Seconds; a longer base wait would leave a failing network silent for most of a session.
    static constexpr std::int32_t kMaxTimeReloadAds = 3600;

    explicit StorePref(Runtime& runtime) : runtime_(runtime) {}
    static StorePref& of(Runtime& runtime);

    // Base wait, seconds, before an adapter asks its network again after a failure.
    std::int32_t TimeReloadAds() const { return timeReloadAds_; }
    // 1 to kMaxTimeReloadAds; anything else is refused with a log line.
    void setTimeReloadAds(std::int32_t seconds);

    // No banner is made while true.
    bool DisableBannerAds() const { return disableBannerAds_; }
    void setDisableBannerAds(bool disable) { disableBannerAds_ = disable; }

    // A BannerPosition value: 0 top, 1 bottom.
    std::int32_t BanerPosition() const { return banerPosition_; }
    // 0 or 1; anything else is refused with a log line.
    void setBanerPosition(std::int32_t position);

    // Adaptive-width banners instead of standard ones.
    bool SmartBanner() const;
    void setSmartBanner(bool smart);

  private:
    Runtime& runtime_;
    std::int32_t timeReloadAds_ = kDefaultTimeReloadAds;
    bool disableBannerAds_ = false;
    std::int32_t banerPosition_ = 1;
};

}  // namespace kerbside
