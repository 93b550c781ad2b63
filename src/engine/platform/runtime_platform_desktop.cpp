/*
 * Answers with the platform that buildPlatform() fixed at compile time.
 */
#include "engine/platform/runtime_platform.h"

namespace kerbside {

RuntimePlatform runningPlatform() {
    return buildPlatform();
}

}  // namespace kerbside
