/*
 * Pairs the zones a car can meet with controller calls, in three constant arrays handed out as
 * read-only spans. The detector walks a whole array on each trigger event and acts on the rows
 * whose literal equals the zone's name or tag. The tables are linked through the detector's state:
 * a stay row clears the flag it names, an exit row can set it again, and the corner rows count up
 * on entry and down on exit. Each array states its length, which must match its rows, because
 * missing ones would be filled in as blank rows.
 */
#include "rules/driving_rule_tables.h"

#include <array>

#include "level/my_game_manager.h"
#include "rules/driving_rules.h"

namespace kerbside {

namespace {

using M = MyGameManager;
using R = DrivingRules;

// Entering a zone. There is no speed zone for 10, 20 or 90 km/h, and a limit holds until
// the next speed zone. "PYes" and "PYesYes" are crossing boxes somebody walks on.
constexpr std::array<EnterRow, 80> kEnter{{
    {ZoneMatch::Name, "ID", &M::IndicatorBoolDisablerFunc, EnterStep::None, false},
    {ZoneMatch::Tag, "DoubleLine", &M::DoubleLineFunction, EnterStep::None, false},
    {ZoneMatch::Tag, "Enter", &M::EnterFromHere, EnterStep::None, true},
    {ZoneMatch::Tag, "DoNotEnter", &M::DonotEnter, EnterStep::None, true},
    {ZoneMatch::Tag, "UTF", &M::UTFFunc, EnterStep::None, true},
    {ZoneMatch::Tag, "UTNF", &M::UTNFFunc, EnterStep::None, true},
    {ZoneMatch::Tag, "UTI", &M::UTIFunction, EnterStep::None, false},
    {ZoneMatch::Tag, "RT", &M::RTFUnnc, EnterStep::None, true},
    {ZoneMatch::Tag, "NRT", &M::NRTFUnnc, EnterStep::None, true},
    {ZoneMatch::Tag, "NRTI", &M::NRTIFunction, EnterStep::None, false},
    {ZoneMatch::Tag, "NP", &M::NPIFuntion, EnterStep::None, false},
    {ZoneMatch::Tag, "RO", &M::RSFFunct, EnterStep::None, true},
    {ZoneMatch::Tag, "OW", &M::RSFFunct, EnterStep::None, true},
    {ZoneMatch::Tag, "OWN", &M::RSNFFunct, EnterStep::None, true},
    {ZoneMatch::Tag, "DNP", &M::RSNFFunct, EnterStep::None, true},
    {ZoneMatch::Tag, "RSNF", &M::RSNFFunct, EnterStep::None, true},
    {ZoneMatch::Tag, "KRNF", &M::RSNFFunct, EnterStep::None, false},
    {ZoneMatch::Tag, "DHI", &M::DHIFUBNC, EnterStep::None, false},
    {ZoneMatch::Tag, "ROI", &M::ROInstruction, EnterStep::None, false},
    {ZoneMatch::Tag, "SRI", &M::SRIFucntion, EnterStep::None, false},
    {ZoneMatch::Tag, "LO", &M::RSFFunct, EnterStep::None, true},
    {ZoneMatch::Tag, "LOI", &M::LOInstruction, EnterStep::None, false},
    {ZoneMatch::Tag, "SORI", &M::SORInstruction, EnterStep::None, false},
    {ZoneMatch::Tag, "BTR", &M::BTRInstruction, EnterStep::None, false},
    {ZoneMatch::Tag, "BLTRI", &M::BLTRIFunct, EnterStep::None, false},
    {ZoneMatch::Tag, "SSI", &M::SSIFunc, EnterStep::None, false},
    {ZoneMatch::Tag, "RoundI", &M::RoundIFunction, EnterStep::None, false},
    {ZoneMatch::Tag, "P1B", &M::P1B, EnterStep::None, false},
    {ZoneMatch::Tag, "P2B", &M::P2B, EnterStep::None, false},
    {ZoneMatch::Tag, "P3B", &M::P3B, EnterStep::None, false},
    {ZoneMatch::Tag, "P4B", &M::P4B, EnterStep::None, false},
    {ZoneMatch::Tag, "P5B", &M::P5B, EnterStep::None, false},
    {ZoneMatch::Tag, "P6B", &M::P6B, EnterStep::None, false},
    {ZoneMatch::Tag, "RCI", &M::RoadClosedFunction, EnterStep::None, false},
    {ZoneMatch::Tag, "RUCI", &M::RoadUCFunction, EnterStep::None, false},
    {ZoneMatch::Tag, "OWI", &M::OneWayFunction, EnterStep::None, false},
    {ZoneMatch::Tag, "SBI", &M::SBIFUNC, EnterStep::None, false},
    {ZoneMatch::Tag, "PI", &M::PedIFunc, EnterStep::None, false},
    {ZoneMatch::Tag, "SZI", &M::SZIFUNC, EnterStep::None, false},
    {ZoneMatch::Tag, "SLI", &M::SLIFunc, EnterStep::None, false},
    {ZoneMatch::Tag, "KRI", &M::KRIFUNC, EnterStep::None, false},
    {ZoneMatch::Tag, "KLI", &M::KLIFUNC, EnterStep::None, false},
    {ZoneMatch::Tag, "DPI", &M::DPIFUNC, EnterStep::None, false},
    {ZoneMatch::Tag, "QLI", &M::QLIFUNC, EnterStep::None, false},
    {ZoneMatch::Tag, "PWCI", &M::PWCIFUNC, EnterStep::None, false},
    {ZoneMatch::Name, "IndicatorI", &M::IndicatorIFunc, EnterStep::None, false},
    {ZoneMatch::Tag, "P7B", &M::P7B, EnterStep::None, false},
    {ZoneMatch::Tag, "P8B", &M::P8B, EnterStep::None, false},
    {ZoneMatch::Tag, "P9B", &M::P9B, EnterStep::None, false},
    {ZoneMatch::Tag, "P1", &M::P1, EnterStep::None, false},
    {ZoneMatch::Tag, "P2", &M::P2, EnterStep::None, false},
    {ZoneMatch::Tag, "P3", &M::P3, EnterStep::None, false},
    {ZoneMatch::Name, "PYes", &M::RSNFFunct, EnterStep::None, false},
    {ZoneMatch::Name, "PYesYes", &M::RSNFFunct, EnterStep::None, false},
    {ZoneMatch::Tag, "PAS1", &M::PAS1, EnterStep::None, false},
    {ZoneMatch::Tag, "PAS2", &M::PAS2, EnterStep::None, false},
    {ZoneMatch::Tag, "PAS3", &M::PAS3, EnterStep::None, false},
    {ZoneMatch::Tag, "PAS4", &M::PAS4, EnterStep::None, false},
    {ZoneMatch::Tag, "PAS5", &M::PAS5, EnterStep::None, false},
    {ZoneMatch::Tag, "PAS6", &M::PAS6, EnterStep::None, false},
    {ZoneMatch::Tag, "PAS7", &M::PAS7, EnterStep::None, false},
    {ZoneMatch::Name, "OAT", &M::OFFALLTRAFFIC, EnterStep::None, false},
    {ZoneMatch::Name, "OAAT", &M::OFFALLTRAFFIC2, EnterStep::None, false},
    {ZoneMatch::Name, "OAAT3", &M::OFFALLTRAFFIC3, EnterStep::None, false},
    {ZoneMatch::Name, "OAAAF", &M::TAS4, EnterStep::None, false},
    {ZoneMatch::Name, "OAAAAF", &M::Caller, EnterStep::None, false},
    {ZoneMatch::Name, "TestTraffic", &M::OnTestTraffic, EnterStep::None, false},
    {ZoneMatch::Name, "OnAllTraffic", &M::OnAllTraffic, EnterStep::None, false},
    {ZoneMatch::Name, "ParkInReverse", &M::ParkinReverse, EnterStep::None, false},
    {ZoneMatch::Tag, "30", nullptr, EnterStep::SpeedLimit, false},
    {ZoneMatch::Tag, "40", nullptr, EnterStep::SpeedLimit, false},
    {ZoneMatch::Tag, "50", nullptr, EnterStep::SpeedLimit, false},
    {ZoneMatch::Tag, "60", nullptr, EnterStep::SpeedLimit, false},
    {ZoneMatch::Tag, "70", nullptr, EnterStep::SpeedLimit, false},
    {ZoneMatch::Tag, "80", nullptr, EnterStep::SpeedLimit, false},
    {ZoneMatch::Tag, "100", nullptr, EnterStep::SpeedLimit, false},
    {ZoneMatch::Tag, "1", nullptr, EnterStep::ParkingCorner, false},
    {ZoneMatch::Tag, "2", nullptr, EnterStep::ParkingCorner, false},
    {ZoneMatch::Tag, "3", nullptr, EnterStep::ParkingCorner, false},
    {ZoneMatch::Tag, "4", nullptr, EnterStep::ParkingCorner, false},
}};

// Staying in a zone, once per physics step. A "Parking" zone named "AngleParking" is the
// angle-parking bay, which completes through its four corners instead.
constexpr std::array<StayRow, 5> kStay{{
    {ZoneMatch::Tag, "Parking", "AngleParking", &R::MissionCompleteBool, 0, &M::CompleteWindow},
    {ZoneMatch::Tag, "Stop", "", &R::StopOneTime, 0, &M::StopFunctionStay},
    {ZoneMatch::Tag, "Yield", "", &R::YieldOneTime, 20, &M::YieldFunctionStay},
    {ZoneMatch::Name, "DNEI0", "", nullptr, 0, nullptr},
    {ZoneMatch::Name, "DNEI1", "", nullptr, 0, nullptr},
}};

// Leaving a zone. The light zones exist only while their lamp is lit: leaving a red one
// is running the light, leaving a green or yellow one a correct passage.
constexpr std::array<ExitRow, 10> kExit{{
    {ZoneMatch::Name, "ID", &M::IndicatorBoolEnablerFunc, nullptr, 0},
    {ZoneMatch::Tag, "Stop", &M::StopFunctionExit, &R::StopOneTime, 0},
    {ZoneMatch::Tag, "Yield", &M::YieldFunctionExit, &R::YieldOneTime, 0},
    {ZoneMatch::Tag, "Red", &M::RedLightFunc, nullptr, 0},
    {ZoneMatch::Tag, "Green", &M::GreenLightFunc, nullptr, 0},
    {ZoneMatch::Tag, "Yellow", &M::GreenLightFunc, nullptr, 0},
    {ZoneMatch::Tag, "1", nullptr, nullptr, -1},
    {ZoneMatch::Tag, "2", nullptr, nullptr, -1},
    {ZoneMatch::Tag, "3", nullptr, nullptr, -1},
    {ZoneMatch::Tag, "4", nullptr, nullptr, -1},
}};

}  // namespace

// A row with step None must have an operation, since the detector calls it without a null test;
// the speed and corner rows leave it null because their step does the work. A speed row's literal
// is both the tag to match and the number parsed as the limit, so it must stay plain digits: "60"
// sets 60 km/h. Name and tag rows can both fit one zone: one named "PYes" with the tag "P1" calls
// P1 first and RSNFFunct second, as the P1 row stands higher.
std::span<const EnterRow> enterRows() {
    return kEnter;
}
// These rows are tested at every physics step inside the zone, so the named flag is what holds a
// call to one per arming. Speeds are rounded down before the comparison: 20.9 km/h reads as 20 and
// passes the yield row, 21 does not, and the stop row takes 0.9 as 0. The parking row uses
// MissionCompleteBool, which the angle-parking check also tests and clears, so one completion
// shuts out the other. The two rows without a flag need none, as the detector switches their zone
// off when they fire.
std::span<const StayRow> stayRows() {
    return kStay;
}
// The stop and yield rows name the flags that their stay rows clear, and the detector sets them
// again after the operation, so the call runs with the flag as the visit left it and the next
// visit starts armed. The corner rows have no operation and add -1, undoing the +1 made on entry:
// three corners entered and one left gives 3 - 1 = 2. The array lives as long as the program, so a
// caller may keep the span.
std::span<const ExitRow> exitRows() {
    return kExit;
}

}  // namespace kerbside
