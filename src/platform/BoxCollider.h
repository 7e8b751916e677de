#pragma once
// A box collider: solid, or a trigger that reports enter/stay/exit. It belongs to the
// nearest rigid body on its object or a parent, or is static.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/PhysicsWorld.h"

namespace tw {

class Rigidbody;
class PhysicsScene;

class BoxCollider final : public Component {
public:
    ~BoxCollider() override;
    std::string_view typeName() const override { return "BoxCollider"; }
    void fields(FieldReader& f) override;
    void dump(Value::Object& out) const override;

    Vec3 size() const { return size_; }
    Vec3 center() const { return center_; }
    void setSize(Vec3 s);
    void setCenter(Vec3 c);
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool t);
    /// The body this collider belongs to, or nullptr when static.
    Rigidbody* attachedRigidbody() const { return body_; }
    ColliderId id() const { return collider_; }

protected:
    void onActivation(bool active) override;

private:
    friend class PhysicsScene;
    friend class Rigidbody;
    void attach();
    void detach();
    BoxDef def() const;
    Vec3 size_{1, 1, 1};
    Vec3 center_{};
    bool isTrigger_ = false;
    ColliderId collider_ = kNoId;
    Rigidbody* body_ = nullptr;
    unsigned syncedVersion_ = 0;
    bool inScene_ = false;
    bool riding_ = false;     // listed by the physics scene as riding on its body's own object
    uint32_t sceneSlot_ = 0;  // where the physics scene lists us
};

}  // namespace tw
