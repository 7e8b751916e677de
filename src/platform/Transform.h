#pragma once
// Position, rotation and scale of a scene object, local to its parent; world values derived.
#include "platform/Math.h"

namespace tw {

class GameObject;

/// A world pose worked out once: position, rotation and lossy scale, so many points can be
/// carried to world space with one walk up the parent chain.
struct WorldPose {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    /// The same arithmetic as Transform::transformPoint, so results match to the bit.
    Vec3 point(Vec3 local) const { return position + rotation * tw::scale(scale, local); }
    /// A world point in this frame (Transform::inverseTransformPoint); an axis of zero scale
    /// gives 0.
    Vec3 inversePoint(Vec3 world) const;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    /// Position, rotation and lossy scale together, walking the parents once.
    WorldPose worldPose() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }

    Vec3 forward() const { return rotation().forward(); }
    Vec3 up() const { return rotation().up(); }
    Vec3 right() const { return rotation().right(); }

    /// Local frame point/direction to world and back (scale included for points).
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    void translate(Vec3 d, bool worldSpace = false);
    /// Rotates by Euler angles (degrees) about the local axes, or the world axes.
    void rotate(Vec3 eulerDeg, bool worldSpace = false);
    /// Rotates by `r` about the local axes (rotate(angles) is rotateLocal(Quat::euler(angles))).
    void rotateLocal(Quat r) { setLocalRotation(localRotation_ * r); }
    void lookAt(Vec3 target, Vec3 up = {0, 1, 0});

    GameObject* gameObject() const { return owner_; }
    /// Bumped on every change, a new parent included; the physics sync and the cameras compare
    /// it along an object's parents (PoseStamp) to know that its world pose still holds.
    unsigned version() const { return version_; }
    /// The object went under another parent without its local values changing.
    void reparented() { ++version_; }

private:
    GameObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    unsigned version_ = 0;
};

}  // namespace tw
