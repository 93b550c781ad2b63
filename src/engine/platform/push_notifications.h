#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kerbside {

class Runtime;

// The push-notification service: started with the application's identifier and a
// handler that hears each notification the player opens. A runtime service:
// runtime.service<PushNotifications>().
//
// The handler always runs on the main thread, at the start of a frame, whichever thread
// reported the notification. A notification opened before start() (the one that
// launched the game) waits and reaches the handler once the service starts. Starting
// again (the menu starts the services each time it runs) replaces the handler: one
// handler at a time, so no notification is heard twice.
class PushNotifications {
  public:
    using OpenedHandler = std::function<void(const std::string& payload)>;
    // Notifications opened before start() beyond this many are dropped, oldest first.
    static constexpr std::size_t kWaitingLimit = 16;

    explicit PushNotifications(Runtime& runtime);
    PushNotifications(const PushNotifications&) = delete;
    PushNotifications& operator=(const PushNotifications&) = delete;

    // The identifier has the form 8-4-4-4-12 hexadecimal digits; anything else is refused
    // with an error and the service stays as it was.
    void start(const std::string& applicationId, OpenedHandler onOpened);
    bool started() const { return started_; }
    const std::string& applicationId() const { return applicationId_; }

    // As if the player opened a notification carrying `payload`. Any thread.
    void simulateOpened(const std::string& payload);

  private:
    void deliver(const std::string& payload);

    Runtime& runtime_;
    bool started_ = false;
    std::string applicationId_;
    OpenedHandler onOpened_;
    std::vector<std::string> waiting_;
};

}  // namespace kerbside
