#pragma once
// A small front-end scene for tests, written as a scene file and loaded through the
// real loader: the intro (Tempgarage) first, then the menu (MainMenu) with every field
// the two controllers use filled in, windows under the menu's UI root, 40 levels, seven
// daily tiles and the six languages. Ids are the field names in lower camel case
// ("#mainMenuWindow", "#claimButton3", "#level7", "#page12", "#lock5").

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/store/preference_store.h"
#include "frontend/main_menu.h"
#include "frontend/tempgarage.h"
#include "support/fake_ads.h"
#include "support/headless.h"

namespace kerbside::testing {

struct FrontEndOptions {
    bool withIntro = true;
};

nlohmann::json frontEndScene(const FrontEndOptions& options = {});

// A store that remembers the order of its writes.
class RecordingStore : public PreferenceStore {
  public:
    std::vector<std::string> writes;

  protected:
    void persist(const std::string& key, const PrefValue&) override { writes.push_back(key); }
};

class FrontEndTest : public HeadlessTest {
  protected:
    FrontEndTest();
    // The test scene fills every field: an error about a scene reference means the code
    // reached for the wrong one. Tests that break the scene on purpose clear this.
    void TearDown() override;
    bool sceneComplete = true;

    // Loads the front end as build index 0 (again, for a return from a lesson).
    void load(const FrontEndOptions& options = {});
    SceneObject& object(const std::string& id);
    bool shown(const std::string& id) { return object(id).activeSelf(); }
    template <class T>
    T& component(const std::string& id) {
        T* c = object(id).getComponent<T>();
        if (!c) throw std::runtime_error("#" + id + " has no " + T::kTypeName);
        return *c;
    }
    MainMenu& menu() { return component<MainMenu>("menu"); }
    Tempgarage& intro() { return component<Tempgarage>("intro"); }
    // Presses a button the way a player does: it becomes the selected object.
    void press(const std::string& id) { component<Button>(id).press(); }
    void setInts(std::initializer_list<std::pair<const char*, int>> values) {
        for (const auto& [key, value] : values) runtime.prefs().setInt(key, value);
    }
    int keyInt(std::string_view key) { return runtime.prefs().getInt(key); }
    std::string keyString(std::string_view key) { return runtime.prefs().getString(key); }
    // The player taps through the intro of a first start in this run.
    void playIntro();
    std::size_t sounds(std::string_view clip);

    // A menu that has been running for a second and never had a hand-over.
    void loadMenuOnly() { load({.withIntro = false}); }
};

}  // namespace kerbside::testing
