#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

// The analytics service's component, on the object AnalyticsUtils keeps across scene
// loads. It hands the application key to the analytics client and, when the game quits,
// asks the client to send what it still holds (what it cannot send waits in the outbox).
// The key is not an editor field: it is a secret given by the code that starts the service.
class AnalyticsService : public Component {
  public:
    static constexpr const char* kTypeName = "AnalyticsService";

    void setUp(const std::string& applicationKey);
    void onApplicationQuit() override;
};

}  // namespace kerbside
