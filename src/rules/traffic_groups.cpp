// The level's script of traffic and pedestrians: zones along the route toggle groups,
// place pedestrians at their spots, swap the general traffic for special sets, and
// release the lane blockers one after another.

#include <cstdint>

#include "level/my_game_manager.h"

namespace kerbside {

// The group follows its flag, not its own state: a group the scene starts with switched
// on but whose flag the set-up did not set needs two zones to go off.
void MyGameManager::toggleGroup(bool& flag, const ObjectList& groups, std::int32_t group) {
    flag = !flag;
    setEntryShown(groups, group, flag);
}

void MyGameManager::P1B() {
    toggleGroup(p1b, Traffics, 0);
}
void MyGameManager::P2B() {
    toggleGroup(p2b, Traffics, 1);
}
void MyGameManager::P3B() {
    toggleGroup(p3b, Traffics, 2);
}
void MyGameManager::P4B() {
    toggleGroup(p4b, Traffics, 3);
}
void MyGameManager::P5B() {
    toggleGroup(p5b, Traffics, 4);
}
// Traffic group 5 has no toggle: once on, it stays on.
void MyGameManager::P6B() {
    toggleGroup(p6b, Traffics, 6);
}
void MyGameManager::P7B() {
    toggleGroup(p7b, Traffics, 7);
}
void MyGameManager::P8B() {
    toggleGroup(p8b, Traffics, 8);
}
void MyGameManager::P9B() {
    toggleGroup(p9b, Traffics, 9);
}

// Pedestrian group 2 has no toggle either; P3 is group 3's.
void MyGameManager::P1() {
    toggleGroup(p1, Pedestrians, 0);
}
void MyGameManager::P2() {
    toggleGroup(p2, Pedestrians, 1);
}
void MyGameManager::P3() {
    toggleGroup(p3, Pedestrians, 3);
}

void MyGameManager::PAS1() {
    setEntryShown(PedAtSpot, 0, true);
}
void MyGameManager::PAS2() {
    setEntryShown(PedAtSpot, 1, true);
}
void MyGameManager::PAS3() {
    setEntryShown(PedAtSpot, 2, true);
}
void MyGameManager::PAS4() {
    setEntryShown(PedAtSpot, 3, true);
}
void MyGameManager::PAS5() {
    setEntryShown(PedAtSpot, 4, true);
}
void MyGameManager::PAS6() {
    setEntryShown(PedAtSpot, 5, true);
}
void MyGameManager::PAS7() {
    setEntryShown(PedAtSpot, 6, true);
}

void MyGameManager::OFFALLTRAFFIC() {
    setShown(AllTraffic, false);
    setShown(DonotPasstraffic, true);
}

void MyGameManager::OFFALLTRAFFIC2() {
    setShown(Passwithcaretraffic, true);
}
void MyGameManager::OFFALLTRAFFIC3() {
    setShown(AllTraffic, false);
}
void MyGameManager::OnTestTraffic() {
    setShown(TestTraffic, true);
}
void MyGameManager::OnAllTraffic() {
    setShown(AllTraffic, true);
}
void MyGameManager::TAS4() {
    setShown(tas4, true);
}

// The blockers open in the order 0, 2, 1, 3, 4, 5, at 2, 14, 18, 22, 32 and 42 s after
// the zone. A second pass through the zone runs a second chain beside the first.
void MyGameManager::Caller() {
    startSequence(LS1());
}

TimedSequence MyGameManager::LS1() {
    co_await wait(2);
    setEntryShown(LaneStopper, 0, false);
    startSequence(LS2());
}

TimedSequence MyGameManager::LS2() {
    co_await wait(12);
    setEntryShown(LaneStopper, 2, false);
    startSequence(LS3());
}

TimedSequence MyGameManager::LS3() {
    co_await wait(4);
    setEntryShown(LaneStopper, 1, false);
    startSequence(LS4());
}

TimedSequence MyGameManager::LS4() {
    co_await wait(4);
    setEntryShown(LaneStopper, 3, false);
    startSequence(LS5());
}

TimedSequence MyGameManager::LS5() {
    co_await wait(10);
    setEntryShown(LaneStopper, 4, false);
    startSequence(LS6());
}

TimedSequence MyGameManager::LS6() {
    co_await wait(10);
    setEntryShown(LaneStopper, 5, false);
}

}  // namespace kerbside
