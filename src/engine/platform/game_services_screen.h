#pragma once
// The game services' own screens: a full-screen canvas with a title, one text row per
// entry and a close button, built from code over the active scene.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class Scene;
class SceneObject;

// On the screen's root; its close button calls Close.
class GameServicesScreen : public Component {
  public:
    static constexpr const char* kTypeName = "GameServicesScreen";
    static void reflect(TypeBuilder<GameServicesScreen>& t) { t.op("Close", &GameServicesScreen::Close); }

    void Close();
};

// Root "<name>" > "Panel" > "Title", "Rows" > "Row0".."RowN", "Close" (a Button).
SceneObject& buildGameServicesScreen(Scene& scene, const std::string& name, const std::string& title,
                                     const std::vector<std::string>& rows);

// "achievement_road_learner" -> "Road learner": the entries have no titles of their own.
std::string entryTitle(const std::string& id);

}  // namespace kerbside
