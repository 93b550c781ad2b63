#pragma once
// The generators a catalogue entry names, each with the parameters it reads. A
// parameter list is data: the catalogue is checked against it when it loads (unknown
// parameters, wrong types, values out of range are errors naming the entry and the
// field), so a generator itself only reads values that are known to be good.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/art/mesh_data.h"

namespace kerbside::art {

enum class ParamKind { Number, Integer, Bool, Text, Color, Vec2, Vec3, Numbers };

struct ParamSpec {
    std::string name;
    ParamKind kind = ParamKind::Number;
    nlohmann::json fallback;           // used when the entry leaves it out
    double min = -1e9, max = 1e9;      // numbers, integers, every element of a vector or list
    std::vector<std::string> choices;  // texts: the allowed values (any when empty)
    // A further test of the value, for what a range cannot say (text the glyphs can draw).
    std::optional<std::string> (*extra)(const nlohmann::json&) = nullptr;
};

// An entry's parameters after the check: every read is of a known, valid field.
class Params {
  public:
    Params(const nlohmann::json& given, const std::vector<ParamSpec>& specs) : given_(given), specs_(specs) {}
    float number(std::string_view name) const;
    int integer(std::string_view name) const;
    bool flag(std::string_view name) const;
    std::string text(std::string_view name) const;
    Color color(std::string_view name) const;
    Vec2 vec2(std::string_view name) const;
    Vec3 vec3(std::string_view name) const;
    std::vector<float> numbers(std::string_view name) const;

  private:
    const nlohmann::json& value(std::string_view name) const;
    const nlohmann::json& given_;
    const std::vector<ParamSpec>& specs_;
};

struct MeshGenerator {
    std::string name;
    std::vector<ParamSpec> params;
    std::function<MeshData(const Params&)> make;
};

struct TextureGenerator {
    std::string name;
    std::vector<ParamSpec> params;
    std::function<TextureData(const Params&)> make;
};

// Every generator the game has, by name.
const std::vector<MeshGenerator>& meshGenerators();
const std::vector<TextureGenerator>& textureGenerators();

// The fault in one parameter value, or nothing when it suits its spec.
std::optional<std::string> checkParam(const ParamSpec& spec, const nlohmann::json& value);
// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
std::optional<Color> parseColor(const nlohmann::json& value);

// The generators of each family, put together by meshGenerators().
void addPrimitiveGenerators(std::vector<MeshGenerator>& out);
void addRoadGenerators(std::vector<MeshGenerator>& out);
void addBuildingGenerators(std::vector<MeshGenerator>& out);
void addStreetGenerators(std::vector<MeshGenerator>& out);
void addCarGenerators(std::vector<MeshGenerator>& out);
void addPeopleGenerators(std::vector<MeshGenerator>& out);
void addSignTextureGenerators(std::vector<TextureGenerator>& out);
void addSurfaceTextureGenerators(std::vector<TextureGenerator>& out);

// Short spellings for parameter lists.
ParamSpec num(std::string name, double fallback, double min = 0, double max = 1e6);
ParamSpec integer(std::string name, int fallback, int min, int max);
ParamSpec flag(std::string name, bool fallback);
ParamSpec text(std::string name, std::string fallback, std::vector<std::string> choices = {});
ParamSpec color(std::string name, std::string fallback);
ParamSpec vec2(std::string name, Vec2 fallback, double min = 0, double max = 1e6);
ParamSpec vec3(std::string name, Vec3 fallback, double min = 0, double max = 1e6);
ParamSpec numbers(std::string name, double min = -1e6, double max = 1e6);

}  // namespace kerbside::art
