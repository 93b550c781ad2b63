/*
 * Turns a recipe file into the JSON of one scene. assemble checks the recipe's keys, loads the
 * texts, works out the globals, adds the road plan's places and objects to them, and only then
 * expands the objects and prefabs, which may use all of these. The order matters, as each step
 * feeds the next. A step that fails leaves its reason in `error` and ends the work with no recipe.
 */
#include "recipe.h"

#include "expander.h"
#include "json_member.h"
#include "rect_sugar.h"
#include "road_objects.h"
#include "road_places.h"
#include "road_plan.h"
#include "text_table.h"

namespace kerbside::builder {
namespace {

// Anything that is not an array gives an empty list, and entries that are not strings are passed
// over without an error.
std::vector<std::string> strings(const Json& v) {
    std::vector<std::string> out;
    if (v.is_array())
        for (const Json& s : v)
            if (s.is_string()) out.push_back(s.get<std::string>());
    return out;
}

// Lists of texts that a scene indexes by number (the lessons) must be complete in the
// reference language; the key check of the table carries that to every language.
bool checkRequiredTexts(const Json& rules, const TextTable& texts, const std::string& where,
                        std::string& error) {
    // A rule with list "lessons", count 40 and key "title" looks up "lessons.0.title" to
    // "lessons.39.title" in each language of the table.
    for (const Json& rule : rules) {
        const std::string list = member(rule, "list", "");
        const std::size_t count = member(rule, "count", std::size_t{0});
        const std::size_t have = texts.arraySize(list);
        // The count must match exactly: surplus entries are refused as well as missing ones.
        if (have != count) {
            error = where + ": the texts hold " + std::to_string(have) + " entries of \"" + list +
                    "\", not " + std::to_string(count);
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            for (const std::string& key : strings(member(rule, "keys", Json::array()))) {
                const std::string full = list + "." + std::to_string(i) + "." + key;
                for (const std::string& language : texts.languages()) {
                    const std::string* text = texts.find(language, full);
                    if (!text || text->find_first_not_of(" \t\n") == std::string::npos) {
                        error = where + ": the text \"" + full + "\" is missing or blank in " + language;
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

// The road plan named by "network" is laid out once: its places become the global `town`
// (road_places.h) and its scene objects the global `townScene` (road_objects.h).
bool addTown(ContentFiles& files, const Json& name, const std::string& where, Json& globals,
             std::string& error) {
    if (!name.is_string()) {
        error = where + ": \"network\" must name the town's road plan";
        return false;
    }
    // Checked before anything is stored, so that a recipe's own value is not silently replaced by
    // the plan's.
    if (globals.contains("town") || globals.contains("townScene")) {
        error =
            where +
            ": the globals \"town\" and \"townScene\" are the road plan's, and may not be set by the recipe";
        return false;
    }
    std::optional<Json> planFile = files.read(name.get<std::string>(), error);
    if (!planFile) return false;
    std::optional<RoadPlan> plan = readRoadPlan(*planFile, name.get<std::string>(), error);
    if (!plan) return false;
    Json places = townPlaces(*plan);
    // Laying out the town can throw, for example when a loop names a road that does not exist; the
    // message is passed on under the plan's file name.
    try {
        globals["townScene"] = townObjects(*plan, places);
    } catch (const std::exception& e) {
        error = name.get<std::string>() + ": " + e.what();
        return false;
    }
    // Moved only now, because townObjects above still needs the places.
    globals["town"] = std::move(places);
    return true;
}

}  // namespace

std::optional<Recipe> assemble(ContentFiles& files, const std::string& recipeName, std::string& error) {
    std::optional<Json> recipe = files.read(recipeName, error);
    if (!recipe) return std::nullopt;
    // Unknown keys are refused, so a misspelt optional key is reported instead of being taken as
    // absent.
    if (!recipe->is_object() ||
        !hasOnly(*recipe, {"format", "scene", "texts", "requiredTexts", "globals", "templates", "objects",
                           "prefabs", "controllers", "network", "about"})) {
        error = recipeName +
                ": a recipe is an object of format, scene, texts, requiredTexts, globals, templates, "
                "objects, prefabs, controllers, network";
        return std::nullopt;
    }
    // A missing format reads as an empty string and is refused like a wrong one.
    if (member(*recipe, "format", "") != "kerbside-recipe/1") {
        error = recipeName + ": \"format\" must be \"kerbside-recipe/1\"";
        return std::nullopt;
    }
    const Json textSpec = member(*recipe, "texts", Json::object());
    std::optional<TextTable> texts =
        TextTable::load(files, member(textSpec, "folder", "text"),
                        strings(member(textSpec, "languages", Json::array())), error);
    if (!texts) {
        error = recipeName + ": " + error;
        return std::nullopt;
    }
    if (!checkRequiredTexts(member(*recipe, "requiredTexts", Json::array()), *texts, recipeName, error))
        return std::nullopt;

    // Globals may be worked out too (an include, a repeat); they see no other variable.
    std::optional<Json> globals =
        Expander(files, *texts, Json::object())
            .expand(member(*recipe, "globals", Json::object()), recipeName, "globals", error);
    if (!globals) return std::nullopt;
    (*globals)["languages"] = texts->languages();
    // Comes after the recipe's globals are expanded, so that addTown can see whether they already
    // hold one of its two names.
    if (recipe->contains("network") && !addTown(files, (*recipe)["network"], recipeName, *globals, error))
        return std::nullopt;
    // A second expander, made once the globals are complete, so that templates and objects can use
    // `languages`, `town` and `townScene`. The templates are added before the parts below are
    // expanded.
    Expander expander(files, *texts, *globals);
    for (const std::string& t : strings(member(*recipe, "templates", Json::array())))
        if (!expander.addTemplates(t, error)) return std::nullopt;

    Recipe out;
    out.scene = Json::object();
    out.scene["format"] = "kerbside-scene/1";
    out.scene["name"] = member(*recipe, "scene", "Scene");
    for (const char* part : {"objects", "prefabs"}) {
        // A part the recipe leaves out is left out of the scene too, not written as an empty
        // array.
        if (!recipe->contains(part)) continue;
        std::optional<Json> expanded = expander.expand((*recipe)[part], recipeName, part, error);
        if (!expanded) return std::nullopt;
        // Has to follow the expansion: only then do the objects that templates and repeats produce
        // exist with their final "rect" values.
        if (!expandRects(*expanded, error)) {
            error = recipeName + ": " + part + ": " + error;
            return std::nullopt;
        }
        out.scene[part] = std::move(*expanded);
    }
    // Tested here because strings() would turn a value of the wrong type into an empty list, and
    // the scene would then be checked for no controllers at all.
    if (recipe->contains("controllers") && !(*recipe)["controllers"].is_array()) {
        error = recipeName + ": \"controllers\" must be an array of component type names";
        return std::nullopt;
    }
    out.controllers = strings(member(*recipe, "controllers", Json::array()));
    // With no `town` among the globals this stays null.
    if (globals->contains("town")) out.town = (*globals)["town"];
    return out;
}

}  // namespace kerbside::builder
