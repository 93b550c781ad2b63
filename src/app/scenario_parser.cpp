/*
 * Turns a scenario script into typed steps, checking words, ranges and names as it reads. A line's
 * first one or two words pick an entry in a command table, and that entry's function reads the
 * rest through a shared checked reader. A failure is thrown as a message, caught per line and
 * stored with its file and line number, so one pass can report several bad lines. An include line
 * parses another script in place, sharing the error list, the size total and the chain of open
 * scripts. The caller gets a scenario only when no error was stored.
 */
#include "app/scenario_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/platform_choice.h"
#include "app/script_file.h"
#include "app/script_line.h"
#include "engine/core/number_text.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/input/device_state.h"

namespace kerbside {

namespace {

// Thrown inside one line's parse; the line's loop turns it into "file:line: ...".
struct LineError {
    // The message alone, with no file or line, which parseLines puts in front. The type does not
    // derive from std::exception, so a catch of that type does not see it and parseLines catches
    // it separately.
    std::string what;
};

constexpr int kMaxFrames = 1'000'000;
// Bounds both the length of a "seconds" step and the timeout of "wait until".
constexpr double kMaxSeconds = 86'400;
// Larger scales make a frame run thousands of fixed steps.
constexpr double kMaxTimeScale = 100;
constexpr int kMaxBuildIndex = 1000;
// Far beyond any town, near enough that a float still holds centimetres.
constexpr double kMaxCoordinate = 100'000;
constexpr double kMaxSpeedMs = 1000;
constexpr double kMaxKmh = 1000;
// Ten years of 365 days either way: far enough for any reward streak.
constexpr std::int64_t kMaxClockStep = 10LL * 365 * 86'400;

// For messages only: quotes inside the text are not escaped.
std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// The words of one command line, read with the checks every command shares.
class Words {
  public:
    // The line is held by reference, so each word read here also moves the caller's ScriptLine on.
    // parseCommand relies on this when it asks the line itself whether a second word follows.
    // `types` may be null, and then names are checked for their form only.
    Words(ScriptLine& line, const TypeRegistry* types) : line_(line), types_(types) {}

    std::string word(const char* what) {
        std::optional<ScriptWord> w = line_.next();
        // No word can mean two things: the line has ended, or the next word is malformed. The
        // line's own error is preferred, since "missing KEY" would mislead a tester who did write
        // something there.
        if (!w) throw LineError{line_.error().empty() ? std::string("missing ") + what : line_.error()};
        return w->text;
    }
    std::optional<std::string> optionalWord() {
        // Only the end of the line counts as absent. A malformed word still throws from word(), so
        // a broken argument is not taken for one left out.
        if (line_.atEnd()) return std::nullopt;
        return word("");
    }
    void literal(std::string_view expected) {
        const std::string w = word(inQuotes(expected).c_str());
        if (w != expected) throw LineError{"expected " + inQuotes(expected) + ", found " + inQuotes(w)};
    }
    void end() {
        // Each command calls this after its last word, so that surplus words are refused instead
        // of ignored. The exceptions are the commands that end in json(), which takes the whole
        // rest of the line itself.
        if (line_.atEnd()) return;
        const std::string extra(line_.rest());
        throw LineError{"unexpected " + inQuotes(extra) + " at the end of the line"};
    }

    std::int64_t integer(const char* what, std::int64_t low, std::int64_t high) {
        const std::string w = word(what);
        std::int64_t value = 0;
        const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        // Range is tested before form, so a number too big for 64 bits is reported as out of range
        // and not as malformed. With limits 0..1000, "5000" gives the range message, while "5000x"
        // stops before the end of the word and falls through to the next check.
        if (ec == std::errc::result_out_of_range ||
            (ec == std::errc{} && ptr == w.data() + w.size() && (value < low || value > high)))
            throw LineError{std::string(what) + " " + w + " is out of range " + std::to_string(low) + ".." +
                            std::to_string(high)};
        // from_chars stops at the first character it cannot use, so "12abc" yields 12 with no
        // error. Comparing ptr with the end of the word is what refuses it, along with "1.5".
        if (ec != std::errc{} || ptr != w.data() + w.size())
            throw LineError{std::string(what) + " " + inQuotes(w) + " is not a whole number"};
        return value;
    }
    double number(const char* what, double low, double high) {
        const std::string w = word(what);
        double value = 0;
        const auto [ptr, ec] = readDecimal(w.data(), w.data() + w.size(), value);
        // The isfinite test has to come before the range test: a NaN compares false with both
        // limits and would pass as being in range.
        if (ec != std::errc{} || ptr != w.data() + w.size() || !std::isfinite(value))
            throw LineError{std::string(what) + " " + inQuotes(w) + " is not a number"};
        // Both limits are allowed values. Commands that need more than zero pass 0 as the low
        // limit and then test for it themselves.
        if (value < low || value > high) {
            std::ostringstream range;
            range << what << " " << w << " is out of range " << low << ".." << high;
            throw LineError{range.str()};
        }
        return value;
    }
    bool boolean(const char* what) {
        const std::string w = word(what);
        if (w == "true") return true;
        if (w == "false") return false;
        throw LineError{std::string(what) + " must be true or false, not " + inQuotes(w)};
    }
    ObjectName object(const char* what = "OBJECT") {
        const std::string w = word(what);
        std::string error;
        std::optional<ObjectName> name = parseObjectName(w, error);
        if (!name) throw LineError{error};
        return *name;
    }
    // An object name when the next word is one; otherwise nothing is read.
    std::optional<ObjectName> optionalObject() {
        // Reads on a copy of the line and keeps the copy's position only when the word parses as
        // an object name. Otherwise the same word is still there for the next read, which also
        // reports it if it is malformed.
        ScriptLine ahead = line_;
        const std::optional<ScriptWord> w = ahead.next();
        if (!w) return std::nullopt;
        std::string error;
        std::optional<ObjectName> name = parseObjectName(w->text, error);
        if (name) line_ = ahead;
        return name;
    }
    Vec3 vec3(const char* what, double limit) {
        const std::string x = std::string(what) + " x", y = std::string(what) + " y",
                          z = std::string(what) + " z";
        // The limit is checked on the double and the value is narrowed to float afterwards, so it
        // is the number as written that is compared. The three reads are separate statements
        // because each one consumes the next word: x, then y, then z.
        const auto a = static_cast<float>(number(x.c_str(), -limit, limit));
        const auto b = static_cast<float>(number(y.c_str(), -limit, limit));
        const auto c = static_cast<float>(number(z.c_str(), -limit, limit));
        return {a, b, c};
    }
    // One of `choices`, by its index.
    std::size_t oneOf(const char* what, std::initializer_list<std::string_view> choices) {
        // Callers use the returned index to pick from an array or to compare with 0, so the order
        // of `choices` must match the order at the call. Reordering one side alone would silently
        // change what a word means.
        const std::string w = word(what);
        std::size_t i = 0;
        for (std::string_view choice : choices) {
            if (w == choice) return i;
            ++i;
        }
        throw LineError{inQuotes(w) + " is not one of " + what};
    }

