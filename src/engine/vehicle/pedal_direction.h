#pragma once
// PedalDirection: with the automatic gearbox the two pedals also choose the direction,
// as in most touch-screen driving games, since the on-screen layout has no selector. A
// pedal pressed from a standstill sets off its way (gas forward, brake backward); a
// pedal pressed while the car rolls the other way brakes it. Braking to a stop and
// holding the brake therefore keeps the car standing: only a fresh press from rest
// reverses. In reverse the brake pedal drives and the gas pedal brakes.

namespace kerbside {

class PedalDirection {
  public:
    // +1 to select a forward gear, -1 reverse, 0 to keep the gear.
    struct Result {
        float drive = 0;  // throttle for the gear engaged
        float brake = 0;
        int select = 0;
    };

    // `reversing` is whether reverse is the gear engaged (or being engaged).
    Result update(float gas, float brake, float forwardSpeed, bool reversing);

  private:
    bool gasDown_ = false;
    bool brakeDown_ = false;
    bool gasFromRest_ = false;
    bool brakeFromRest_ = false;
};

}  // namespace kerbside
