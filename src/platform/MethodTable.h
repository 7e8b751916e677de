#pragma once
// Calling by name: each behaviour class lists the methods others reach by name (timed
// calls, tween callbacks, routines started by name, messages, buttons) in one small table.
//
//   const tw::MethodTable& BoatController::methods() const {
//       static const tw::MethodTable table{
//           tw::method<&BoatController::resetDrag>("resetDrag"),
//           tw::method<&BoatController::alphaValue>("alphaValue"),
//       };
//       return table;
//   }
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Arg.h"
#include "platform/Routine.h"

namespace tw {

class Behaviour;

struct Method {
    std::string_view name;
    void (*call)(Behaviour&, const Arg&);
};
using MethodTable = std::vector<Method>;

namespace detail {
void startRoutineOn(Behaviour& b, Routine r);

template <class C, class R, class... P>
struct MemberTraits {
    using Class = C;
    using Result = R;
    static constexpr size_t arity = sizeof...(P);
};
template <class C, class R, class... P>
MemberTraits<C, R, P...> memberTraits(R (C::*)(P...));

template <auto M, class C, class R>
void invokeMember(Behaviour& b, const Arg&, R (C::*)()) {
    C& self = static_cast<C&>(b);
    if constexpr (std::is_same_v<R, Routine>)
        startRoutineOn(b, (self.*M)());
    else
        (self.*M)();
}
template <auto M, class C, class R, class P>
void invokeMember(Behaviour& b, const Arg& a, R (C::*)(P)) {
    C& self = static_cast<C&>(b);
    if constexpr (std::is_same_v<R, Routine>)
        startRoutineOn(b, (self.*M)(argAs<P>(a)));
    else
        (self.*M)(argAs<P>(a));
}
}  // namespace detail

/// A table entry for member function M (no parameter or one); a member returning a Routine
/// is started as a routine on the behaviour it was called on.
template <auto M>
Method method(std::string_view name) {
    return Method{name, [](Behaviour& b, const Arg& a) { detail::invokeMember<M>(b, a, M); }};
}

}  // namespace tw
