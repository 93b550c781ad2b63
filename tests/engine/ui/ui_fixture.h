#pragma once
// A running scene with a canvas on the default 1280 x 720 screen, a way to place widgets
// at exact canvas rects, and a stand-in for a game controller whose operations write
// what they were called with to the journal.

#include <sstream>
#include <string>

#include "engine/ui/ui.h"
#include "support/headless.h"

namespace kerbside::testing {

class Controller : public Component {
  public:
    static constexpr const char* kTypeName = "Controller";
    static void reflect(TypeBuilder<Controller>& t) {
        t.op("Note", &Controller::Note);
        t.op("Count", &Controller::Count);
        t.op("Value", &Controller::Value);
        t.op("Say", &Controller::Say);
    }

    void Note() { note("Note"); }
    void Count(int n) { note("Count " + std::to_string(n)); }
    void Value(float v) {
        std::ostringstream out;
        out << "Value " << v;
        note(out.str());
    }
    void Say(const std::string& text) { note("Say " + text); }

  private:
    void note(std::string line) { runtime().service<Journal>().lines.push_back(std::move(line)); }
};

class UiTest : public HeadlessTest {
  protected:
    UiTest()
        : canvasObject(scene.createObject("Canvas")),
          canvas(canvasObject.addComponent<Canvas>()),
          manager(scene.createObject("Manager")),
          controller(manager.addComponent<Controller>()) {}

    // A widget whose rect is exactly `at` inside its parent's rect (canvas units).
    SceneObject& widget(const std::string& name, const Rect& at, SceneObject* parent = nullptr) {
        SceneObject& o = scene.createObject(name, parent ? parent : &canvasObject);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = at.min();
        rt.sizeDelta = at.size();
        return o;
    }
    // A button drawn by an image filling its rect.
    Button& button(const std::string& name, const Rect& at, SceneObject* parent = nullptr) {
        SceneObject& o = widget(name, at, parent);
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }
    UiBinding call(const std::string& operation, OpArg arg = {}) {
        return UiBinding::call(manager.handle(), "Controller", operation, std::move(arg));
    }
    EventSystem& events() { return runtime.service<EventSystem>(); }
    std::size_t errorsMentioning(std::string_view fragment) {
        std::size_t n = 0;
        for (const auto& e : runtime.log().captured())
            if (e.level == LogLevel::Error && e.text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    SceneObject& canvasObject;
    Canvas& canvas;
    SceneObject& manager;
    Controller& controller;
};

}  // namespace kerbside::testing
