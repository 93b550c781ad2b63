#pragma once

#include <string>

#include "ads/ad_types.h"

namespace kerbside {

class AnalyticsClient;
class Runtime;

// Passes each analytics event of the advertising facade on to the analytics client as
// the event "Ads" with the parameters "action" and "message", and sends it at once.
// Safe to call from any thread: the client is looked up once, when the listener is made.
class AnalyticListenner : public IAnalyticListener {
  public:
    static constexpr const char* kEventName = "Ads";

    explicit AnalyticListenner(Runtime& runtime);
    void LogEvent(const std::string& action, const std::string& message) override;

  private:
    AnalyticsClient& client_;
};

}  // namespace kerbside
