/*
 * Converts the key and pad layout to and from JSON and loads or saves it in the data directory.
 * Tables of names and member pointers drive both directions, so a driving control added to a table
 * is both written and read. Reading works on copies: a document is taken whole or changes nothing.
 * loadBindings starts from the defaults, lays the file over them, and on a bad file returns the
 * defaults with a problem text.
 */
#include "engine/input/bindings_file.h"

#include <cmath>

#include "engine/platform/service_files.h"

namespace kerbside {

namespace {

using json = nlohmann::json;

// Ties a name in the file to the list it fills. The pointer to member lets one constant table
// serve whichever DriveBindings is being read or written.
template <class Control>
struct Slot {
    const char* name;
    std::vector<Control> DriveBindings::*member;
};

const Slot<Key> kKeySlots[] = {
    {"gas", &DriveBindings::gas},
    {"brake", &DriveBindings::brake},
    {"steerLeft", &DriveBindings::steerLeft},
    {"steerRight", &DriveBindings::steerRight},
    {"handbrake", &DriveBindings::handbrake},
    {"gearUp", &DriveBindings::gearUp},
    {"gearDown", &DriveBindings::gearDown},
    {"gearReverse", &DriveBindings::gearReverse},
};
// On the pad these are lists of buttons, while steer, gas and brake are single axes in kAxisSlots.
// So "gas" takes a list under "keys" but one name under "pad", and "steer" exists only under
// "pad", the keys having steerLeft and steerRight.
const Slot<PadButton> kPadSlots[] = {
    {"handbrake", &DriveBindings::padHandbrake},
    {"gearUp", &DriveBindings::padGearUp},
    {"gearDown", &DriveBindings::padGearDown},
    {"gearReverse", &DriveBindings::padGearReverse},
};
struct AxisSlot {
    const char* name;
    PadAxis DriveBindings::*member;
};
const AxisSlot kAxisSlots[] = {
    {"steer", &DriveBindings::padSteer},
    {"gas", &DriveBindings::padGas},
    {"brake", &DriveBindings::padBrake},
};

std::string nameOf(Key k) {
    return std::string(keyName(k));
}
std::string nameOf(PadButton b) {
    return std::string(padButtonName(b));
}
// The unnamed first argument only picks the overload: readNames passes Control{} so that its one
// template can look up keys or pad buttons.
std::optional<Key> parse(Key, std::string_view name) {
    return keyNamed(name);
}
std::optional<PadButton> parse(PadButton, std::string_view name) {
    return padButtonNamed(name);
}

template <class Control>
json names(const std::vector<Control>& controls) {
    json out = json::array();
    for (Control c : controls) out.push_back(nameOf(c));
    return out;
}

// A list of names into `out`; false with the reason, naming where, in `error`.
template <class Control>
bool readNames(const json& value, const std::string& where, std::vector<Control>& out, std::string& error) {
    if (!value.is_array()) {
        error = where + " must be a list of names";
        return false;
    }
    // Names gather in a local list, so a bad second name leaves `out` as it was. The list replaces
    // the old one and does not add to it; an empty list is accepted and unbinds the control.
    std::vector<Control> read;
    for (const json& item : value) {
        const std::optional<Control> c =
            item.is_string() ? parse(Control{}, item.get<std::string>()) : std::nullopt;
        if (!c) {
            error = where + ": " + item.dump() + " is not one of " +
                    (std::is_same_v<Control, Key> ? allKeyNames() : allPadNames());
            return false;
        }
        read.push_back(*c);
    }
    out = std::move(read);
    return true;
}

// Finds the action's entry or appends an empty one. The reference points into bindings.actions,
// and a later append may invalidate it, so readSection asks afresh for each name.
ActionBinding& actionSlot(DriveBindings& bindings, const std::string& name) {
    for (ActionBinding& a : bindings.actions)
        if (a.action == name) return a;
    return bindings.actions.emplace_back(ActionBinding{name, {}, {}});
}

bool isAction(const std::string& name) {
    for (const char* known : kActionNames)
        if (name == known) return true;
    return false;
}

bool readSection(const json& section, const char* title, DriveBindings& b, std::string& error) {
    if (!section.is_object()) {
        error = std::string("\"") + title + "\" must be an object";
        return false;
    }
    const bool keys = std::string_view(title) == "keys";
    for (const auto& [name, value] : section.items()) {
        const std::string where = std::string("\"") + title + "\" \"" + name + "\"";
        // Actions have the same names in both sections. Each section fills its own half of the
        // entry, so reading "pad" leaves the action's keys alone.
        if (isAction(name)) {
            ActionBinding& a = actionSlot(b, name);
            if (!(keys ? readNames(value, where, a.keys, error) : readNames(value, where, a.pad, error)))
                return false;
            continue;
        }
        bool known = false;
        if (keys) {
            for (const Slot<Key>& s : kKeySlots)
                if (name == s.name) {
                    known = true;
                    if (!readNames(value, where, b.*s.member, error)) return false;
                }
        } else {
            for (const Slot<PadButton>& s : kPadSlots)
                if (name == s.name) {
                    known = true;
                    if (!readNames(value, where, b.*s.member, error)) return false;
                }
            for (const AxisSlot& s : kAxisSlots)
                if (name == s.name) {
                    known = true;
                    const std::optional<PadAxis> axis =
                        value.is_string() ? padAxisNamed(value.get<std::string>()) : std::nullopt;
                    if (!axis) {
                        error = where + ": " + value.dump() +
                                " is not one of LeftX, LeftY, RightX, RightY, " + "LeftTrigger, RightTrigger";
                        return false;
                    }
                    b.*s.member = *axis;
                }
        }
        // An unknown name fails the whole layout, so a misspelled control is reported and not
        // passed over.
        if (!known) {
            error = where + " is not a control the game has";
            return false;
        }
    }
    return true;
}

bool readDeadZone(const json& document, const char* name, float& out, std::string& error) {
    if (!document.contains(name)) return true;
    const json& v = document[name];
    // The negated range also refuses a NaN, for which both comparisons are false. Both ends are
    // allowed. A saved 0.9 loads again, because as a float it is about 0.89999998, just below the
    // limit when compared as a double.
    if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 0.9)) {
        error = std::string("\"") + name + "\" must be a number from 0 to 0.9";
        return false;
    }
    out = v.get<float>();
    return true;
}

}  // namespace

