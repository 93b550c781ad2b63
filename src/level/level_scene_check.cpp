#include "level/level_scene_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/reflect/type_registry.h"
#include "level/my_game_manager.h"
#include "state/saved_keys.h"

namespace kerbside {

namespace {

class Problems {
  public:
    void add(std::string line) { lines_.push_back(std::move(line)); }

    template <class List>
    void needs(const List& list, std::string_view field, std::size_t count, std::string_view why) {
        if (list.size() < count)
            add(std::string(field) + " has " + std::to_string(list.size()) + " entries, needs " +
                std::to_string(count) + " (" + std::string(why) + ")");
    }

    // Every group number a level switches on names an entry of `groups`.
    void groupsExist(const std::vector<std::int32_t>& byLevel, std::string_view field,
                     const MyGameManager::ObjectList& groups, std::string_view groupsField) {
        for (std::size_t level = 0; level < byLevel.size(); ++level) {
            const std::int32_t g = byLevel[level];
            if (g < 0 || static_cast<std::size_t>(g) >= groups.size())
                add(std::string(field) + "[" + std::to_string(level) + "] is group " + std::to_string(g) +
                    ", but " + std::string(groupsField) + " has " + std::to_string(groups.size()) +
                    " entries");
        }
    }

    std::vector<std::string> take() { return std::move(lines_); }

  private:
    std::vector<std::string> lines_;
};

// Unset editor references, found through the type's own field list so that a field
// added later is checked too.
void unsetReferences(const MyGameManager& manager, Problems& problems) {
    for (const FieldInfo& field : manager.typeInfo().fields()) {
        const bool single = field.typeName == "object" || field.typeName.starts_with("ref:") ||
                            field.typeName.starts_with("asset:");
        const bool list = field.typeName == "array<object>" || field.typeName.starts_with("array<ref:");
        if (!single && !list) continue;
        const nlohmann::json value = field.write(manager);
        if (single && value.is_null()) problems.add(field.name + " is not set");
        if (!list) continue;
        for (std::size_t i = 0; i < value.size(); ++i)
            if (value[i].is_null()) problems.add(field.name + "[" + std::to_string(i) + "] is not set");
    }
}

}  // namespace

std::vector<std::string> checkLevelScene(const MyGameManager& m) {
    Problems p;
    const auto levels = static_cast<std::size_t>(keys::kLevelCount);
    p.needs(m.cars, "cars", static_cast<std::size_t>(keys::kCarCount), "one template per car 0 to 18");
    p.needs(m.SpawnPoint, "SpawnPoint", levels, "one per level 0 to 39");
    p.needs(m.Levels, "Levels", levels, "one per level 0 to 39");
    p.needs(m.TrafficSigns, "TrafficSigns", levels, "one per level 0 to 39");
    p.needs(m.whichTrafficOn, "whichTrafficOn", levels, "one per level 0 to 39");
    p.needs(m.whichpedestrianOn, "whichpedestrianOn", levels, "one per level 0 to 39");
    p.groupsExist(m.whichTrafficOn, "whichTrafficOn", m.Traffics, "Traffics");
    p.groupsExist(m.whichpedestrianOn, "whichpedestrianOn", m.Pedestrians, "Pedestrians");
    p.needs(m.DamageStatsother, "DamageStatsother", 4, "the four displays the windows hide");
    p.needs(m.MistakesBars, "MistakesBars", 6, "six mistake bars");
    p.needs(m.damagebars, "damagebars", static_cast<std::size_t>(MyGameManager::damageValueConst) + 1,
            "three damage bars");
    p.needs(m.ParkInstruction, "ParkInstruction", 27, "the 27 instruction panels");
    const std::pair<const std::vector<std::string>*, std::string_view> texts[] = {
        {&m.EnglishSTT, "EnglishSTT"}, {&m.ChineseSTT, "ChineseSTT"}, {&m.FrenchSTT, "FrenchSTT"},
        {&m.SpanishSTT, "SpanishSTT"}, {&m.RussianSTT, "RussianSTT"}, {&m.ArabicSTT, "ArabicSTT"},
    };
    for (const auto& [list, name] : texts)
        p.needs(*list, name, m.ScoreTellerText.size(), "a text for each of ScoreTellerText's widgets");
    unsetReferences(m, p);
    return p.take();
}

}  // namespace kerbside
