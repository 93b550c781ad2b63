#pragma once
// MainThreadRelay: how an adapter hears its network. The networks' libraries raise their
// events on threads of their own; the game's callbacks change scene objects and saved
// totals, so every event is handed to the main thread through the runtime's queue and
// handled there, in the order raised. An event that arrives after the adapter part that
// asked for it is gone is dropped.

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/runtime.h"

namespace kerbside {

class MainThreadRelay {
  public:
    explicit MainThreadRelay(Runtime& runtime) : runtime_(&runtime), alive_(std::make_shared<char>()) {}
    MainThreadRelay(const MainThreadRelay&) = delete;
    MainThreadRelay& operator=(const MainThreadRelay&) = delete;

    // A handler, callable from any thread, that runs `handle` on the main thread.
    template <class... Args, class F>
    std::function<void(Args...)> wrap(F handle) const {
        return [runtime = runtime_, alive = std::weak_ptr<char>(alive_),
                handle = std::move(handle)](Args... args) {
            runtime->mainThread().post([alive, handle, ... args = std::decay_t<Args>(args)]() mutable {
                if (alive.lock()) handle(args...);
            });
        };
    }

  private:
    Runtime* runtime_;
    std::shared_ptr<char> alive_;
};

}  // namespace kerbside
