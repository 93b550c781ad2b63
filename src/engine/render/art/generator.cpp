/*
 * Describes, checks and reads the parameters of the mesh and texture generators, and gathers those
 * generators into two lists. The small builder functions make the specs, checkParam tests a JSON
 * value against one of them, and Params later looks a value up by name and converts it. Params
 * does not repeat the range tests, so checkParam has to come first. Its errors are the tail of a
 * sentence, such as "must be a number from 0 to 1", for the caller to put a name in front of.
 */
#include "engine/render/art/generator.h"

#include <cstdio>
#include <stdexcept>

namespace kerbside::art {

using nlohmann::json;

namespace {

// Both ends are included. A value that is not a number fails before get is called, and NaN fails
// the comparisons.
bool inRange(const json& v, const ParamSpec& spec) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d >= spec.min && d <= spec.max;
}

// The %g format keeps six significant digits, so a limit of 1000000 reads as 1e+06 in the message.
std::string range(const ParamSpec& spec) {
    char text[96];
    std::snprintf(text, sizeof text, "from %g to %g", spec.min, spec.max);
    return text;
}

// A count of 0 means any length, the empty list included. The limits apply to each element
// separately, and the first element out of range ends the check.
std::optional<std::string> checkVector(const ParamSpec& spec, const json& value, std::size_t count) {
    if (!value.is_array() || (count && value.size() != count))
        return count ? "must be a list of " + std::to_string(count) + " numbers"
                     : "must be a list of numbers";
    for (const json& e : value)
        if (!inRange(e, spec)) return "every number must be " + range(spec);
    return std::nullopt;
}

}  // namespace

std::optional<Color> parseColor(const json& value) {
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        // Alpha starts at 255, so the seven-character form comes out opaque.
        unsigned parts[4] = {0, 0, 0, 255};
        // Pair i sits at characters 1 + 2i and 2 + 2i: seven characters give three passes, nine
        // give four. "#2d4a66" yields 45, 74 and 102, hence about 0.176, 0.290 and 0.4.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            unsigned part = 0;
            for (std::size_t k = 1 + i * 2; k < 3 + i * 2; ++k) {
                const char c = s[k];
                const int digit = c >= '0' && c <= '9'   ? c - '0'
                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
                if (digit < 0) return std::nullopt;
                part = part * 16 + static_cast<unsigned>(digit);
            }
            parts[i] = part;
        }
        return Color{parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) return std::nullopt;
            const double d = value[i].get<double>();
            // Written as a negation so that NaN is turned down as well.
            if (!(d >= 0 && d <= 1)) return std::nullopt;
            c[i] = static_cast<float>(d);
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    return std::nullopt;
}

