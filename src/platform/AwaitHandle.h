#pragma once
// Lets a routine wait on any handle with a done() test (a fetch, a bundle load, a template
// load) and get the handle back: `tw::Fetch f = co_await world.http().fetchText(url);`.
// The routine resumes in the first frame in which done() holds; background work reports
// its end at the start of a frame, so that is the first frame after the work ended.
#include <utility>

#include "platform/Routine.h"

namespace tw {

template <class H>
struct AwaitHandle {
    H handle;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        RoutineWait w;
        w.kind = RoutineWait::Kind::Until;
        w.predicate = [copy = handle] { return copy.done(); };
        detail::WaitAwaiter{std::move(w)}.await_suspend(h);
    }
    H await_resume() const { return handle; }
};

}  // namespace tw
