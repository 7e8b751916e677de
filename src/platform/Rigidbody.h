#pragma once
// A rigid body on the object: the physics scene moves the object's transform after each
// step. Box colliders on the object and on children without a body of their own make its
// shape. Forces gathered between steps act on exactly the next step.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/PhysicsWorld.h"

namespace tw {

class PhysicsScene;

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;
    std::string_view typeName() const override { return "Rigidbody"; }
    void fields(FieldReader& f) override;
    void dump(Value::Object& out) const override;

    // Set-up values (scene data), used when the body is created.
    float mass = 1;            ///< kg
    float drag = 0;            ///< per step v <- v / (1 + drag·dt)
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool hasCenterOfMass = false;  ///< use `centerOfMassSetup` instead of the origin
    Vec3 centerOfMassSetup{};
    Constraints constraintsSetup;

    // Run-time access (no effect before the body exists, i.e. before the object is active).
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  ///< rad/s
    void setAngularVelocity(Vec3 w);
    Vec3 getPointVelocity(Vec3 worldPoint) const;
    float getMass() const { return mass; }
    void setMass(float m);
    float getDrag() const { return drag; }
    void setDrag(float d);
    float getAngularDrag() const { return angularDrag; }
    void setAngularDrag(float d);
    void setUseGravity(bool on);
    void setKinematic(bool on);
    Vec3 centerOfMass() const;       ///< local
    void setCenterOfMass(Vec3 local);
    Vec3 worldCenterOfMass() const;
    Constraints constraints() const { return constraintsSetup; }
    void setConstraints(Constraints c);

    void addForce(Vec3 f, ForceMode m = ForceMode::Force);
    void addRelativeForce(Vec3 f, ForceMode m = ForceMode::Force);
    void addTorque(Vec3 t, ForceMode m = ForceMode::Force);
    void addRelativeTorque(Vec3 t, ForceMode m = ForceMode::Force);
    void addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode m = ForceMode::Force);

    BodyId id() const { return body_; }

protected:
    void onActivation(bool active) override;

private:
    friend class PhysicsScene;
    // The world is looked up once, when the body is made: forces come several times a step.
    PhysicsWorld* pw() const { return body_ == kNoId ? nullptr : pw_; }
    BodyId body_ = kNoId;
    PhysicsWorld* pw_ = nullptr;  // holds body_ while that is live
    uint32_t sceneSlot_ = 0;  // where the physics scene lists us
    unsigned syncedVersion_ = 0;  // transform version after our last pose write
};

}  // namespace tw
