/*
 * Delegates to the queue constructor, so answers arrive on the runtime's main thread.
 */
#include "engine/platform/http_exchange.h"

#include "engine/core/runtime.h"

namespace kerbside {

HttpExchange::HttpExchange(Runtime& runtime) : HttpExchange(runtime.mainThread()) {}

}  // namespace kerbside