json bindingsToJson(const DriveBindings& b) {
    json keys = json::object(), pad = json::object();
    for (const Slot<Key>& s : kKeySlots) keys[s.name] = names(b.*s.member);
    for (const AxisSlot& s : kAxisSlots) pad[s.name] = std::string(padAxisName(b.*s.member));
    for (const Slot<PadButton>& s : kPadSlots) pad[s.name] = names(b.*s.member);
    // An action with nothing bound on one device is still written there, as an empty list. Left
    // out, it would get its default back at the next load.
    for (const ActionBinding& a : b.actions) {
        keys[a.action] = names(a.keys);
        pad[a.action] = names(a.pad);
    }
    return {{"keys", keys},
            {"pad", pad},
            {"stickDeadZone", b.stickDeadZone},
            {"triggerDeadZone", b.triggerDeadZone}};
}

bool bindingsFromJson(const json& document, DriveBindings& bindings, std::string& error) {
    if (!document.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Starting from a copy gives both rules: what the document leaves out keeps its present value,
    // and a failure at any later entry leaves `bindings` untouched.
    DriveBindings read = bindings;
    for (const auto& [name, value] : document.items()) {
        if (name == "keys" || name == "pad") {
            if (!readSection(value, name.c_str(), read, error)) return false;
        } else if (name != "stickDeadZone" && name != "triggerDeadZone") {
            error =
                "\"" + name + "\" is not a part of the layout (keys, pad, stickDeadZone, triggerDeadZone)";
            return false;
        }
    }
    if (!readDeadZone(document, "stickDeadZone", read.stickDeadZone, error) ||
        !readDeadZone(document, "triggerDeadZone", read.triggerDeadZone, error))
        return false;
    bindings = std::move(read);
    return true;
}

BindingsLoad loadBindings(const std::filesystem::path& dataDir) {
    BindingsLoad load;
    const std::filesystem::path file = dataDir / kBindingsFileName;
    const FileRead text = readServiceFile(file);
    if (!text.error.empty()) {
        load.problem = text.error + "; the default keys and pad layout are used";
        return load;
    }
    // Neither an error nor a text: the defaults stand, `problem` stays empty and `found` stays
    // false.
    if (!text.text) return load;
    load.found = true;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // that the next line tests.
    const json document = json::parse(*text.text, nullptr, false);
    std::string why = document.is_discarded() ? "not JSON" : "";
    if (why.empty() && bindingsFromJson(document, load.bindings, why)) return load;
    load.bindings = defaultDriveBindings();
    bool moved = false;
    load.problem = setAsideUnusable(file, why, moved) + "; the default keys and pad layout are used";
    // `found` ends up telling whether the file is still in its place: false once it was moved
    // aside, true when it could not be.
    load.found = !moved;
    return load;
}

std::string saveBindings(const std::filesystem::path& dataDir, const DriveBindings& bindings) {
    // The file is indented by two spaces for editing by hand. This JSON type keeps object names
    // sorted, so entries come out alphabetically and not in the order of the tables.
    return replaceServiceFile(dataDir / kBindingsFileName, bindingsToJson(bindings).dump(2) + "\n");
}

}  // namespace kerbside
