#pragma once
// The rule zones as data: which zone (by its tag or its object's name) makes the car's
// DrivingRules call what on the controller, when the car enters, stays in or leaves it.
// Every row of a table is tested in order for every event, so a zone that matches
// several rows fires them all in that order; a row that names several literals is kept
// as one entry per literal (a zone matches at most one of them).

#include <cstdint>
#include <span>
#include <string_view>

namespace kerbside {

class DrivingRules;
class MyGameManager;

enum class ZoneMatch { Name, Tag };

using ManagerOperation = void (MyGameManager::*)();

// The car's own steps for an entered zone, beside (or instead of) a controller call.
enum class EnterStep {
    None,
    SpeedLimit,     // the zone's tag is the new limit in km/h
    ParkingCorner,  // one more angle-parking corner under the car
};

struct EnterRow {
    ZoneMatch match;
    std::string_view literal;
    ManagerOperation operation;  // null when the row is the car's own step
    EnterStep step;
    bool switchOff;  // the zone fires no more after the call
};

struct StayRow {
    ZoneMatch match;
    std::string_view literal;
    std::string_view exceptName;  // a zone of this name does not match; empty: any name
    bool DrivingRules::*once;     // a flag that must be set, and is cleared by the call; or null
    std::int32_t maxSpeed;        // the car's speed must be at most this, in whole km/h
    ManagerOperation operation;   // null: switch the zone off and show its no-entry panel
};

struct ExitRow {
    ZoneMatch match;
    std::string_view literal;
    ManagerOperation operation;  // or null
    bool DrivingRules::*rearm;   // set again after the call; or null
    float parkingCorners;        // added to the car's parking corner count
};

std::span<const EnterRow> enterRows();
std::span<const StayRow> stayRows();
std::span<const ExitRow> exitRows();

}  // namespace kerbside
