#include "engine/platform/runtime_platform.h"

#include <emscripten/em_asm.h>

#include <array>

namespace kerbside {

RuntimePlatform runningPlatform() {
    // A user agent is a few hundred bytes; a longer one is cut, keeping its start, where
    // the system is named.
    std::array<char, 1024> agent{};
    MAIN_THREAD_EM_ASM({ stringToUTF8(String(navigator.userAgent || ""), $0, $1); }, agent.data(),
                       static_cast<int>(agent.size()));
    const int touchPoints = MAIN_THREAD_EM_ASM_INT({ return navigator.maxTouchPoints | 0; });
    return platformFromUserAgent(agent.data(), touchPoints);
}

}  // namespace kerbside
