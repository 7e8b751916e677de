/*
 * Derives an object's world pose from its local one by recursion up the parents, and turns
 * world-space writes back into local ones. No world value is cached, so each read costs a walk as
 * long as the object is deep. Every write, in either space, ends in one of the three local
 * setters, and these bump the version that others compare.
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"

namespace tw {

namespace {
const Transform* parentOf(const Transform* t) {
    GameObject* p = t->gameObject()->parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

void Transform::setLocalPosition(Vec3 p) { localPosition_ = p; ++version_; }
// Normalising on every write keeps repeated products, as in rotateLocal, from drifting away from
// unit length.
void Transform::setLocalRotation(Quat q) { localRotation_ = q.normalized(); ++version_; }
void Transform::setLocalScale(Vec3 s) { localScale_ = s; ++version_; }

// Each world value is built from the parent's pose, worked out once per level: asking the
// parent for position, rotation and scale separately walked the chain three times per level.
WorldPose Transform::worldPose() const {
    const Transform* p = parentOf(this);
    if (!p) return {localPosition_, localRotation_, localScale_};
    const WorldPose pp = p->worldPose();
    return {pp.point(localPosition_), pp.rotation * localRotation_, scale(pp.scale, localScale_)};
}

Vec3 Transform::position() const {
    const Transform* p = parentOf(this);
    return p ? p->worldPose().point(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = parentOf(this);
    return p ? p->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parentOf(this);
    return p ? scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vec3 p) {
    const Transform* parent = parentOf(this);
    // The point goes into the parent's frame before it is stored. On an axis where the parent's
    // world scale is 0 the stored coordinate becomes 0.
    setLocalPosition(parent ? parent->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
    const Transform* parent = parentOf(this);
    // World rotation is parent * local, so the parent's inverse has to stand on the left.
    setLocalRotation(parent ? parent->rotation().inverse() * q : q);
}

Vec3 Transform::transformPoint(Vec3 local) const { return worldPose().point(local); }

Vec3 WorldPose::inversePoint(Vec3 world) const {
    // Undoes point() in reverse order: offset, rotation, then scale. With position 10, scale 2 and
    // no rotation, world 16 gives 6 and then 3.
    Vec3 d = rotation.inverse() * (world - position);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(d.x, scale.x), div(d.y, scale.y), div(d.z, scale.z)};
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const { return worldPose().inversePoint(world); }

void Transform::translate(Vec3 d, bool worldSpace) {
    // A local offset is turned by the object's rotation but not scaled, so its length is in world
    // units: under an unrotated parent of scale 2, moving by 1 changes the local position by 0.5.
    setPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::rotate(Vec3 eulerDeg, bool worldSpace) {
    Quat r = Quat::euler(eulerDeg);
    if (worldSpace)
        setRotation(r * rotation());
    else
        rotateLocal(r);
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    // What setRotation(lookRotation(target - position())) works out, with one walk up the
    // parents for both the position and the parent's rotation.
    const Transform* parent = parentOf(this);
    if (!parent) {
        setLocalRotation(Quat::lookRotation(target - localPosition_, up));
        return;
    }
    const WorldPose pp = parent->worldPose();
    setLocalRotation(pp.rotation.inverse() * Quat::lookRotation(target - pp.point(localPosition_), up));
}

}  // namespace tw
