/*
 * Walks from a transform up to its root, recording each address and version for holds() to
 * compare.
 */
#include "platform/PoseStamp.h"

#include "platform/GameObject.h"

namespace tw {

namespace {
const Transform* parentOf(const Transform& t) {
    const GameObject* p = t.gameObject()->parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

void PoseStamp::take(const Transform& t) {
    depth = 0;
    for (const Transform* x = &t; x; x = parentOf(*x)) {
        // A seventh level empties the stamp, so holds() returns false.
        if (depth == kDepth) {
            depth = 0;
            return;
        }
        at[depth] = x;
        version[depth++] = x->version();
    }
}

}  // namespace tw
