#pragma once
// Camera: a view into the scene, perspective, looking along its object's +z. Scene
// fields "fieldOfView" (vertical, degrees), "nearClipPlane" and "farClipPlane" (world
// units); a camera is switched on and off by its component switch. The game shortens the
// far clip behind its windows and on phones with little memory, which is what keeps the
// town cheap to draw.

#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class Camera : public Component {
  public:
    static constexpr const char* kTypeName = "Camera";
    static void reflect(TypeBuilder<Camera>& t);

    float fieldOfView() const { return fieldOfView_; }
    float nearClipPlane() const { return nearClipPlane_; }
    float farClipPlane() const { return farClipPlane_; }
    // Each setter refuses, with an error naming the camera, a value that would leave no
    // view: a field of view outside (0, 180), a near plane not above 0, a far plane not
    // beyond the near one. The old value stays.
    bool setFieldOfView(float degrees);
    bool setNearClipPlane(float distance);
    bool setFarClipPlane(float distance);

  private:
    bool refuse(const char* what, float value, const char* rule);

    float fieldOfView_ = 60;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000;
};

}  // namespace kerbside
