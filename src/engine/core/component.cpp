/*
 * Passes a component's requests on to the lifecycle code and to the runtime's handle table,
 * scheduler and log. The runtime is reached through the owning scene object without a null test,
 * so these calls need an attached component; only the destructor allows for one without an object.
 */
#include "engine/core/component.h"

#include "engine/core/lifecycle.h"
#include "engine/core/runtime.h"

namespace kerbside {

Component::~Component() {
    // From here on, handles to this component read as empty instead of pointing at freed memory.
    if (object_) object_->runtime().handles().remove(id_);
}

Transform& Component::transform() const {
    return object_->transform();
}
Runtime& Component::runtime() const {
    return object_->runtime();
}
const std::string& Component::typeName() const {
    return type_->name();
}
Handle<Component> Component::handle() const {
    return {&object_->runtime().handles(), id_};
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the lifecycle call, so code reached from there that asks for the same value
    // returns at the test above.
    enabled_ = enabled;
    if (enabled)
        Lifecycle::enable(*this);
    else
        Lifecycle::disable(*this);
}

void Component::invoke(const std::string& operation, double delay) {
    runtime().scheduler().scheduleCall(*this, operation, delay);
}

void Component::invokeRepeating(const std::string& operation, double delay, double repeatRate) {
    // Negated so that NaN is caught along with 0 and negative rates.
    if (!(repeatRate > 0)) {
        runtime().log().error(typeName() + ": invokeRepeating(\"" + operation +
                              "\") needs a repeat rate above 0; called once instead");
        invoke(operation, delay);
        return;
    }
    runtime().scheduler().scheduleCall(*this, operation, delay, repeatRate);
}

void Component::cancelInvoke(const std::string& operation) {
    runtime().scheduler().cancelCalls(*this, &operation);
}
void Component::cancelInvoke() {
    runtime().scheduler().cancelCalls(*this, nullptr);
}
bool Component::isInvoking(const std::string& operation) const {
    return runtime().scheduler().isScheduled(*this, operation);
}

void Component::startSequence(TimedSequence sequence) {
    runtime().scheduler().startSequence(*this, std::move(sequence));
}

}  // namespace kerbside
