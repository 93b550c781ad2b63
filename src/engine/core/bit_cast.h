#pragma once
// bitCast: std::bit_cast on every platform. The browser build's libc++ predates it; the
// compiler's builtin is what it is made of.

#include <type_traits>

namespace kerbside {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace kerbside
