// The dashboard's buttons: engine, seat belt (judged: +250 for the first fastening of a
// level, -50 and a mistake for unfastening), indicators, hazard lights, horn, the hint
// arrows and the gear-shift control of the semi-automatic gearbox.

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/vehicle/vehicle_controller.h"
#include "level/my_game_manager.h"
#include "level/verdict_table.h"

namespace kerbside {

// Works as a toggle. Only switching on reaches the body and lifts all its constraints; switching
// off just puts the button light out.
void MyGameManager::EngineStartFunction() {
    engineOn = !engineOn;
    setShown(enginebuttonlight, engineOn);
    if (!engineOn) return;  // a released car stays free
    SceneObject* car = PlayerCar.get();
    Rigidbody* body = car ? car->getComponent<Rigidbody>() : nullptr;
    if (body)
        body->constraints = kFreezeNone;
    else
        configError("the player car has no physics body to release");
}

// Flips the belt. The first fastening after resetDashboard gives SeatBeltOn, later ones only light
// the lamp, while each unfastening outside multiplayer gives SeatBeltOff. Fasten, unfasten, fasten
// therefore gives two verdicts, not three.
void MyGameManager::seatbeltFucntion() {
    runtime().log().error("an ix " + std::to_string(LevelValue));
    if (LevelValue <= 0) {
        if (SceneObject* buttons = runtime().scenes().find("GAMEPLAYBUTTONS")) buttons->setActive(false);
    }
    seatbelton = !seatbelton;
    if (!seatbelton) {
        setShown(seatbeltlight, false);
        if (ismultiplayer) return;
        giveVerdict(Verdict::SeatBeltOff);
        return;
    }
    setShown(seatbeltlight, true);
    if (!seatbeltonFirstTime) return;
    if (!ismultiplayer) giveVerdict(Verdict::SeatBeltOn);
    // Spent in multiplayer too, although no verdict was given there.
    seatbeltonFirstTime = false;
}

// Points at the next step still to do, engine before belt. Finding the engine off also sets
// SeatBeltbool, without which SeatBeltArrowShower shows nothing.
void MyGameManager::GasArrowShower() {
    if (!engineOn) {
        setShown(GasArrow, true);
        SeatBeltbool = true;
    } else if (!seatbelton) {
        setShown(SeatBeltArrow, true);
    }
}

void MyGameManager::SeatBeltArrowShower() {
    if (!seatbelton && SeatBeltbool && engineOn) setShown(SeatBeltArrow, true);
}

// Every press restarts IndicatorTimer, so indicatorTurnCheck counts its 0.4 seconds afresh. That
// check also calls this to switch a used indicator off, which works only while LeftON is still
// true.
void MyGameManager::LeftOnFunction() {
    IndicatorTimer = 0;
    LeftON = !LeftON;
    if (!LeftON) {
        setShown(LeftLight, false);
        indicatorBool2 = false;
        return;
    }
    setShown(LeftLight, true);
    setShown(RightLight, false);
    RightON = false;
    indicatorBool3 = false;
    indicatorBool2 = true;
    // Tells indicatorTurnCheck which side to reward and switch off: 1 is left, 2 is right. It
    // keeps its value when the indicator goes off.
    IndicatorSide = 1;
}

void MyGameManager::RightonFunction() {
    IndicatorTimer = 0;
    RightON = !RightON;
    if (!RightON) {
        setShown(RightLight, false);
        indicatorBool3 = false;
        return;
    }
    setShown(RightLight, true);
    setShown(LeftLight, false);
    LeftON = false;
    indicatorBool2 = false;
    indicatorBool3 = true;
    IndicatorSide = 2;
}

// Only schedules the hiding of the panel in the IndicatorUsed row, after waitTime; it shows
// nothing itself.
void MyGameManager::IndicatorFunction() {
    startSequence(hideLater(&verdictRow(Verdict::IndicatorUsed)));
}
// While this flag is false, indicatorTurnCheck returns before counting, so no turn earns cash and
// IndicatorTimer stands still.
void MyGameManager::IndicatorBoolDisablerFunc() {
    indicatorBool = false;
}
void MyGameManager::IndicatorBoolEnablerFunc() {
    indicatorBool = true;
}

void MyGameManager::hazardFunction() {
    hazardon = !hazardon;
    setShown(hazardlight, hazardon);
}

void MyGameManager::Horn() {
    playOnCamera(horn);
}

// The gear control is shown even when there is no car to set.
void MyGameManager::SemiAutomatic() {
    if (VehicleController* car = PlayerCarScript.get())
        car->semiAutomatic = true;
    else
        configError("there is no player car to give the semi-automatic gearbox");
    setShown(Gear, true);
}

void MyGameManager::SemiAutomaticOFF() {
    if (VehicleController* car = PlayerCarScript.get())
        car->semiAutomatic = false;
    else
        configError("there is no player car to give the automatic gearbox");
    setShown(Gear, false);
}

}  // namespace kerbside
