// The garage: the car showcase and the ownership flags. Every drive from the menu uses
// car 18, so browsing and buying change nothing.

#include "engine/core/reflect/field_refs.h"
#include "engine/core/runtime.h"
#include "engine/store/preference_store.h"
#include "frontend/main_menu.h"
#include "state/saved_keys.h"

namespace kerbside {

void MainMenu::loadCarOwnership() {
    for (int car = 0; car < keys::kCarCount; ++car)
        if (std::int32_t* owned = refs::at(*this, CarStatus, car))
            *owned = runtime().prefs().getInt(*keys::carKey(car));
}

void MainMenu::CarDecisionFunc() {
    show(Cars);
    powerValue = carpower;
    speedValue = carspeed;
    HandlingValue = carhandling;
}

void MainMenu::RightGarage() {}
void MainMenu::LeftGarage() {}
void MainMenu::BuyThroughCash() {}
void MainMenu::BuyThroughGold() {}
void MainMenu::CarValueFunctok() {}
void MainMenu::AnotherFunction() {}

}  // namespace kerbside
