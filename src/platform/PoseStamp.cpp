#include "platform/PoseStamp.h"

#include "platform/GameObject.h"

namespace tw {

namespace {
const Transform* parentOf(const Transform& t) {
    const GameObject* p = t.gameObject()->parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

bool PoseStamp::holds(const Transform& t) const {
    const Transform* x = &t;
    for (int i = 0; i < depth; ++i, x = parentOf(*x))
        if (x != at[i] || x->version() != version[i]) return false;
    return depth > 0 && !x;
}

void PoseStamp::take(const Transform& t) {
    depth = 0;
    for (const Transform* x = &t; x; x = parentOf(*x)) {
        if (depth == kDepth) {
            depth = 0;
            return;
        }
        at[depth] = x;
        version[depth++] = x->version();
    }
}

}  // namespace tw
