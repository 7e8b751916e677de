#pragma once
// What a collision tells: the touching points of two colliders and, for a behaviour, the
// other party. Kept apart from the physics world and the behaviour base so that either can
// change without rebuilding everything that only reacts to a hit.
#include <vector>

#include "platform/Math.h"

namespace tw {

class BoxCollider;
class GameObject;

struct ContactPoint {
    Vec3 point;        ///< world, midway between the two surfaces
    Vec3 normal;       ///< world, unit, pointing from collider b towards collider a
    float separation;  ///< metres; negative while the boxes overlap
};

/// What a behaviour learns when its object's collider hits another.
struct Collision {
    GameObject* gameObject = nullptr;  ///< the other object
    BoxCollider* collider = nullptr;   ///< the other collider
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity;
};

}  // namespace tw
