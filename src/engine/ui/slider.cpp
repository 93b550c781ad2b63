/*
 * Keeps a slider's number and passes it through constrain both on writing and on reading, because
 * the range fields are public and a scene file fills value_ directly. The setters end in store,
 * which refuses NaN; bindings run from setValue, which setNormalizedValue also goes through.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace kerbside {

void Slider::reflect(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("value", &Slider::value_);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    reflectSelectable(t);
    t.field("onValueChanged", &Slider::onValueChanged).required();
    t.op("setValue", &Slider::setValue);
}

float Slider::constrain(float value) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    const float v = std::clamp(value, lo, hi);
    if (!wholeNumbers) return v;
    // Rounded inside the range: a range such as 0.5..0.7 holds no whole number.
    const float rounded = std::round(v);
    // For 0.5..0.7, 0.6 rounds to 1, which is above hi, so 0.6 is returned unrounded.
    return rounded < lo || rounded > hi ? v : rounded;
}

float Slider::value() const {
    // NaN would pass through std::clamp unchanged, so it reads as minValue.
    return constrain(std::isnan(value_) ? minValue : value_);
}

float Slider::normalizedValue() const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    return hi > lo ? (value() - lo) / (hi - lo) : 0.0f;
}

bool Slider::store(float value) {
    if (std::isnan(value)) {
        runtime().log().error("Slider on " + gameObject().path() + ": value refused: not a number");
        return false;
    }
    value_ = constrain(value);
    return true;
}

void Slider::setValue(float value) {
    // Compared with the constrained reading, not raw value_: pulling an out-of-range number back
    // inside does not count as a change.
    const float before = this->value();
    if (!store(value) || value_ == before) return;
    runBindings(*this, "onValueChanged", onValueChanged, value_);
}

void Slider::setNormalizedValue(float fraction) {
    if (std::isnan(fraction)) {
        // Called for its error message; NaN is never stored.
        store(fraction);
        return;
    }
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    setValue(lo + (hi - lo) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::setValueWithoutNotify(float value) {
    store(value);
}

}  // namespace kerbside
