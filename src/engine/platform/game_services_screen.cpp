/*
 * Builds a modal list screen out of scene objects and turns entry ids into readable titles. The
 * root gets its canvas and component first, then the backdrop, title, rows and close button are
 * hung beneath it, with rects set before graphics. A click on the button is routed by name to the
 * root's component, which hands the closing over to GameServices. No state is kept here; the
 * caller receives the root by reference.
 */
#include "engine/platform/game_services_screen.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/game_services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace kerbside {

namespace {

constexpr float kPanelWidth = 900;
constexpr float kPanelHeight = 640;
constexpr float kRowHeight = 44;
constexpr float kTitleHeight = 80;

// Both anchors are the same point, so `size` is the rect's full size and `position` an offset from
// that point of the parent.
void place(SceneObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
    auto& rect = object.addComponent<RectTransform>();
    rect.anchorMin = anchor;
    rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
}

// A rect that covers its parent's.
void stretch(SceneObject& object) {
    auto& rect = object.addComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
}

// `size` is also the upper limit of the best fit. The text is no raycast target, so a label lying
// over a button does not take its touches.
void label(SceneObject& object, const std::string& words, int size, TextAlignment alignment) {
    auto& text = object.addComponent<Text>();
    text.text = words;
    text.fontSize = size;
    text.bestFit = true;
    text.maxSize = size;
    text.alignment = alignment;
    text.raycastTarget = false;
}

}  // namespace

void GameServicesScreen::Close() {
    runtime().service<GameServices>().closeScreen();
}

SceneObject& buildGameServicesScreen(Scene& scene, const std::string& name, const std::string& title,
                                     const std::vector<std::string>& rows) {
    SceneObject& root = scene.createObject(name);
    root.addComponent<Canvas>();
    root.addComponent<GameServicesScreen>();

    // The backdrop stretches over the whole screen and takes every touch, so that
    // nothing of the menu behind reacts while the screen is up.
    SceneObject& panel = scene.createObject("Panel", &root);
    stretch(panel);
    panel.addComponent<Image>().color = Color{0.05f, 0.07f, 0.1f, 0.92f};

    SceneObject& titleObject = scene.createObject("Title", &panel);
    place(titleObject, {0.5f, 1}, {0, -kTitleHeight}, {kPanelWidth, kTitleHeight});
    label(titleObject, title, 40, TextAlignment::MiddleCenter);

    // Rows get narrower rather than run into the close button.
    const float listHeight = kPanelHeight - 2 * kTitleHeight;
    // The list is 640 - 2 * 80 = 480 high: up to 10 rows keep the full 44, while 12 rows get 40
    // each. The empty case avoids dividing by zero.
    const float rowHeight =
        rows.empty() ? kRowHeight : std::min(kRowHeight, listHeight / static_cast<float>(rows.size()));
    SceneObject& list = scene.createObject("Rows", &panel);
    place(list, {0.5f, 0.5f}, {0, 0}, {kPanelWidth, listHeight});
    // Centres the full list: 12 rows of 40 run from 220 down to 220 - 11 * 40 = -220.
    const float top = (listHeight - rowHeight) / 2;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SceneObject& row = scene.createObject("Row" + std::to_string(i), &list);
        place(row, {0.5f, 0.5f}, {0, top - static_cast<float>(i) * rowHeight}, {kPanelWidth, rowHeight});
        label(row, rows[i], 28, TextAlignment::MiddleLeft);
    }

    SceneObject& close = scene.createObject("Close", &panel);
    place(close, {0.5f, 0}, {0, kTitleHeight}, {240, 64});
    close.addComponent<Image>().color = Color{0.2f, 0.45f, 0.8f, 1};
    // Bound by type name and operation name, so "Close" must match the name registered in
    // GameServicesScreen::reflect.
    close.addComponent<Button>().onClick.push_back(
        UiBinding::call(root.handle(), GameServicesScreen::kTypeName, "Close"));
    SceneObject& closeLabel = scene.createObject("Label", &close);
    stretch(closeLabel);
    label(closeLabel, "Close", 30, TextAlignment::MiddleCenter);
    return root;
}

std::string entryTitle(const std::string& id) {
    std::string_view rest = id;
    for (std::string_view prefix : {std::string_view("achievement_"), std::string_view("leaderboard_")}) {
        // An id that is nothing but a prefix keeps it, so the title does not come out empty.
        if (rest.size() > prefix.size() && rest.starts_with(prefix)) rest.remove_prefix(prefix.size());
    }
    std::string title(rest);
    for (char& c : title) {
        if (c == '_') c = ' ';
    }
    // std::toupper is undefined for negative values, hence the cast through unsigned char.
    if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    return title;
}

}  // namespace kerbside
