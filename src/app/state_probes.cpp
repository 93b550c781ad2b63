/*
 * Answers questions about a running game by name and gives each value back as JSON. Two tables
 * pair names with small reader functions, one for the whole run and one for component types; saved
 * input entries and the names shared by all components are handled beside them. stateNameProblem
 * and readState use the same lookups, so a name has to pass the first before the second reads it.
 * The lists in error messages are built from the tables too, so a new row shows up there by
 * itself.
 */
#include "app/state_probes.h"

#include "ads/base_mobile_ads_sdk_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/bindings_file.h"
#include "engine/input/device_input.h"
#include "engine/input/remap.h"
#include "engine/platform/service_files.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_overlay.h"
#include "engine/ui/text_entry.h"
#include "engine/vehicle/vehicle_controller.h"
#include "frontend/local_clock.h"

namespace kerbside {

namespace {

struct RunWide {
    std::string_view name;
    nlohmann::json (*read)(Runtime&);
};

// Services are looked up, never made: looking must not change the run.
const RunWide kRunWide[] = {
    {"time.scale", [](Runtime& r) -> nlohmann::json { return r.time().timeScale(); }},
    {"time.clock", [](Runtime& r) -> nlohmann::json { return r.time().time(); }},
    {"time.unscaled", [](Runtime& r) -> nlohmann::json { return r.time().unscaledTime(); }},
    {"time.frames", [](Runtime& r) -> nlohmann::json { return r.time().frameCount(); }},
    {"audio.paused",
     [](Runtime& r) -> nlohmann::json {
         // While there is no audio system the answer is false, since && stops before the pointer
         // is used.
         const AudioSystem* audio = r.findService<AudioSystem>();
         return audio && audio->paused();
     }},
    {"audio.advertMuted",
     [](Runtime& r) -> nlohmann::json {
         const AudioSystem* audio = r.findService<AudioSystem>();
         return audio && audio->advertMuted();
     }},
    {"ads.onScreen",
     [](Runtime& r) -> nlohmann::json {
         const MobileAdsSDKManager* ads = r.findService<MobileAdsSDKManager>();
         return ads && ads->isAdOnScreen();
     }},
    {"ui.inputBlocked", [](Runtime& r) -> nlohmann::json { return overlayBlocksInput(r); }},
    {"ui.selected",
     [](Runtime& r) -> nlohmann::json {
         const EventSystem* events = r.findService<EventSystem>();
         // No event system and no selection both read as JSON null, so a script cannot tell them
         // apart.
         const SceneObject* selected = events ? events->currentSelectedGameObject().get() : nullptr;
         if (!selected) return nullptr;
         return selected->path();
     }},
    {"ui.editing",
     [](Runtime& r) -> nlohmann::json {
         const TextEntry* entry = r.findService<TextEntry>();
         const InputField* field = entry ? entry->editing() : nullptr;
         if (!field) return nullptr;
         return field->gameObject().path();
     }},
    {"ui.selectionShown",
     [](Runtime& r) -> nlohmann::json {
         const EventSystem* events = r.findService<EventSystem>();
         return events && events->selectionShown();
     }},
    {"clock.local",
     [](Runtime& r) -> nlohmann::json {
         const LocalClock* clock = r.findService<LocalClock>();
         // Before a script or the menu asks for it, the clock is the device's, which changes.
         if (!clock) return "the device's time";
         return formatPlayDate(clock->now());
     }},
};

struct OfComponent {
    std::string_view component;
    std::string_view name;
    nlohmann::json (*read)(Component&);
};

// The cast is unchecked: T must be the type named in the row's component column, and the object
// passed in must be of that type.
template <class T, class F>
nlohmann::json as(Component& c, F read) {
    return read(static_cast<T&>(c));
}

const OfComponent kOfComponent[] = {
    {"VehicleController", "speed",
     [](Component& c) -> nlohmann::json {
         return as<VehicleController>(c, [](auto& v) { return v.speed(); });
     }},
    {"VehicleController", "gear",
     [](Component& c) -> nlohmann::json {
         return as<VehicleController>(c, [](auto& v) { return v.gear(); });
     }},
    {"VehicleController", "rpm",
     [](Component& c) -> nlohmann::json {
         return as<VehicleController>(c, [](auto& v) { return v.rpm(); });
     }},
    {"VehicleController", "engineRunning",
     [](Component& c) -> nlohmann::json {
         return as<VehicleController>(c, [](auto& v) { return v.engineRunning(); });
     }},
    {"VehicleController", "released",
     [](Component& c) -> nlohmann::json {
         return as<VehicleController>(c, [](auto& v) { return v.released(); });
     }},
    {"VehicleController", "damage",
     [](Component& c) -> nlohmann::json {
         return as<VehicleController>(c, [](auto& v) { return v.damage(); });
     }},
    {"VehicleController", "hardHits",
     [](Component& c) -> nlohmann::json {
         return as<VehicleController>(c, [](auto& v) { return v.hardHits(); });
     }},
    {"VehicleController", "steerAngle",
     [](Component& c) -> nlohmann::json {
         return as<VehicleController>(c, [](auto& v) { return v.steerAngle(); });
     }},
};

// "input.saved.keys.gas", "input.saved.pad.steer": an entry of input.json as it is on
// disk now (null when the file or the entry is not there), so a script sees what a remap
// wrote, not only what is in force.
constexpr std::string_view kSaved = "input.saved.";

// "input.saved.keys.gas" loses its prefix, and the first dot splits the rest into section "keys"
// and control "gas". Only the name is judged and no file is opened, so an accepted name may still
// read as null. For the pad, "steer" is accepted besides the controls layoutControl knows.
bool savedEntryName(std::string_view name) {
    if (!name.starts_with(kSaved)) return false;
    name.remove_prefix(kSaved.size());
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view section = name.substr(0, dot), control = name.substr(dot + 1);
    return (section == "keys" || section == "pad") &&
           (layoutControl(control) || (section == "pad" && control == "steer"));
}

// Reads the file on each call and keeps no copy. The name must have passed savedEntryName, because
// the prefix is cut off and the dot used without testing for either.
nlohmann::json savedEntry(Runtime& runtime, std::string_view name) {
    const DeviceInput* devices = runtime.findService<DeviceInput>();
    if (!devices || !devices->layoutFolder()) return nullptr;
    const FileRead file = readServiceFile(*devices->layoutFolder() / kBindingsFileName);
    if (!file.text) return nullptr;
    // With exceptions switched off, broken JSON gives a discarded value instead of a throw; that
    // is not an object, so it ends as null below.
    const nlohmann::json document = nlohmann::json::parse(*file.text, nullptr, false);
    name.remove_prefix(kSaved.size());
    const std::size_t dot = name.find('.');
    // "keys.gas" becomes the pointer "/keys/gas".
    const nlohmann::json::json_pointer at("/" + std::string(name.substr(0, dot)) + "/" +
                                          std::string(name.substr(dot + 1)));
    // contains has to come first: a const document must not be indexed at a key it lacks.
    return document.is_object() && document.contains(at) ? document[at] : nlohmann::json();
}

// Every component type has these.
constexpr std::string_view kEnabled = "enabled";
// An operation's name follows the dot, so this state is matched by prefix and cannot be a table
// row.
constexpr std::string_view kInvoking = "invoking.";

const RunWide* findRunWide(std::string_view name) {
    for (const RunWide& s : kRunWide)
        if (s.name == name) return &s;
    return nullptr;
}

const OfComponent* findOfComponent(std::string_view component, std::string_view name) {
    for (const OfComponent& s : kOfComponent)
        if (s.component == component && s.name == name) return &s;
    return nullptr;
}

}  // namespace

std::string runWideStateNames() {
    std::string out;
    for (const RunWide& s : kRunWide) out += (out.empty() ? "" : ", ") + std::string(s.name);
    return out + ", " + std::string(kSaved) + "keys.CONTROL, " + std::string(kSaved) + "pad.CONTROL";
}

// A type without rows still gets the two general names.
std::string componentStateNames(std::string_view component) {
    std::string out = std::string(kEnabled) + ", " + std::string(kInvoking) + "OPERATION";
    for (const OfComponent& s : kOfComponent)
        if (s.component == component) out += ", " + std::string(s.name);
    return out;
}

// Returns nullopt for an acceptable name, otherwise a sentence for the script's writer. When types
// is null, the component type and the operation go unchecked, but a state name is still compared
// with the table.
std::optional<std::string> stateNameProblem(const StateName& state, const TypeRegistry* types) {
    if (state.component.empty()) {
        if (findRunWide(state.name) || savedEntryName(state.name)) return std::nullopt;
        return "there is no run-wide state \"" + state.name + "\" (there is: " + runWideStateNames() + ")";
    }
    const TypeInfo* type = types ? types->find(state.component) : nullptr;
    if (types && !type) return "there is no component type \"" + state.component + "\"";
    if (state.name == kEnabled || findOfComponent(state.component, state.name)) return std::nullopt;
    // "invoking." alone names no operation and falls through to the last message; from
    // "invoking.Foo" the 9 characters of the prefix are cut, and "Foo" is looked up.
    if (state.name.starts_with(kInvoking) && state.name.size() > kInvoking.size()) {
        const std::string op = state.name.substr(kInvoking.size());
        if (type && !type->operation(op))
            return state.component + " has no operation \"" + op + "\" to be waiting for";
        return std::nullopt;
    }
    return state.component + " has no state \"" + state.name +
           "\" (it has: " + componentStateNames(state.component) + ")";
}

// Expects a name for which stateNameProblem returned nullopt. component is touched only when
// state.component is filled in; it must then be non-null and of that very type, since the readers
// cast without a check.
nlohmann::json readState(Runtime& runtime, const StateName& state, Component* component) {
    if (state.component.empty()) {
        if (const RunWide* wide = findRunWide(state.name)) return wide->read(runtime);
        // For a checked name without a table row, a saved input entry is the one kind left.
        return savedEntry(runtime, state.name);
    }
    if (state.name == kEnabled) return component->enabled();
    if (state.name.starts_with(kInvoking)) return component->isInvoking(state.name.substr(kInvoking.size()));
    return findOfComponent(state.component, state.name)->read(*component);
}

}  // namespace kerbside
