#pragma once
// A recipe says how one scene is made from the content folder:
//
//   {"format": "kerbside-recipe/1",
//    "scene": "FrontEnd",                          the scene's name
//    "texts": {"folder": "text", "languages": ["en", "zh", ...]},
//    "requiredTexts": [{"list": "lessons", "count": 40, "keys": ["title", ...]}],
//    "globals": {...},                             variables every template sees
//    "templates": ["frontend/templates.json"],
//    "objects": [...], "prefabs": [...],           the layout language of expander.h
//    "controllers": ["MainMenu", "Tempgarage"],    exactly one of each (scene_checks.h)
//    "network": "town/network.json"}               the road plan (road_plan.h): its
//                                                  places are the global `town`
//
// Names inside are relative to the content folder. The driving town is one more recipe
// over the same texts and templates.

#include <optional>
#include <string>
#include <vector>

#include "content_files.h"

namespace kerbside::builder {

struct Recipe {
    Json scene;                            // the scene file's JSON
    std::vector<std::string> controllers;  // component types the scene holds exactly one of
    Json town;                             // the road plan's places (road_places.h), or null
};

std::optional<Recipe> assemble(ContentFiles& files, const std::string& recipeName, std::string& error);

}  // namespace kerbside::builder
