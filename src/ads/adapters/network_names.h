#pragma once
// The names the adapters know their networks by: which simulated network each one
// talks to, and the engine vendor's network's name in the factory's log line.

namespace kerbside::networks {

inline constexpr const char* kAdmob = "AdMob";
inline constexpr const char* kAppLovin = "AppLovin";
inline constexpr const char* kAudienceNetwork = "Audience Network";
inline constexpr const char* kIronSource = "ironSource";
inline constexpr const char* kEngineVendor = "EngineVendor";
inline constexpr const char* kVungle = "Vungle";
inline constexpr const char* kAdColony = "AdColony";
inline constexpr const char* kChartboost = "Chartboost";

}  // namespace kerbside::networks
