#pragma once
// The speeds a careful driver chooses, in km/h: a steady pace under the limit, slow
// enough for each bend, and for every place where the car must stand (a stop line, a
// red light, the car in front, the bay) a speed from which a gentle brake stops it there.

#include <algorithm>
#include <string>

namespace kerbside {

// The pace on an open road, km/h: the instructor never drives faster.
inline constexpr float kCruiseKmh = 40;
// How far under a signed limit it stays, km/h.
inline constexpr float kUnderLimitKmh = 5;
// Its gentle brake, m/s per second.
inline constexpr float kGentleBrake = 2.0f;
// The speed it rolls over a yield line at, km/h (the rule allows 20).
inline constexpr float kYieldKmh = 12;
// The slowest it takes a turn, km/h: the indicator is only rewarded above 10.
inline constexpr float kSlowestTurnKmh = 13;

// The pace under `limit` (km/h; 0 or the rules' 1000 for no sign seen yet).
float paceFor(int limit);
// The fastest speed from which braking at `deceleration` ends at `targetKmh` after `metres`.
float speedToSlowTo(float targetKmh, float metres, float deceleration = kGentleBrake);
// The same to stand still `metres` ahead (0 at or past the place).
float speedToStopIn(float metres, float deceleration = kGentleBrake);
// A comfortable speed round a bend of `radius` metres.
float speedForRadius(float radius);

// The speed chosen for one step: the lowest any reason asks for, and the first reason
// to stand still that the car is already standing for.
struct SpeedChoice {
    float kmh = kCruiseKmh;
    float now = 0;  // the car's speed this step, km/h
    std::string standingFor;

    void atMost(float limitKmh) { kmh = std::min(kmh, limitKmh); }
    // Stand `metres` ahead, for `what`.
    void standAt(float metres, const std::string& what) {
        atMost(speedToStopIn(metres));
        if (metres < 3 && now < 1 && standingFor.empty()) standingFor = what;
    }
};

}  // namespace kerbside
