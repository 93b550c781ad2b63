#pragma once
// ShowMe: "Show me" in the town, the instructor's demonstration of the lesson. The pause
// window's button restarts the lesson as a demonstration (demonstration.h): the lesson
// starts again from its spawn and the instructor takes the wheel (at_the_wheel.h), with
// the banner "Demonstration: watch the instructor" over the drive and its "Try it myself"
// button. The car follows the instructor alone and the dashboard's buttons are his, so
// neither the player's fingers nor keys join in; the pause window works as in any lesson.
//
// When the lesson completes or fails, or the instructor cannot go on, the end window
// ("End of demonstration", "Try it myself", "Menu") takes the place of the completion or
// failure window, which the player never sees: the demonstration earned nothing. "Try it
// myself" restarts the lesson for real, with the player driving. Free driving and the
// multiplayer town have no lesson to show, and no "Show me".

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"
#include "instructor/instructor_driver.h"

namespace kerbside {

class Demonstration;
class MyGameManager;
class SceneObject;

class ShowMe : public Component {
  public:
    static constexpr const char* kTypeName = "ShowMe";
    static void reflect(TypeBuilder<ShowMe>& t);

    Handle<MyGameManager> manager;
    Handle<SceneObject> Banner;        // shown over the drive of a demonstration
    Handle<SceneObject> EndWindow;     // shown when it ends
    Handle<SceneObject> Dashboard;     // its buttons are the instructor's in a demonstration
    Handle<SceneObject> ShowMeButton;  // the pause window's "Show me": only where a lesson is driven

    // The pause window's "Show me": the lesson again, the instructor driving.
    void ShowMeOperation();
    // The lesson again, for real.
    void TryItMyself();
    // Back to the menu from the end window.
    void EndMenu();

    bool demonstrating() const { return owns_; }
    bool ended() const { return ended_; }

    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    Demonstration& demonstration() const;
    void takeOver(MyGameManager& controller);
    void finish(MyGameManager& controller, const std::string& how);

    bool owns_ = false;
    bool ended_ = false;
    Handle<Instructor> driver_;
};

}  // namespace kerbside
