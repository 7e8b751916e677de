#pragma once
// The transform versions of an object and of its parents up to the root, as they were when
// its pose was last worked out. While they all stand (a new parent counts as a change), that
// pose still holds to the bit, and need not be worked out again.
#include "platform/Transform.h"

namespace tw {

struct PoseStamp {
    static constexpr int kDepth = 6;  // deeper objects are always worked out
    const Transform* at[kDepth];
    unsigned version[kDepth];
    int depth = 0;  // 0: nothing taken
    bool holds(const Transform& t) const;
    void take(const Transform& t);
};

}  // namespace tw