namespace {

// Tests type, range and choices only; checkParam adds the spec's extra test.
std::optional<std::string> checkKind(const ParamSpec& spec, const json& value) {
    switch (spec.kind) {
        case ParamKind::Number:
            if (!inRange(value, spec)) return "must be a number " + range(spec);
            return std::nullopt;
        case ParamKind::Integer:
            // The type test looks at how the JSON stores the number, so 3.0 is refused even where
            // 3 would pass.
            if (!value.is_number_integer() || !inRange(value, spec))
                return "must be a whole number " + range(spec);
            return std::nullopt;
        case ParamKind::Bool:
            if (!value.is_boolean()) return "must be true or false";
            return std::nullopt;
        case ParamKind::Text: {
            if (!value.is_string()) return "must be a text";
            // Without choices any text passes, the empty one included.
            if (spec.choices.empty()) return std::nullopt;
            for (const std::string& choice : spec.choices)
                if (value.get<std::string>() == choice) return std::nullopt;
            std::string list;
            for (const std::string& choice : spec.choices) list += (list.empty() ? "" : ", ") + choice;
            return "must be one of " + list;
        }
        case ParamKind::Color:
            // The parsed colour is dropped here; Params::color parses the same value again when it
            // is read.
            if (!parseColor(value))
                return "must be a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] in 0..1";
            return std::nullopt;
        case ParamKind::Vec2:
            return checkVector(spec, value, 2);
        case ParamKind::Vec3:
            return checkVector(spec, value, 3);
        case ParamKind::Numbers:
            return checkVector(spec, value, 0);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> checkParam(const ParamSpec& spec, const json& value) {
    std::optional<std::string> fault = checkKind(spec, value);
    // The extra test runs only once the kind is right, so it can rely on the JSON type it is
    // given.
    if (!fault && spec.extra) fault = spec.extra(value);
    return fault;
}

// The given value wins over the fallback. The result refers into the entry's JSON or into the
// spec, and Params holds both by reference, so they must outlive it.
const json& Params::value(std::string_view name) const {
    for (const ParamSpec& spec : specs_) {
        if (spec.name != name) continue;
        const auto found = given_.find(spec.name);
        return found != given_.end() ? *found : spec.fallback;
    }
    // A generator reading a parameter it never declared is a fault of the game's code.
    throw std::logic_error("generator reads the undeclared parameter " + std::string(name));
}

float Params::number(std::string_view name) const {
    return value(name).get<float>();
}
int Params::integer(std::string_view name) const {
    return value(name).get<int>();
}
bool Params::flag(std::string_view name) const {
    return value(name).get<bool>();
}
std::string Params::text(std::string_view name) const {
    return value(name).get<std::string>();
}
Color Params::color(std::string_view name) const {
    // A fallback string goes through the same parser; one that did not parse would quietly become
    // the default Color.
    return parseColor(value(name)).value_or(Color{});
}
Vec2 Params::vec2(std::string_view name) const {
    // The elements are indexed without a length test. That rests on checkVector having asked for
    // exactly two, and on the vec2 builder writing two into the fallback.
    const json& v = value(name);
    return {v[0].get<float>(), v[1].get<float>()};
}
Vec3 Params::vec3(std::string_view name) const {
    const json& v = value(name);
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}
std::vector<float> Params::numbers(std::string_view name) const {
    return value(name).get<std::vector<float>>();
}

// The fallback is stored as it is: nothing here compares it with the limits, and Params hands it
// out without a check.
ParamSpec num(std::string name, double fallback, double min, double max) {
    return {std::move(name), ParamKind::Number, fallback, min, max, {}, nullptr};
}
ParamSpec integer(std::string name, int fallback, int min, int max) {
    return {std::move(name),          ParamKind::Integer,       fallback,
            static_cast<double>(min), static_cast<double>(max), {}};
}
ParamSpec flag(std::string name, bool fallback) {
    // Both limits are 0 because checkKind does not look at them for this kind; the same goes for
    // texts and colours.
    return {std::move(name), ParamKind::Bool, fallback, 0, 0, {}};
}
ParamSpec text(std::string name, std::string fallback, std::vector<std::string> choices) {
    return {std::move(name), ParamKind::Text, std::move(fallback), 0, 0, std::move(choices)};
}
ParamSpec color(std::string name, std::string fallback) {
    return {std::move(name), ParamKind::Color, std::move(fallback), 0, 0, {}};
}
ParamSpec vec2(std::string name, Vec2 fallback, double min, double max) {
    return {std::move(name), ParamKind::Vec2, json::array({fallback.x, fallback.y}), min, max, {}};
}
ParamSpec vec3(std::string name, Vec3 fallback, double min, double max) {
    return {
        std::move(name), ParamKind::Vec3, json::array({fallback.x, fallback.y, fallback.z}), min, max, {}};
}
ParamSpec numbers(std::string name, double min, double max) {
    // The fallback is an empty list, so a generator must cope with getting no numbers when the
    // entry leaves the field out.
    return {std::move(name), ParamKind::Numbers, json::array(), min, max, {}};
}

const std::vector<MeshGenerator>& meshGenerators() {
    // Built on the first call and constant afterwards, so references into the list stay valid
    // while the program runs. The order of the calls below is the order of the list.
    static const std::vector<MeshGenerator> all = [] {
        std::vector<MeshGenerator> out;
        addPrimitiveGenerators(out);
        addRoadGenerators(out);
        addBuildingGenerators(out);
        addStreetGenerators(out);
        addCarGenerators(out);
        addPeopleGenerators(out);
        return out;
    }();
    return all;
}

const std::vector<TextureGenerator>& textureGenerators() {
    // Built once on first use, in the same way as the mesh list.
    static const std::vector<TextureGenerator> all = [] {
        std::vector<TextureGenerator> out;
        addSignTextureGenerators(out);
        addSurfaceTextureGenerators(out);
        return out;
    }();
    return all;
}

}  // namespace kerbside::art
