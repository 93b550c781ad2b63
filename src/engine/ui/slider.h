#pragma once
// Slider: a value between minValue and maxValue, left to right. Scene fields
// "minValue", "maxValue", "value", "wholeNumbers", "interactable" and "onValueChanged"
// (bindings, see ui_binding.h; a call without its own "arg" receives the new value as a
// float). Operation "setValue" (float).
//
// The value read is always inside the range (and whole with wholeNumbers), even when a
// file or a script wrote something outside it or the range moved afterwards. A range
// given upside down (min above max) is used the right way round.

#include <vector>

#include "engine/core/reflect/type_registry.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_binding.h"

namespace kerbside {

class Slider : public Selectable {
  public:
    static constexpr const char* kTypeName = "Slider";
    static void reflect(TypeBuilder<Slider>& t);

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    std::vector<UiBinding> onValueChanged;

    float value() const;
    // 0 at the low end, 1 at the high end; 0 for an empty range.
    float normalizedValue() const;

    // Moves the value (clamped, rounded) and runs onValueChanged when it changed, as when
    // the player moves the handle. A value that is not a number is refused with an error.
    void setValue(float value);
    void setNormalizedValue(float fraction);
    // The same without running the bindings: for code showing a saved value.
    void setValueWithoutNotify(float value);

  private:
    float constrain(float value) const;
    bool store(float value);  // false when refused

    float value_ = 0;
};

}  // namespace kerbside
