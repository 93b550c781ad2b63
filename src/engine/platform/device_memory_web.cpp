#include "engine/platform/device_memory.h"

#include <emscripten/em_asm.h>

#include <string>

#include "engine/core/log.h"

namespace kerbside {

int deviceMemoryMB(Log& log) {
    // Safari and Firefox have no navigator.deviceMemory: 0 here, the stated default below.
    const double gigabytes = MAIN_THREAD_EM_ASM_DOUBLE({ return Number(navigator.deviceMemory) || 0; });
    const int megabytes = browserMemoryMB(gigabytes);
    if (gigabytes > 0)
        log.log("device memory: the browser reports " + std::to_string(megabytes) + " MB");
    else
        log.log("device memory: the browser does not report it; taken as " + std::to_string(megabytes) +
                " MB");
    return megabytes;
}

}  // namespace kerbside
