#pragma once
// The argument of a call by name (timed calls, tween callbacks, messages, button handlers).
#include <string>
#include <variant>

#include "platform/Math.h"

namespace tw {

class GameObject;

using Arg = std::variant<std::monostate, bool, int, float, std::string, Vec3, GameObject*>;

/// Converts an argument to the parameter type a method wants; a missing or mismatched
/// argument gives the type's default value, as a call from data would.
template <class T>
T argAs(const Arg& a) {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
        if (auto f = std::get_if<float>(&a)) return static_cast<U>(*f);
        if (auto i = std::get_if<int>(&a)) return static_cast<U>(*i);
        return U{};
    } else if constexpr (std::is_same_v<U, bool>) {
        if (auto b = std::get_if<bool>(&a)) return *b;
        if (auto i = std::get_if<int>(&a)) return *i != 0;
        return false;
    } else if constexpr (std::is_enum_v<U> || std::is_integral_v<U>) {
        if (auto i = std::get_if<int>(&a)) return static_cast<U>(*i);
        if (auto f = std::get_if<float>(&a)) return static_cast<U>(static_cast<int>(*f));
        if (auto b = std::get_if<bool>(&a)) return static_cast<U>(*b ? 1 : 0);
        return U{};
    } else if constexpr (std::is_same_v<U, std::string>) {
        if (auto s = std::get_if<std::string>(&a)) return *s;
        return {};
    } else if constexpr (std::is_same_v<U, Vec3>) {
        if (auto v = std::get_if<Vec3>(&a)) return *v;
        return {};
    } else if constexpr (std::is_same_v<U, Vec2>) {
        // 2D values travel as (x, y, 0).
        if (auto v = std::get_if<Vec3>(&a)) return Vec2{v->x, v->y};
        return {};
    } else if constexpr (std::is_same_v<U, GameObject*>) {
        if (auto g = std::get_if<GameObject*>(&a)) return *g;
        return nullptr;
    } else {
        static_assert(sizeof(U) == 0, "unsupported argument type for a call by name");
    }
}

}  // namespace tw
