#pragma once
// DriveReadout: the two live numbers of the drive, the lesson's cash score and the car's
// speed, written into their text widgets. The controller keeps both values (CurrentCash,
// which the verdicts, the seat belt and the indicator change; CurrentSpeed, which its frame
// step reads from the car); this component only shows them, after every update of the
// frame, and rewrites a text only when its number changes.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace kerbside {

class MyGameManager;
class Text;
template <class T>
class TypeBuilder;

class DriveReadout : public Component {
  public:
    static constexpr const char* kTypeName = "DriveReadout";
    static void reflect(TypeBuilder<DriveReadout>& t);

    Handle<MyGameManager> manager;
    Handle<Text> cashText;   // the lesson's cash score, in whole units
    Handle<Text> speedText;  // the car's speed in whole km/h

    void start() override;
    void lateUpdate() override;

    // The speed as the display reads it: rounded, forwards or backwards alike, at most
    // 999; a speed that is not a number reads 0.
    static std::int32_t shownSpeed(float kmh);

  private:
    std::optional<std::int32_t> cashShown_, speedShown_;
};

}  // namespace kerbside
