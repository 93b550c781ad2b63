#pragma once
// Every key the game saves in the PreferenceStore: its name, its type, what a read yields
// when the key was never written, and what the menu's first-run set-up writes. Both
// scenes and the advertising code reach the store through these names, so a key cannot
// be misspelt and a value cannot be read or written as the wrong type:
//
//     std::int32_t cash = get(prefs, keys::TotalCash);
//     set(prefs, keys::TotalCash, cash + 500);
//     set(prefs, keys::SV, 0.5);   // does not compile: "SV" holds a 32-bit float
//
// The names keep their historical spellings ("FTTTTTTTT", "NextLevelShit", "CBAutucache"):
// they are what existing installations have on disk.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/store/preference_store.h"

namespace kerbside::keys {

// `missing` is what a read returns for a key never written: the store's 0, 0.0 or "",
// or the default that every read of the key passes. `firstRun` is the fixed value the
// first-run set-up writes; nullopt when it writes none, or a value it works out then
// ("Graphics", "PlayDate").
template <class T>
struct Key {
    std::string_view name;
    T missing;
    std::optional<T> firstRun;
};
using IntKey = Key<std::int32_t>;
using FloatKey = Key<float>;
using StringKey = Key<std::string_view>;

// ---- progress and economy -------------------------------------------------------------

// 1 once the first-run set-up has happened.
inline constexpr IntKey FT{"FT", 0, 1};
// The cash balance. Only ever increased; writers add to their in-memory copy and write it whole.
inline constexpr IntKey TotalCash{"TotalCash", 0, 35000};
// The gold balance, kept like "TotalCash".
inline constexpr IntKey TotalGold{"TotalGold", 0, 50};
// The level to drive, 0 to 39: the menu's choice, or "Next"'s stored value + 1.
inline constexpr IntKey WhichLevel{"WhichLevel", 0, std::nullopt};
// The car to drive, 0 to 18: 18 each time the menu wakes, 0 when the game quits from the menu.
inline constexpr IntKey WhichCar{"WhichCar", 0, std::nullopt};
// Daily-reward steps claimed in the current seven-day ladder, 0 to 7; 0 when the ladder restarts.
inline constexpr IntKey ClaimValue{"ClaimValue", 0, 0};
// The daily reward's reference moment as local date-and-time text. The first run writes the
// current moment, in the same text form the daily check parses back.
inline constexpr StringKey PlayDate{"PlayDate", "", std::nullopt};
// 1 once the one-time 5000 cash of the like button has been granted.
inline constexpr IntKey GiveFMoney{"GiveFMoney", 0, std::nullopt};
// 1 once the one-time 10000 cash of rating the game has been granted.
inline constexpr IntKey GiveRMoney{"GiveRMoney", 0, std::nullopt};
// Written 1 with a 10000 cash grant; nothing reads it.
inline constexpr IntKey DOWNLOADED{"DOWNLOADED", 0, std::nullopt};
// The name typed in the intro garage; nothing reads it.
inline constexpr StringKey myname{"myname", "", std::nullopt};
// 1 once the intro's name entry has been completed.
inline constexpr IntKey FTTTTTTTT{"FTTTTTTTT", 0, std::nullopt};

inline constexpr int kLevelCount = 40;  // levels 0 to 39
inline constexpr int kCarCount = 19;    // cars 0 to 18

// Level n's completion: int, missing 0, 1 = completed; named by n in decimal ("0" to "39").
// nullopt for a level outside 0 to 39, so a damaged "WhichLevel" cannot write a stray key.
inline std::optional<std::string> levelKey(int level) {
    if (level < 0 || level >= kLevelCount) return std::nullopt;
    return std::to_string(level);
}
// Car i's ownership: int, missing 0, 1 = owned; named "Car" + i ("Car0" to "Car18").
// nullopt for a car outside 0 to 18.
inline std::optional<std::string> carKey(int car) {
    if (car < 0 || car >= kCarCount) return std::nullopt;
    return "Car" + std::to_string(car);
}
// The one ownership key the first run writes: car 0, as not owned.
inline constexpr IntKey Car0{"Car0", 0, 0};

// ---- level hand-over between the scenes -----------------------------------------------

// 1 = the driving scene runs the free-driving mode (no rules). 0 each time the menu wakes.
inline constexpr IntKey FreeModeValue{"FreeModeValue", 0, std::nullopt};
// 1 = the driving scene runs the multiplayer mode. 0 each time the menu wakes.
inline constexpr IntKey Multi{"Multi", 0, std::nullopt};
// 1 = the menu was loaded by "Next" and opens the next level's rule panel at once;
// the level set-up writes 0.
inline constexpr IntKey NextLevelShit{"NextLevelShit", 0, std::nullopt};
// Counts "Next" presses: it writes the count + 1 and then 0 when that is 1, so from the
// first-run -1 the stored values run -1, 0, 0, ...; only "Next" reads it.
inline constexpr IntKey ComAdCounter{"ComAdCounter", 0, -1};
// 0 = show the first-run tutorial hints, 1 = hints done. Every menu start writes 1.
inline constexpr IntKey TUT{"TUT", 0, 1};
// 1 once the graphics choice window has been shown.
inline constexpr IntKey ShowChooseGraphic{"ShowChooseGraphic", 0, std::nullopt};

// ---- player settings ------------------------------------------------------------------

inline constexpr std::int32_t kGraphicsLow = 1;
inline constexpr std::int32_t kGraphicsMedium = 2;
inline constexpr std::int32_t kGraphicsHigh = 3;
// Graphics quality: kGraphicsLow, kGraphicsMedium or kGraphicsHigh. The level loader reads
// it with kGraphicsLoadDefault, so a never-written key loads the low-detail town, while the
// settings screens of both scenes tick no quality choice (both are built with none). The first
// run writes graphicsForMemory(device memory).
inline constexpr IntKey Graphics{"Graphics", 0, std::nullopt};
inline constexpr std::int32_t kGraphicsLoadDefault = kGraphicsLow;
// 1 = on-screen steering wheel, 2 = left/right buttons, 3 = tilt steering.
inline constexpr IntKey Controls{"Controls", 0, 1};
// "L" = controls laid out for the left-hand side, "R" = for the right-hand side.
inline constexpr StringKey DrivingSide{"DrivingSide", "", "L"};
// 1 = sound on, 0 = sound off.
inline constexpr IntKey Sfx{"Sfx", 0, 1};
// The steering sensitivity slider's position.
inline constexpr FloatKey SV{"SV", 0.0f, 0.5f};
// 0 = automatic gearbox, 1 = semi-automatic.
inline constexpr IntKey SAG{"SAG", 0, 1};
// Display language, 0 to 5, 0 = English in both scenes. Never written at first run.
inline constexpr IntKey WLanguage{"WLanguage", 0, std::nullopt};
// The language each "WLanguage" value shows, as a language code for the text engine:
// the menu's own six, and the town's, whose sets 4 and 5 hold German and Japanese.
inline constexpr const char* kLanguageCodes[] = {"en", "zh", "fr", "es", "de", "ja"};
inline const char* languageCode(int wLanguage) {
    return wLanguage >= 0 && wLanguage < 6 ? kLanguageCodes[wLanguage] : "";
}

// The first-run "Graphics" for a device with `megabytes` of memory. A size below 1 means
// the device did not report one, and gets high quality like a large one.
constexpr std::int32_t graphicsForMemory(int megabytes) {
    if (megabytes >= 1 && megabytes <= 4000) return kGraphicsLow;
    if (megabytes > 4000 && megabytes <= 8000) return kGraphicsMedium;
    return kGraphicsHigh;
}

// ---- advertising configuration --------------------------------------------------------
// Read-only strings, read by the ad network adapters when they are made; nothing in the
// game writes them. `missing` is the default every read passes.

// Trimmed "true" = the AdMob adapter initialises its network's library.
inline constexpr StringKey INIT_ADMOB{"INIT_ADMOB", "true", std::nullopt};
// Exactly "true" = the AdMob banner uses the adaptive size.
inline constexpr StringKey IS_SMART_BANNER{"IS_SMART_BANNER", "true", std::nullopt};
// Trimmed "true" = the IronSource adapter asks for client-side reward callbacks.
inline constexpr StringKey ClientSide{"ClientSide", "false", std::nullopt};
// Trimmed "true" = the IronSource adapter turns on network-state tracking.
inline constexpr StringKey TrackNetwork{"TrackNetwork", "true", std::nullopt};
// Non-empty = the placement location the Chartboost adapter uses.
inline constexpr StringKey CBLocation{"CBLocation", "", std::nullopt};
// Non-empty = trimmed "true" or "false" turning Chartboost's automatic caching on or off.
inline constexpr StringKey CBAutucache{"CBAutucache", "", std::nullopt};
// Trimmed "true" = a button opening the ad networks' test suite is added to the screen.
inline constexpr StringKey TEST_SUITE{"TEST_SUITE", "false", std::nullopt};

// ---- typed reads and writes -----------------------------------------------------------

// A value of type V may be stored under a key of type T: exactly the key's type, any text
// for a string key. No silent int/float conversions.
template <class V, class T>
concept ValueFor = std::same_as<std::remove_cvref_t<V>, T> ||
    (std::same_as<T, std::string_view>&& std::convertible_to<const V&, std::string_view>);

inline std::int32_t get(const PreferenceStore& prefs, const IntKey& key) {
    return prefs.getInt(key.name, key.missing);
}
inline float get(const PreferenceStore& prefs, const FloatKey& key) {
    return prefs.getFloat(key.name, key.missing);
}
inline std::string get(const PreferenceStore& prefs, const StringKey& key) {
    return prefs.getString(key.name, key.missing);
}
// The few reads that pass a default of their own (kGraphicsLoadDefault).
template <class T, ValueFor<T> V>
auto get(const PreferenceStore& prefs, const Key<T>& key, const V& fallback) {
    return get(prefs, Key<T>{key.name, T(fallback), std::nullopt});
}

template <ValueFor<std::int32_t> V>
void set(PreferenceStore& prefs, const IntKey& key, const V& value) {
    prefs.setInt(key.name, value);
}
template <ValueFor<float> V>
void set(PreferenceStore& prefs, const FloatKey& key, const V& value) {
    prefs.setFloat(key.name, value);
}
template <ValueFor<std::string_view> V>
void set(PreferenceStore& prefs, const StringKey& key, const V& value) {
    prefs.setString(key.name, std::string_view(value));
}

}  // namespace kerbside::keys
