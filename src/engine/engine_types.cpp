/*
 * Hands a runtime's type registry the engine's own component classes: UI widgets, audio, camera
 * and rendering, physics, the vehicle and its controls, and input helpers. It is one function with
 * no state of its own, so what it adds belongs to the registry passed in. The Engine constructor
 * calls it last, once the store and the scene manager are attached.
 */
#include "engine/engine_types.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/input/binding_text.h"
#include "engine/input/controls_remap.h"
#include "engine/input/input_action.h"
#include "engine/input/window_navigation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle.h"

namespace kerbside {

// Each class is a template argument, so a new component needs its header included above and a line
// here, and a misspelled class stops the build instead of failing in a run.
void registerEngineTypes(TypeRegistry& types) {
    types.ensure<Canvas>();
    types.ensure<RectTransform>();
    types.ensure<Image>();
    types.ensure<Text>();
    types.ensure<Button>();
    types.ensure<Slider>();
    types.ensure<InputField>();
    types.ensure<AudioSource>();
    types.ensure<AudioListener>();
    types.ensure<Camera>();
    types.ensure<MeshRenderer>();
    types.ensure<Light>();

    // Physics.
    types.ensure<BoxCollider>();
    types.ensure<SphereCollider>();
    types.ensure<CapsuleCollider>();
    types.ensure<Rigidbody>();

    // Vehicle: the player's car, its camera and its on-screen controls.
    types.ensure<VehicleController>();
    types.ensure<VehicleWheel>();
    types.ensure<VehicleCamera>();
    types.ensure<VehicleEngineSound>();
    types.ensure<VehicleTyreSound>();
    types.ensure<VehicleMobileControls>();
    types.ensure<HoldControl>();
    types.ensure<SteeringWheelControl>();
    types.ensure<VehicleDashboardButton>();
    types.ensure<VehicleAutopilot>();

    // Input: the on-screen buttons that keys and pad buttons press, the windows they move
    // through, and the words that tell the player the layout.
    types.ensure<InputAction>();
    // ControlsRemap rewrites the BindingText entries beneath it after a change.
    types.ensure<BindingText>();
    types.ensure<ControlsRemap>();
    types.ensure<NavigableWindow>();
}

}  // namespace kerbside
