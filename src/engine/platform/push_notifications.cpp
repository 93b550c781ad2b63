/*
 * Turns each opened notification into a main-thread task that ends in deliver, which calls the
 * handler or, before start, parks the payload in waiting_. A successful start sends the parked
 * payloads back through the same queue. simulateOpened only posts a task and leaves the shared
 * fields to deliver, which is why other threads may call it.
 */
#include "engine/platform/push_notifications.h"

#include <utility>

#include "engine/core/runtime.h"
#include "engine/platform/guid_text.h"

namespace kerbside {

PushNotifications::PushNotifications(Runtime& runtime) : runtime_(runtime) {}

// Both checks come before the first assignment, so a refused restart keeps the earlier identifier
// and handler.
void PushNotifications::start(const std::string& applicationId, OpenedHandler onOpened) {
    if (!isGuidText(applicationId)) {
        runtime_.log().error(
            "push notifications: the application identifier \"" + applicationId +
            "\" is not of the form 8-4-4-4-12 hexadecimal digits; the service is not started");
        return;
    }
    if (!onOpened) {
        runtime_.log().error("push notifications: start was given no handler for opened notifications");
        return;
    }
    applicationId_ = applicationId;
    onOpened_ = std::move(onOpened);
    started_ = true;
    runtime_.log().log("push notifications: started for " + applicationId_);
    // The notification that launched the game reaches the handler once someone listens.
    std::vector<std::string> waiting = std::move(waiting_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    waiting_.clear();
    // Posting instead of calling keeps the handler from running inside start.
    for (const std::string& payload : waiting) {
        runtime_.mainThread().post([this, payload] { deliver(payload); });
    }
}

void PushNotifications::simulateOpened(const std::string& payload) {
    runtime_.mainThread().post([this, payload] { deliver(payload); });
}

void PushNotifications::deliver(const std::string& payload) {
    if (!started_) {
        // With 16 waiting, the 17th pushes out the first, leaving the 2nd to the 17th in order.
        if (waiting_.size() == kWaitingLimit) {
            runtime_.log().warning("push notifications: more than " + std::to_string(kWaitingLimit) +
                                   " opened before the service started; the oldest is dropped");
            waiting_.erase(waiting_.begin());
        }
        waiting_.push_back(payload);
        return;
    }
    // A copy: the handler may start the service again and replace itself.
    OpenedHandler handler = onOpened_;
    handler(payload);
}

}  // namespace kerbside
