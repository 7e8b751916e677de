#pragma once
// The transform versions of an object and of its parents up to the root, as they were when
// its pose was last worked out. While they all stand (a new parent counts as a change), that
// pose still holds to the bit, and need not be worked out again.
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace tw {

struct PoseStamp {
    static constexpr int kDepth = 6;  // deeper objects are always worked out
    const Transform* at[kDepth];
    unsigned version[kDepth];
    int depth = 0;  // 0: nothing taken
    /// Asked for every body every physics step and by every visibility test, far more often
    /// than taken: inline.
    bool holds(const Transform& t) const {
        const Transform* x = &t;
        for (int i = 0; i < depth; ++i) {
            if (x != at[i] || x->version() != version[i]) return false;
            const GameObject* p = x->gameObject()->parent();
            x = p ? &p->transform() : nullptr;
        }
        return depth > 0 && !x;
    }
    void take(const Transform& t);
};

}  // namespace tw
