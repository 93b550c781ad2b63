// The controller's frame: the car's speed for everyone who reads it this frame, the
// revive offer's countdown, and the indicator turn check.

#include <cmath>
#include <string>

#include "ads/base_mobile_ads_sdk_manager.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_dashboard_button.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "level/my_game_manager.h"

namespace kerbside {

namespace {

// The countdown as the offer shows it: whole seconds, rounded down, from 4 to 0. The frame
// that runs it out may leave the timer a hair below 0; that still reads 0, never -1.
std::string wholeSeconds(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return "0";
    return std::to_string(static_cast<long long>(std::floor(std::fmin(seconds, 1e9f))));
}

}  // namespace

void MyGameManager::update() {
    if (VehicleController* car = PlayerCarScript.get()) CurrentSpeed = car->speed();
    const auto seconds = static_cast<float>(runtime().time().deltaTime());
    if (reviveBool) reviveCountdown(seconds);
    indicatorTurnCheck(FrontWheel ? FrontWheel->steerAngle() : 0.0f, seconds);
}

void MyGameManager::reviveCountdown(float seconds) {
    // The offer is not used up behind an advert: the player may be watching the very video
    // that revives the lesson.
    if (BaseMobileAdsSDKManager::Instance(runtime()).isAdOnScreen()) return;
    revivetimer -= seconds;
    const std::string shown = wholeSeconds(revivetimer);
    if (Text* t = RDtext.get()) t->text = shown;
    if (Text* t = RMtext.get()) t->text = shown;
    if (revivetimer <= 0) {
        LevelFailedFunc();
        reviveBool = false;
    }
}

void MyGameManager::indicatorTurnCheck(float steerDegrees, float seconds) {
    if (!indicatorBool) return;
    const bool turning = CurrentSpeed > 10 &&
                         ((indicatorBool3 && steerDegrees > 20) || (indicatorBool2 && steerDegrees < -20));
    if (!turning) return;
    IndicatorTimer += seconds;
    if (!(IndicatorTimer > 0.4f)) return;
    if (IndicatorSide == 2) {
        indicatorBool3 = false;
        setShown(IndicatorUsed, true);
        startSequence(OFFRules(36));
        RightonFunction();
        if (VehicleDashboardButton* button = RightIndicator.get())
            button->Toggle();
        else
            configError("RightIndicator is not set; the car's indicator lamps are not switched");
    } else if (IndicatorSide == 1) {
        indicatorBool2 = false;
        setShown(IndicatorUsed, true);
        startSequence(OFFRules(36));
        LeftOnFunction();
        if (VehicleDashboardButton* button = LeftIndicator.get())
            button->Toggle();
        else
            configError("LeftIndicator is not set; the car's indicator lamps are not switched");
    } else {
        return;
    }
    IndicatorTimer = 0;
    addCash(100);
}

}  // namespace kerbside