    enum class Member { Field, Operation };
    // "Type.member", checked against the registry when there is one.
    MemberName member(Member kind) {
        const char* what = kind == Member::Field ? "COMPONENT.FIELD" : "COMPONENT.OPERATION";
        const std::string w = word(what);
        // The first dot splits the word, so "A.b.c" is component "A" and member "b.c". A dot at
        // either end would leave one half empty and is refused.
        const auto dot = w.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == w.size())
            throw LineError{std::string(what) + " must be written Type.name, not " + inQuotes(w)};
        MemberName name{w.substr(0, dot), w.substr(dot + 1)};
        // Without a registry a misspelt component or member passes here, and the step is built
        // with the name as written.
        if (!types_) return name;
        const TypeInfo* type = types_->find(name.component);
        if (!type) throw LineError{"there is no component type " + inQuotes(name.component)};
        if (kind == Member::Field && !type->field(name.member)) {
            std::string known;
            for (const auto& f : type->fields()) known += (known.empty() ? "" : ", ") + f.name;
            throw LineError{name.component + " has no field " + inQuotes(name.member) +
                            " (its fields: " + (known.empty() ? "none" : known) + ")"};
        }
        if (kind == Member::Operation && !type->operation(name.member)) {
            std::string known;
            for (const auto& o : type->operations()) known += (known.empty() ? "" : ", ") + o.name;
            throw LineError{name.component + " has no operation " + inQuotes(name.member) +
                            " (its operations: " + (known.empty() ? "none" : known) + ")"};
        }
        return name;
    }
    // The rest of the line as one JSON value.
    nlohmann::json json() {
        // rest() is parsed as one value, so spaces inside an object or array need no quoting and
        // text after the value makes the parse fail. This read must therefore come last in a
        // command, and no end() call follows it.
        const std::string_view text = line_.rest();
        if (text.empty()) throw LineError{"missing JSON_VALUE"};
        try {
            return nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& e) {
            // A syntax error, or a number too large for any type (1e400, a 30-digit integer).
            std::string what = e.what();
            // nlohmann prefixes "[json.exception.parse_error.101] ", which tells a tester nothing.
            if (const auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
            throw LineError{inQuotes(text) + " is not a JSON value: " + what};
        }
    }
    PrefValue prefValue(PrefType type) {
        switch (type) {
            case PrefType::Int:
                // The limits are those of the stored 32-bit type, so the cast cannot change the
                // value: 2147483647 is accepted and 2147483648 is refused as out of range.
                return static_cast<std::int32_t>(integer("VALUE", std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()));
            case PrefType::Float:
                // Bounding the double by the largest float first matters, because converting a
                // double beyond that range to float is undefined behaviour.
                return static_cast<float>(
                    number("VALUE", -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
            case PrefType::String:
                return word("VALUE");
        }
        throw LineError{"unknown key type"};
    }
    PrefType prefType() {
        const std::string w = word("int|float|string");
        if (w == "int") return PrefType::Int;
        if (w == "float") return PrefType::Float;
        if (w == "string") return PrefType::String;
        throw LineError{"the key type must be int, float or string, not " + inQuotes(w)};
    }
    // Reads the next word only when it is `expected`.
    bool take(std::string_view expected) {
        ScriptLine ahead = line_;
        const std::optional<ScriptWord> w = ahead.next();
        // A quoted word does not match, so a script can still write "state" in quotes where an
        // object of that name is meant. As with optionalObject, the line moves on only when the
        // word is taken.
        if (!w || w->quoted || w->text != expected) return false;
        line_ = ahead;
        return true;
    }
    // "[OBJECT COMPONENT.]NAME": run-time state, checked against what can be read.
    std::pair<std::optional<ObjectName>, StateName> state() {
        std::pair<std::optional<ObjectName>, StateName> out;
        // An object name decides the form of what follows: with one, the state must be written
        // COMPONENT.NAME; without one, a single word is the name of a run-wide state and the
        // component stays empty.
        out.first = optionalObject();
        StateName& state = out.second;
        if (out.first) {
            const std::string w = word("COMPONENT.NAME");
            const auto dot = w.find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == w.size())
                throw LineError{"COMPONENT.NAME must be written Type.name, not " + inQuotes(w)};
            state.component = w.substr(0, dot);
            state.name = w.substr(dot + 1);
        } else {
            state.name = word("NAME or OBJECT COMPONENT.NAME");
        }
        // This runs for both forms, after the name has been split, so an unknown state is refused
        // while parsing and not when the step runs.
        if (const std::optional<std::string> problem = stateNameProblem(state, types_))
            throw LineError{*problem};
        return out;
    }
    // "count N", "at least N" or "at most N" when the line goes on; nothing at its end.
    std::optional<step::Count> count() {
        if (line_.atEnd()) return std::nullopt;
        using Compare = step::Count::Compare;
        const Compare compares[] = {Compare::Exactly, Compare::AtLeast, Compare::AtMost};
        step::Count c;
        const std::size_t how = oneOf("count|at", {"count", "at"});
        // "count" gives index 0 and means exactly. "at" gives 1, and only then is a further word
        // read: for "at most 3" that word has index 1, so compares[1 + 1] is AtMost and 3 is left
        // for the number.
        c.compare = how == 0 ? Compare::Exactly : compares[1 + oneOf("least|most", {"least", "most"})];
        c.times = integer("N", 0, std::numeric_limits<std::int32_t>::max());
        return c;
    }
    bool atEnd() { return line_.atEnd(); }
    const TypeRegistry* types() const { return types_; }

  private:
    ScriptLine& line_;
    const TypeRegistry* types_;
};

// A call's argument must suit the operation before the script runs.
void checkCallArgument(const Words& words, const step::Call& call) {
    if (!words.types()) return;
    // The results of find() and operation() are used without a null check because Words::member
    // has already refused unknown names against the same registry. Call this only for an operation
    // that member() read.
    const OperationInfo* op = words.types()->find(call.operation.component)->operation(call.operation.member);
    OpArg given = call.arg ? OpArg(*call.arg) : OpArg();
    OpArg converted;
    std::string error;
    // The conversion is a trial run: `converted` is dropped and the step keeps the word as
    // written. A missing argument is tried as an empty OpArg, so convertArg also decides whether
    // the operation can go without one.
    if (!convertArg(*op, given, converted, error)) throw LineError{call.operation.component + ": " + error};
}

StepCommand parseDrive(Words& w) {
    using Control = step::Drive::Control;
    constexpr const char* kControls = "gas|brake|steer|handbrake|gear|release";
    step::Drive s;
    // The car is optional, so the first word is tried as an object name before it is read as a
    // control. `drive gas 1` therefore depends on parseObjectName refusing "gas"; the same holds
    // for every other control word.
    s.car = w.optionalObject();
    const std::string control = w.word(kControls);
    if (control == "gas" || control == "brake") {
        s.control = control == "gas" ? Control::Gas : Control::Brake;
        s.value = static_cast<float>(w.number("VALUE", 0, 1));
    } else if (control == "steer") {
        s.control = Control::Steer;
        s.value = static_cast<float>(w.number("VALUE", -1, 1));
    } else if (control == "handbrake") {
        s.control = Control::Handbrake;
        s.value = w.oneOf("on|off", {"on", "off"}) == 0 ? 1.0f : 0.0f;
    } else if (control == "gear") {
        // The order of this array must match the word list given to oneOf below. For a gear change
        // `value` keeps its default of 0, since the control alone says what to do.
        const Control gears[] = {Control::GearUp, Control::GearDown, Control::GearReverse};
        s.control = gears[w.oneOf("up|down|reverse", {"up", "down", "reverse"})];
    } else if (control == "release") {
        s.control = Control::Release;
    } else {
        throw LineError{inQuotes(control) + " is not one of " + kControls};
    }
    w.end();
    return s;
}

StepCommand parseExpectSpeed(Words& w) {
    using Compare = step::ExpectSpeed::Compare;
    step::ExpectSpeed s;
    s.car = w.optionalObject();
    const Compare compares[] = {Compare::Within, Compare::AtLeast, Compare::AtMost};
    // The operators are in the same order as `compares`: ">=" has index 1 and selects AtLeast.
    s.compare = compares[w.oneOf("==|>=|<=", {"==", ">=", "<="})];
    s.kmh = w.number("KMH", 0, kMaxKmh);
    // Only "==" takes a tolerance, and there it is required: `expect speed == 50 within 2` is
    // complete, while `expect speed == 50` fails on the missing "within". For the other two the
    // field stays 0.
    if (s.compare == Compare::Within) {
        w.literal("within");
        s.tolerance = w.number("TOLERANCE", 0, kMaxKmh);
    }
    w.end();
    return s;
}

StepCommand parseRaise(Words& w, step::PhysicsEventKind kind) {
    step::RaiseEvent s;
    s.kind = kind;
    s.first = w.object();
    s.second = w.object("OTHER");
    // Compares what the names parsed to and not how they were spelled, so two spellings with the
    // same kind and key are refused as well. Two different names that lead to one object are not
    // noticed here.
    if (s.first.kind == s.second.kind && s.first.key == s.second.key)
        throw LineError{"an event is between two objects, but both names are " + s.first.spelled};
    w.end();
    return s;
}

StepCommand parseInputPad(Words& w) {
    const std::string name = w.word("AXIS or BUTTON");
    // Axes are looked up before buttons, so a name known to both would be read as an axis and
    // would need a number after it.
    if (const std::optional<PadAxis> axis = padAxisNamed(name)) {
        // A trigger runs from 0 to 1 and any other axis from -1 to 1, so -0.5 is accepted for a
        // stick and refused for a trigger.
        const double low = GamepadState::isTrigger(*axis) ? 0 : -1;
        step::InputPadAxis s{*axis, static_cast<float>(w.number("VALUE", low, 1))};
        w.end();
        return s;
    }
    if (const std::optional<PadButton> button = padButtonNamed(name)) {
        step::InputPadButton s{*button, w.oneOf("down|up", {"down", "up"}) == 0};
        w.end();
        return s;
    }
    throw LineError{"there is no gamepad axis or button " + inQuotes(name) +
                    " (the pad has: " + allPadNames() + ")"};
}

constexpr double kMaxPixel = 16384;

step::ScreenPlace parsePlace(Words& w, const char* what) {
    step::ScreenPlace place;
    place.object = w.optionalObject();
    // With an object named, `pixels` stays at 0, 0 and is not to be used: the place is then worked
    // out from the object when the step runs, so the object need not exist while the script is
    // parsed.
    if (place.object) return place;
    const std::string x = std::string(what) + " X", y = std::string(what) + " Y";
    place.pixels.x = static_cast<float>(w.number(x.c_str(), 0, kMaxPixel));
    place.pixels.y = static_cast<float>(w.number(y.c_str(), 0, kMaxPixel));
    return place;
}

// Pointer ids: 0 and up for fingers; the mouse is one more pointer to the game.
std::int64_t pointerId(Words& w) {
    // The upper limit also keeps script pointers apart from the id 1,000,000 that a tap uses when
    // it runs, so a tap does not lift a pointer the script is holding down.
    return w.integer("ID", 0, 1000);
}

StepCommand parsePointer(Words& w, step::Pointer::Action action) {
    step::Pointer s;
    s.action = action;
    // The words differ by action: a tap has no id, an up has no place, and only a drag has a
    // second place and a frame count. Fields that are not read keep their defaults.
    if (action != step::Pointer::Action::Tap) s.id = pointerId(w);
    if (action != step::Pointer::Action::Up) s.at = parsePlace(w, "the place's");
    if (action == step::Pointer::Action::Drag) {
        s.to = parsePlace(w, "the end's");
        // At least one frame is required because the running step divides by this count and moves
        // the pointer only inside its loop over the frames.
        s.frames = static_cast<int>(w.integer("FRAMES", 1, 10000));
    }
    w.end();
    return s;
}

struct CommandForm {
    // One or two words joined by a single space. The lookup compares the whole name exactly, so an
    // entry with other spacing would not be found.
    std::string_view name;
    // Added to the error message of any line that picked this form but failed to parse.
    std::string_view usage;
    // Reads what follows the command's name, to the end of the line, and returns the finished step
    // or throws LineError. It is a plain function pointer, so a lambda in the table cannot capture
    // anything.
    StepCommand (*parse)(Words&);
};

// One entry for each command. A one-word name is looked up before a two-word one, so a new "print
// x" entry would not be reached while "print" exists; such a variant has to be told apart inside
// the existing entry. A new step type must also be added to StepCommand in scenario.h.
const CommandForm kCommands[] = {
    {"key set", "key set int|float|string KEY VALUE",
     [](Words& w) -> StepCommand {
         // The type comes first in the command because it decides how the value after the key is
         // read: 5 is stored as a number after "int" and as text after "string".
         const PrefType type = w.prefType();
         step::SetKey s;
         s.key = w.word("KEY");
         s.value = w.prefValue(type);
         w.end();
         return s;
     }},
    {"expect key", "expect key int|float|string KEY == VALUE",
     [](Words& w) -> StepCommand {
         const PrefType type = w.prefType();
         step::ExpectKey s;
         s.key = w.word("KEY");
         w.literal("==");
         s.value = w.prefValue(type);
         w.end();
         return s;
     }},
    {"key mark", "key mark",
     [](Words& w) -> StepCommand {
         w.end();
         return step::MarkKeys{};
     }},
    {"device memory-mb", "device memory-mb N",
     [](Words& w) -> StepCommand {
         step::DeviceMemory s{static_cast<int>(w.integer("N", 0, std::numeric_limits<std::int32_t>::max()))};
         w.end();
         return s;
     }},
    {"device platform", "device platform NAME",
     [](Words& w) -> StepCommand {
         const std::string name = w.word("NAME");
         std::string error;
         const std::optional<RuntimePlatform> platform = choosePlatform(name, error);
         // choosePlatform has already written a message that lists the choices, so it is passed on
         // unchanged.
         if (!platform) throw LineError{error};
         step::DevicePlatform s{*platform};
         w.end();
         return s;
     }},
    {"load", "load BUILD_INDEX",
     [](Words& w) -> StepCommand {
         step::Load s{static_cast<int>(w.integer("BUILD_INDEX", 0, kMaxBuildIndex))};
         w.end();
         return s;
     }},
    {"frames", "frames N",
     [](Words& w) -> StepCommand {
         step::Frames s{static_cast<int>(w.integer("N", 1, kMaxFrames))};
         w.end();
         return s;
     }},
    {"seconds", "seconds S",
     [](Words& w) -> StepCommand {
         step::Seconds s{w.number("S", 0, kMaxSeconds)};
         // number() accepts its lower limit, so zero needs a refusal of its own.
         if (s.seconds <= 0) throw LineError{"S must be more than 0"};
         w.end();
         return s;
     }},
    {"timescale", "timescale X",
     [](Words& w) -> StepCommand {
         step::TimeScale s{w.number("X", 0, kMaxTimeScale)};
         w.end();
         return s;
     }},
    {"call", "call OBJECT COMPONENT.OPERATION [ARG]",
     [](Words& w) -> StepCommand {
         step::Call s;
         s.object = w.object();
         s.operation = w.member(Words::Member::Operation);
         s.arg = w.optionalWord();
         w.end();
         // The argument is checked after end(), so surplus words are reported before an argument
         // of the wrong type.
         checkCallArgument(w, s);
         return s;
     }},
    {"press", "press OBJECT",
     [](Words& w) -> StepCommand {
         step::Press s{w.object()};
         w.end();
         return s;
     }},
    {"set", "set OBJECT COMPONENT.FIELD = JSON_VALUE",
     [](Words& w) -> StepCommand {
         step::SetField s;
         s.object = w.object();
         s.field = w.member(Words::Member::Field);
         w.literal("=");
         s.value = w.json();
         return s;
     }},
    {"activate", "activate OBJECT true|false",
     [](Words& w) -> StepCommand {
         step::Activate s;
         s.object = w.object();
         s.active = w.boolean("the state");
         w.end();
         return s;
     }},
    {"expect active", "expect active OBJECT true|false",
     [](Words& w) -> StepCommand {
         step::ExpectActive s;
         s.object = w.object();
         s.active = w.boolean("the state");
         w.end();
         return s;
     }},
    {"expect field", "expect field OBJECT COMPONENT.FIELD == JSON_VALUE",
     [](Words& w) -> StepCommand {
         step::ExpectField s;
         s.object = w.object();
         s.field = w.member(Words::Member::Field);
         w.literal("==");
         s.value = w.json();
         return s;
     }},
    {"expect state", "expect state NAME == JSON_VALUE, expect state OBJECT COMPONENT.NAME == JSON_VALUE",
     [](Words& w) -> StepCommand {
         auto [object, state] = w.state();
         // "==" must be read before json(), which takes all that is left. The braces evaluate
         // their members from left to right, so the moves come first and the value is read last.
         w.literal("==");
         return step::ExpectState{std::move(object), std::move(state), w.json()};
     }},
    {"expect keys", "expect keys unchanged",
     [](Words& w) -> StepCommand {
         w.literal("unchanged");
         w.end();
         return step::ExpectKeysUnchanged{};
     }},
    {"expect log", "expect log \"fragment\" [count N | at least N | at most N]",
     [](Words& w) -> StepCommand {
         step::ExpectLog s{w.word("the fragment"), true};
         s.count = w.count();
         w.end();
         return s;
     }},
    {"expect no-log", "expect no-log \"fragment\"",
     [](Words& w) -> StepCommand {
         // A "no-log" line takes no count: `count` stays empty, and anything after the fragment is
         // refused by end().
         step::ExpectLog s{w.word("the fragment"), false};
         w.end();
         return s;
     }},
    {"expect sound", "expect sound CLIP [count N | at least N | at most N]",
     [](Words& w) -> StepCommand {
         step::ExpectSound s{w.word("CLIP"), true};
         s.count = w.count();
         w.end();
         return s;
     }},
    {"report", "report text|json|svg|record FILE",
     [](Words& w) -> StepCommand {
         const std::string kind = w.word("text, json, svg or record");
         const std::optional<SheetFile> file = sheetFileNamed(kind);
         if (!file) throw LineError{"report " + inQuotes(kind) + ": write text, json, svg or record"};
         step::WriteReport s{*file, w.word("FILE")};
         // A quoted word can be empty, so this is tested here instead of letting the run reach a
         // step with no file to write.
         if (s.file.empty()) throw LineError{"report " + kind + ": the file name is empty"};
         w.end();
         return s;
     }},
    {"clock set", "clock set YYYY-MM-DDTHH:MM:SS",
     [](Words& w) -> StepCommand {
         const std::string text = w.word("YYYY-MM-DDTHH:MM:SS");
         const std::optional<LocalDateTime> moment = parsePlayDate(text);
         if (!moment)
             throw LineError{inQuotes(text) +
                             " is not a local date and time written YYYY-MM-DDTHH:MM:SS "
                             "(a real calendar day, to the second, no zone)"};
         w.end();
         return step::ClockSet{*moment};
     }},
    {"clock advance", "clock advance S",
     [](Words& w) -> StepCommand {
         // Negative steps are allowed, so a script can also move the clock back.
         step::ClockAdvance s{w.integer("S", -kMaxClockStep, kMaxClockStep)};
         w.end();
         return s;
     }},
    {"wait until", "wait until log \"fragment\" [timeout S]",
     [](Words& w) -> StepCommand {
         w.literal("log");
         step::WaitUntilLog s;
         s.fragment = w.word("the fragment");
         // Without these words the timeout stays at the 30 seconds set in WaitUntilLog, so the
         // wait has an end either way.
         if (!w.atEnd()) {
             w.literal("timeout");
             s.timeout = w.number("S", 0, kMaxSeconds);
             if (s.timeout <= 0) throw LineError{"S must be more than 0"};
         }
         w.end();
         return s;
     }},
    {"expect no-sound", "expect no-sound CLIP",
     [](Words& w) -> StepCommand {
         step::ExpectSound s{w.word("CLIP"), false};
         w.end();
         return s;
     }},
    {"expect scene", "expect scene BUILD_INDEX",
     [](Words& w) -> StepCommand {
         step::ExpectScene s{static_cast<int>(w.integer("BUILD_INDEX", 0, kMaxBuildIndex))};
         w.end();
         return s;
     }},
    {"print", "print OBJECT COMPONENT.FIELD, print state NAME, print state OBJECT COMPONENT.NAME",
     [](Words& w) -> StepCommand {
         // "print state" is handled inside "print" because the one-word lookup finds "print"
         // first. take() leaves the line alone when the next word is something else, and that word
         // is then read as the object.
         if (w.take("state")) {
             auto [object, state] = w.state();
             w.end();
             return step::PrintState{std::move(object), std::move(state)};
         }
         step::Print s;
         s.object = w.object();
         s.field = w.member(Words::Member::Field);
         w.end();
         return s;
     }},
    {"drive",
     "drive [CAR] gas|brake|steer VALUE, drive [CAR] handbrake on|off, drive [CAR] gear up|down|reverse, "
     "drive [CAR] release",
     parseDrive},
    {"expect speed", "expect speed [CAR] == KMH within TOLERANCE, expect speed [CAR] >=|<= KMH",
     parseExpectSpeed},
    {"expect gear", "expect gear [CAR] == GEAR",
     [](Words& w) -> StepCommand {
         step::ExpectGear s;
         s.car = w.optionalObject();
         w.literal("==");
         s.gear = static_cast<int>(w.integer("GEAR", -1, 100));
         w.end();
         return s;
     }},
    {"teleport", "teleport OBJECT X Y Z [RX RY RZ]",
     [](Words& w) -> StepCommand {
         step::Teleport s;
         s.object = w.object();
         s.position = w.vec3("the position's", kMaxCoordinate);
         // Any word after the position starts a rotation, and then all three angles are required.
         // When there is none, `rotation` stays empty and the step moves the object without
         // turning it.
         if (!w.atEnd()) s.rotation = w.vec3("the rotation's", 360'000);
         w.end();
         return s;
     }},
    {"velocity", "velocity OBJECT X Y Z",
     [](Words& w) -> StepCommand {
         step::SetVelocity s;
         s.object = w.object();
         s.velocity = w.vec3("the velocity's", kMaxSpeedMs);
         w.end();
         return s;
     }},
    {"trigger enter", "trigger enter OBJECT OTHER",
     [](Words& w) -> StepCommand { return parseRaise(w, step::PhysicsEventKind::TriggerEnter); }},
    {"trigger stay", "trigger stay OBJECT OTHER",
     [](Words& w) -> StepCommand { return parseRaise(w, step::PhysicsEventKind::TriggerStay); }},
    {"trigger exit", "trigger exit OBJECT OTHER",
     [](Words& w) -> StepCommand { return parseRaise(w, step::PhysicsEventKind::TriggerExit); }},
    {"collide", "collide OBJECT OTHER",
     [](Words& w) -> StepCommand { return parseRaise(w, step::PhysicsEventKind::CollisionEnter); }},
    {"expect position", "expect position OBJECT X Y Z within TOLERANCE",
     [](Words& w) -> StepCommand {
         step::ExpectPosition s;
         s.object = w.object();
         s.position = w.vec3("the position's", kMaxCoordinate);
         w.literal("within");
         s.tolerance = w.number("TOLERANCE", 0, kMaxCoordinate);
         w.end();
         return s;
     }},
    {"watch", "watch OBJECT",
     [](Words& w) -> StepCommand {
         step::Watch s{w.object()};
         w.end();
         return s;
     }},
    {"expect heard", "expect heard OBJECT enter|stay|exit|collision COUNT [from OTHER]",
     [](Words& w) -> StepCommand {
         step::ExpectHeard s;
         s.object = w.object();
         // The index is cast straight to the enum, so this word list must keep the order of
         // PhysicsEventKind: "exit" is index 2, which is TriggerExit. A value inserted into the
         // enum must be matched here.
         s.kind = static_cast<step::PhysicsEventKind>(
             w.oneOf("enter|stay|exit|collision", {"enter", "stay", "exit", "collision"}));
         s.count = static_cast<int>(w.integer("COUNT", 0, std::numeric_limits<std::int32_t>::max()));
         if (!w.atEnd()) {
             w.literal("from");
             s.from = w.object("OTHER");
         }
         w.end();
         return s;
     }},
    {"input key", "input key NAME down|up",
     [](Words& w) -> StepCommand {
         const std::string name = w.word("NAME");
         const std::optional<Key> key = keyNamed(name);
         if (!key) throw LineError{"there is no key " + inQuotes(name) + " (keys: " + allKeyNames() + ")"};
         // oneOf returns 0 for "down", so the comparison gives true for a press and false for a
         // release.
         step::InputKey s{*key, w.oneOf("down|up", {"down", "up"}) == 0};
         w.end();
         return s;
     }},
    {"input pad", "input pad AXIS VALUE, input pad BUTTON down|up", parseInputPad},
    {"type", "type TEXT",
     [](Words& w) -> StepCommand {
         step::TypeText s{w.word("TEXT")};
         w.end();
         return s;
     }},
    {"compose", "compose TEXT",
     [](Words& w) -> StepCommand {
         // Same step type as "type"; the true marks the text as a composition that is not yet
         // committed.
         step::TypeText s{w.word("TEXT"), true};
         w.end();
         return s;
     }},
    {"pointer tap", "pointer tap X Y|OBJECT",
     [](Words& w) { return parsePointer(w, step::Pointer::Action::Tap); }},
    {"pointer down", "pointer down ID X Y|OBJECT",
     [](Words& w) { return parsePointer(w, step::Pointer::Action::Down); }},
    {"pointer move", "pointer move ID X Y|OBJECT",
     [](Words& w) { return parsePointer(w, step::Pointer::Action::Move); }},
    {"pointer up", "pointer up ID", [](Words& w) { return parsePointer(w, step::Pointer::Action::Up); }},
    {"pointer drag", "pointer drag ID X0 Y0|OBJECT X1 Y1|OBJECT FRAMES",
     [](Words& w) { return parsePointer(w, step::Pointer::Action::Drag); }},
    {"tilt", "tilt X Y Z",
     [](Words& w) -> StepCommand {
         step::Tilt s{w.vec3("the reading's", 1000)};
         w.end();
         return s;
     }},
    {"screenshot", "screenshot NAME",
     [](Words& w) -> StepCommand {
         step::Screenshot s{w.word("NAME")};
         // The cast matters where char is signed: a byte of non-ASCII text would be negative
         // there, and std::isalnum is undefined for such values. Dots and slashes fail the test
         // too, so a name cannot carry a folder or an extension.
         for (char c : s.name)
             if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
                 throw LineError{"a picture's NAME is letters, digits, - and _ only, not " +
                                 inQuotes(s.name)};
         w.end();
         return s;
     }},
};

// Read by the script reader itself, not made into a step: the included lines are.
constexpr CommandForm kIncludeForm{"include", "include FILE", nullptr};
// A script may include one that includes another, this many deep.
constexpr std::size_t kMaxIncludeDepth = 8;

// Returns a pointer into the constant table, so it stays valid after the call, or null when no
// name matches in full. "key" alone gives null, because only "key set" and "key mark" are entries.
const CommandForm* findForm(std::string_view name) {
    for (const CommandForm& form : kCommands)
        if (form.name == name) return &form;
    return nullptr;
}

// The words that may follow a two-word command's first word, for the error message.
std::string secondWords(std::string_view first) {
    std::string out;
    for (const CommandForm& form : kCommands) {
        // The added space makes the first word match as a whole: "key" finds "key set" and "key
        // mark", while "ke" finds nothing and is reported as an unknown command.
        if (!form.name.starts_with(std::string(first) + " ")) continue;
        out += (out.empty() ? "" : ", ") + std::string(form.name.substr(first.size() + 1));
    }
    return out;
}

std::string allCommands() {
    std::vector<std::string_view> firsts;
    for (const CommandForm& form : kCommands) {
        // For a one-word name find() gives npos and substr then returns the whole name. The views
        // point into the table's string literals, so keeping them in the vector is fine.
        const std::string_view first = form.name.substr(0, form.name.find(' '));
        if (std::find(firsts.begin(), firsts.end(), first) == firsts.end()) firsts.push_back(first);
    }
    firsts.push_back(kIncludeForm.name);
    std::string out;
    for (std::string_view first : firsts) out += (out.empty() ? "" : ", ") + std::string(first);
    return out;
}

StepCommand parseCommand(ScriptLine& line, const TypeRegistry* types, const CommandForm*& form) {
    Words words(line, types);
    const std::string first = words.word("a command");
    // `form` is a reference to the caller's pointer and is set before the arguments are parsed. If
    // parsing them throws, parseLines can still add the usage text; for an unknown command it is
    // null and no usage is shown.
    form = findForm(first);
    if (!form) {
        const std::string seconds = secondWords(first);
        if (seconds.empty())
            throw LineError{"unknown command " + inQuotes(first) + " (commands: " + allCommands() + ")"};
        // For a bare "key", `second` is empty, the lookup of "key " fails, and the message says
        // that "key" needs one of: set, mark. For "key foo" it names the unknown pair and lists
        // the same two words.
        const std::string second = line.atEnd() ? "" : words.word("");
        form = findForm(first + " " + second);
        if (!form)
            throw LineError{(second.empty() ? inQuotes(first) + " needs one of: "
                                            : "unknown command " + inQuotes(first + " " + second) + "; " +
                                                  inQuotes(first) + " takes: ") +
                            seconds};
    }
    return form->parse(words);
}

}  // namespace

namespace {

// Shared by a script and every script it includes.
struct ParseContext {
    // May be null, in which case component and member names are not looked up.
    const TypeRegistry* types = nullptr;
    std::vector<std::string> errors;
    // The scripts being read, outermost first, as written and as the same file on disk.
    std::vector<std::pair<std::string, std::filesystem::path>> chain;
    // Does not go down when an include ends, so a script included twice counts twice.
    std::size_t bytes = 0;  // read so far, includes and all
};

std::filesystem::path sameFile(const std::filesystem::path& path) {
    std::error_code ec;
    // Resolves links and ".." so that two spellings of one file compare equal in the search for
    // include loops. When the file system cannot answer, the path is only tidied as text.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : canonical;
}

void parseLines(std::string_view text, const std::string& file, ParseContext& ctx,
                std::vector<ScenarioStep>& steps);

// `include FILE` in `file`: the included script's steps, in place.
void parseInclude(ScriptLine& line, const std::string& file, ParseContext& ctx,
                  std::vector<ScenarioStep>& steps) {
    Words words(line, ctx.types);
    const std::string written = words.word("FILE");
    // Nothing may follow the file name, and this is checked before the disk is touched.
    words.end();
    // Relative to the folder of the script that includes it, not to where the run started.
    const std::filesystem::path path = std::filesystem::path(file).parent_path() / written;
    const std::filesystem::path same = sameFile(path);
    std::string chain;
    // Joins the open scripts as "main.ksc -> a.ksc -> ", ready for the path that failed; the text
    // is used only in the two messages below.
    for (const auto& [name, onDisk] : ctx.chain) chain += name + " -> ";
    // Only scripts still being read are compared, so including the same file twice in a row is
    // allowed and gives its steps twice. A file that reaches itself again, directly or through
    // others, is refused before it is read.
    for (const auto& [name, onDisk] : ctx.chain)
        if (onDisk == same)
            throw LineError{"include " + inQuotes(written) + ": the scripts include each other (" + chain +
                            path.string() + ")"};
    // The chain holds the outermost script too, so its size is one more than the number of nested
    // includes. With a limit of 8, an eighth level is accepted when the size is 8, and a ninth is
    // refused when it is 9.
    if (ctx.chain.size() > kMaxIncludeDepth)
        throw LineError{"include " + inQuotes(written) + ": includes nest more than " +
                        std::to_string(kMaxIncludeDepth) + " deep (" + chain + path.string() + ")"};
    const ScriptFileRead read = readScriptFile(path);
    if (!read.text) throw LineError{"include " + inQuotes(written) + ": " + read.error};
    // Tested before the text is parsed, and parseLines adds the size to the total afterwards.
    // Adding it here as well would count each include twice.
    if (ctx.bytes + read.text->size() > kMaxScriptBytes)
        throw LineError{"include " + inQuotes(written) + ": the script and its includes are larger than " +
                        std::to_string(kMaxScriptBytes >> 20) + " MB together"};
    // The entry must be in place before parseLines runs: the loop and depth checks of nested
    // includes look at it, and the chain's size tells parseLines that this is not the outermost
    // script. It is removed again afterwards, so later lines may include the file once more.
    ctx.chain.emplace_back(path.string(), same);
    // Bad lines in the included script are caught and stored inside this call under that script's
    // own name, so the include line is not reported a second time and the outer script goes on
    // with its next line.
    parseLines(*read.text, path.string(), ctx, steps);
    ctx.chain.pop_back();
}

void parseLines(std::string_view text, const std::string& file, ParseContext& ctx,
                std::vector<ScenarioStep>& steps) {
    ctx.bytes += text.size();
    // The outermost script's steps carry no file of their own: the scenario's is theirs.
    const std::string stepFile = ctx.chain.size() <= 1 ? std::string() : file;
    int lineNumber = 0;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    // `at` may equal the size, so an empty text or one that ends in a newline gives one last empty
    // line, which is skipped. After the last line `at` is set to size + 1, which ends the loop: in
    // "a\nb" it goes from 0 to 2 to 4.
    while (at <= text.size()) {
        const std::size_t newline = text.find('\n', at);
        const std::string_view raw =
            text.substr(at, newline == std::string_view::npos ? std::string_view::npos : newline - at);
        at = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        // Counted before blank and comment lines are skipped, so the number matches the line an
        // editor shows.
        ++lineNumber;
        const std::string_view command = stripComment(raw);
        if (command.empty()) continue;
        ScriptLine line(command);
        const CommandForm* form = nullptr;
        try {
            // A copy is used to look at the first word. If it is "include", the copy already
            // stands at the file name and is handed on; otherwise `line` is still at its start for
            // parseCommand.
            ScriptLine first = line;
            if (const std::optional<ScriptWord> word = first.next();
                word && word->text == kIncludeForm.name) {
                // Set before the call so that a failed include also shows its usage.
                form = &kIncludeForm;
                parseInclude(first, file, ctx, steps);
                continue;
            }
            StepCommand parsed = parseCommand(line, ctx.types, form);
            // Reached only when the whole line parsed, so a bad line adds no step. The steps keep
            // script order, with those of an include standing where its line was.
            steps.push_back({lineNumber, std::string(command), std::move(parsed), stepFile});
        } catch (const LineError& e) {
            // For `key set int` this gives "main.ksc:3: missing KEY (usage: key set
            // int|float|string KEY VALUE)". The loop then goes on to the next line.
            std::string message = file + ":" + std::to_string(lineNumber) + ": " + e.what;
            if (form) message += " (usage: " + std::string(form->usage) + ")";
            ctx.errors.push_back(std::move(message));
        } catch (const std::exception& e) {
            // Whatever else a value's reader throws refuses this line, never the program.
            ctx.errors.push_back(file + ":" + std::to_string(lineNumber) + ": " + e.what());
        }
    }
}

}  // namespace

ScenarioParse parseScenario(std::string_view text, const std::string& file, const TypeRegistry* types) {
    ScenarioParse result;
    // `text.size()` is checked for the outermost script alone; includes are held to the same limit
    // by the running total. A text of exactly the limit is accepted.
    if (text.size() > kMaxScriptBytes) {
        result.errors.push_back(file + ": is larger than " + std::to_string(kMaxScriptBytes >> 20) +
                                " MB; is it a scenario script?");
        return result;
    }
    ParseContext ctx;
    ctx.types = types;
    // The outermost script is the first link of the chain, so an include that leads back to it is
    // found. `file` should be the script's path and not just a label, because includes are looked
    // up relative to its folder.
    ctx.chain.emplace_back(file, sameFile(file));
    Scenario scenario;
    scenario.file = file;
    parseLines(text, file, ctx, scenario.steps);
    result.errors = std::move(ctx.errors);
    // A single bad line withholds the whole scenario, so a script is not run in part. A script of
    // only comments has no errors and gives a scenario with no steps.
    if (result.errors.empty()) result.scenario = std::move(scenario);
    return result;
}

ScenarioParse parseScenarioFile(const std::filesystem::path& path, const TypeRegistry* types) {
    const ScriptFileRead read = readScriptFile(path);
    // A file that cannot be read gives the same kind of result as a bad script, with the reader's
    // message as the only error.
    if (!read.text) return {std::nullopt, {read.error}};
    return parseScenario(*read.text, path.string(), types);
}

}  // namespace kerbside
