#include "frontend/register_frontend.h"

#include "engine/core/reflect/type_registry.h"
#include "engine/render/keyframe_animation.h"
#include "frontend/main_menu.h"
#include "frontend/tempgarage.h"

namespace kerbside {

void registerFrontendTypes(TypeRegistry& types) {
    // The intro's cinematic camera is an engine component; the front end is its first user.
    types.ensure<KeyframeAnimation>();
    types.ensure<MainMenu>();
    types.ensure<Tempgarage>();
}

}  // namespace kerbside
