// The level's script of traffic and pedestrians: zones along the route toggle groups,
// place pedestrians at their spots, swap the general traffic for special sets, and
// release the lane blockers one after another.

#include <cstdint>

#include "level/my_game_manager.h"

namespace kerbside {

// The group follows its flag, not its own state: a group the scene starts with switched
// on but whose flag the set-up did not set needs two zones to go off.
void MyGameManager::toggleGroup(bool& flag, const ObjectList& groups, std::string_view field,
                                std::int32_t group) {
    flag = !flag;
    setEntryShown(groups, field, group, flag);
}

void MyGameManager::P1B() {
    toggleGroup(p1b, KERBSIDE_FIELD(Traffics), 0);
}
void MyGameManager::P2B() {
    toggleGroup(p2b, KERBSIDE_FIELD(Traffics), 1);
}
void MyGameManager::P3B() {
    toggleGroup(p3b, KERBSIDE_FIELD(Traffics), 2);
}
void MyGameManager::P4B() {
    toggleGroup(p4b, KERBSIDE_FIELD(Traffics), 3);
}
void MyGameManager::P5B() {
    toggleGroup(p5b, KERBSIDE_FIELD(Traffics), 4);
}
// Traffic group 5 has no toggle: once on, it stays on.
void MyGameManager::P6B() {
    toggleGroup(p6b, KERBSIDE_FIELD(Traffics), 6);
}
void MyGameManager::P7B() {
    toggleGroup(p7b, KERBSIDE_FIELD(Traffics), 7);
}
void MyGameManager::P8B() {
    toggleGroup(p8b, KERBSIDE_FIELD(Traffics), 8);
}
void MyGameManager::P9B() {
    toggleGroup(p9b, KERBSIDE_FIELD(Traffics), 9);
}

// Pedestrian group 2 has no toggle either; P3 is group 3's.
void MyGameManager::P1() {
    toggleGroup(p1, KERBSIDE_FIELD(Pedestrians), 0);
}
void MyGameManager::P2() {
    toggleGroup(p2, KERBSIDE_FIELD(Pedestrians), 1);
}
void MyGameManager::P3() {
    toggleGroup(p3, KERBSIDE_FIELD(Pedestrians), 3);
}

void MyGameManager::PAS1() {
    setEntryShown(KERBSIDE_FIELD(PedAtSpot), 0, true);
}
void MyGameManager::PAS2() {
    setEntryShown(KERBSIDE_FIELD(PedAtSpot), 1, true);
}
void MyGameManager::PAS3() {
    setEntryShown(KERBSIDE_FIELD(PedAtSpot), 2, true);
}
void MyGameManager::PAS4() {
    setEntryShown(KERBSIDE_FIELD(PedAtSpot), 3, true);
}
void MyGameManager::PAS5() {
    setEntryShown(KERBSIDE_FIELD(PedAtSpot), 4, true);
}
void MyGameManager::PAS6() {
    setEntryShown(KERBSIDE_FIELD(PedAtSpot), 5, true);
}
void MyGameManager::PAS7() {
    setEntryShown(KERBSIDE_FIELD(PedAtSpot), 6, true);
}

void MyGameManager::OFFALLTRAFFIC() {
    setShown(KERBSIDE_FIELD(AllTraffic), false);
    setShown(KERBSIDE_FIELD(DonotPasstraffic), true);
}

void MyGameManager::OFFALLTRAFFIC2() {
    setShown(KERBSIDE_FIELD(Passwithcaretraffic), true);
}
void MyGameManager::OFFALLTRAFFIC3() {
    setShown(KERBSIDE_FIELD(AllTraffic), false);
}
void MyGameManager::OnTestTraffic() {
    setShown(KERBSIDE_FIELD(TestTraffic), true);
}
void MyGameManager::OnAllTraffic() {
    setShown(KERBSIDE_FIELD(AllTraffic), true);
}
void MyGameManager::TAS4() {
    setShown(KERBSIDE_FIELD(tas4), true);
}

// The blockers open in the order 0, 2, 1, 3, 4, 5, at 2, 14, 18, 22, 32 and 42 s after
// the zone. A second pass through the zone runs a second chain beside the first.
void MyGameManager::Caller() {
    startSequence(LS1());
}

TimedSequence MyGameManager::LS1() {
    co_await wait(2);
    setEntryShown(KERBSIDE_FIELD(LaneStopper), 0, false);
    startSequence(LS2());
}

TimedSequence MyGameManager::LS2() {
    co_await wait(12);
    setEntryShown(KERBSIDE_FIELD(LaneStopper), 2, false);
    startSequence(LS3());
}

TimedSequence MyGameManager::LS3() {
    co_await wait(4);
    setEntryShown(KERBSIDE_FIELD(LaneStopper), 1, false);
    startSequence(LS4());
}

TimedSequence MyGameManager::LS4() {
    co_await wait(4);
    setEntryShown(KERBSIDE_FIELD(LaneStopper), 3, false);
    startSequence(LS5());
}

TimedSequence MyGameManager::LS5() {
    co_await wait(10);
    setEntryShown(KERBSIDE_FIELD(LaneStopper), 4, false);
    startSequence(LS6());
}

TimedSequence MyGameManager::LS6() {
    co_await wait(10);
    setEntryShown(KERBSIDE_FIELD(LaneStopper), 5, false);
}

}  // namespace kerbside
