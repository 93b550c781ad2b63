#pragma once
// A callback that a component hands to a service (an advert's close or reward, an HTTP
// answer) and that may fire after the component, or its whole scene, is gone. The
// callback holds the component by handle: once the component is destroyed the call is
// dropped with a log line instead of running on freed memory, and what the call throws
// is logged at the hook boundary like any other hook.

#include <functional>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace kerbside {

template <class... Args, class F>
std::function<void(Args...)> boundTo(Component& owner, std::string what, F&& call) {
    Runtime* runtime = &owner.runtime();
    return [runtime, owner = owner.handle(), what = std::move(what),
            call = std::forward<F>(call)](Args... args) mutable {
        Component* live = owner.get();
        if (!live) {
            runtime->log().log("dropped " + what + ": the component that asked for it is gone");
            return;
        }
        runtime->guard(*live, what.c_str(), [&] { call(args...); });
    };
}

}  // namespace kerbside
