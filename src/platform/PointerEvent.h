#pragma once
// What a pointer (finger or mouse) did over a control; World queues these for the frame.
#include "platform/Math.h"

namespace tw {

/// A pointer (finger or mouse) over a control.
struct PointerEvent {
    Vec2 position;  ///< screen pixels, origin bottom left
    Vec2 delta;     ///< movement since the last event
    int pointerId = 0;
};

}  // namespace tw
