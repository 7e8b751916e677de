/*
 * Ties a component to a body in the physics world. Set-up values collect in plain fields until the
 * first activation, when onActivation() creates the body from them and claims the colliders. Later
 * activations only enable or disable that body. The run-time calls go through pw(), which is null
 * while there is no body: setters with a matching field still record the value for creation, while
 * velocities and forces are dropped.
 */
#include "platform/Rigidbody.h"

#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"
#include "platform/PhysicsScene.h"
#include "platform/World.h"

namespace tw {

Rigidbody::~Rigidbody() {
    // Without a body there is nothing to release, and without a game object the world cannot be
    // reached.
    if (body_ == kNoId || !gameObject()) return;
    PhysicsScene& ps = world().physics();
    // Unlisted first, while body_ is still valid, so the scene does not list a component whose
    // body is gone.
    ps.remove(this);
    ps.world().destroyBody(body_);
    body_ = kNoId;
}

void Rigidbody::fields(FieldReader& f) {
    f.field("mass", mass);
    f.field("drag", drag);
    f.field("angularDrag", angularDrag);
    f.field("useGravity", useGravity);
    f.field("isKinematic", isKinematic);
    // The key's presence alone marks the centre as chosen, so an explicit [0, 0, 0] differs from
    // leaving it out.
    if (f.get("centerOfMass")) {
        hasCenterOfMass = true;
        f.field("centerOfMass", centerOfMassSetup);
    }
    std::vector<bool> fp, fr;
    // Entries are x, y, z. A shorter array leaves the remaining axes as they were, and extra
    // entries are ignored.
    if (const Value* v = f.get("freezePosition"))
        for (size_t i = 0; i < 3 && i < v->size(); ++i) constraintsSetup.freezePos[i] = v->asArray()[i].asBool();
    if (const Value* v = f.get("freezeRotation"))
        for (size_t i = 0; i < 3 && i < v->size(); ++i) constraintsSetup.freezeRot[i] = v->asArray()[i].asBool();
}

void Rigidbody::dump(Value::Object& out) const {
    Vec3 v = velocity();
    out.emplace_back("velocity", Value::Array{v.x, v.y, v.z});
    out.emplace_back("mass", mass);
    out.emplace_back("drag", drag);
    out.emplace_back("isKinematic", isKinematic);
}

void Rigidbody::onActivation(bool active) {
    PhysicsScene& ps = world().physics();
    // Runs once per component: body_ stays set through later deactivations, so the body is kept
    // rather than rebuilt.
    if (active && body_ == kNoId) {
        BodyDef d;
        d.position = gameObject()->transform().position();
        d.rotation = gameObject()->transform().rotation();
        d.mass = mass;
        d.drag = drag;
        d.angularDrag = angularDrag;
        d.useGravity = useGravity;
        d.isKinematic = isKinematic;
        // Left unset otherwise, so the physics world's own default applies.
        if (hasCenterOfMass) d.centerOfMass = centerOfMassSetup;
        d.constraints = constraintsSetup;
        body_ = ps.world().createBody(d);
        pw_ = &ps.world();
        ps.add(this);
        // Colliders already live on this object or below now belong to this body.
        for (BoxCollider* c : gameObject()->getComponentsInChildren<BoxCollider>()) {
            // A collider outside the scene has no attachment to redo.
            if (!c->inScene_) continue;
            Rigidbody* owner = nullptr;
            // Walks up to the nearest object with a Rigidbody. If a child has its own, colliders
            // at or below that child find it first and are left with it.
            for (GameObject* g = c->gameObject(); g && !owner; g = g->parent()) owner = g->getComponent<Rigidbody>();
            // Attached before this body existed, so the attachment has to be made again.
            if (owner == this) { c->detach(); c->attach(); }
        }
        // Read back after the colliders are in place. hasCenterOfMass stays false, since nobody
        // chose this value.
        if (!hasCenterOfMass) centerOfMassSetup = ps.world().centerOfMass(body_);
    } else if (body_ != kNoId) {
        // The transform may have moved while the body was disabled, so the pose is written before
        // the body is enabled again.
        if (active) ps.world().setPose(body_, gameObject()->transform().position(), gameObject()->transform().rotation());
        ps.world().setBodyEnabled(body_, active);
    }
}

// Reads as zero while there is no body.
Vec3 Rigidbody::velocity() const { PhysicsWorld* px = pw(); return px ? px->velocity(body_) : Vec3{}; }
void Rigidbody::setVelocity(Vec3 v) { if (PhysicsWorld* px = pw()) px->setVelocity(body_, v); }
Vec3 Rigidbody::angularVelocity() const { PhysicsWorld* px = pw(); return px ? px->angularVelocity(body_) : Vec3{}; }
void Rigidbody::setAngularVelocity(Vec3 w) { if (PhysicsWorld* px = pw()) px->setAngularVelocity(body_, w); }
Vec3 Rigidbody::getPointVelocity(Vec3 p) const { PhysicsWorld* px = pw(); return px ? px->velocityAtPoint(body_, p) : Vec3{}; }
// The field is written first, so a mass set before activation still reaches the body through
// BodyDef. The setters below follow the same pattern.
void Rigidbody::setMass(float m) { mass = m; if (PhysicsWorld* px = pw()) px->setMass(body_, m); }
void Rigidbody::setDrag(float d) { drag = d; if (PhysicsWorld* px = pw()) px->setDrag(body_, d); }
void Rigidbody::setAngularDrag(float d) { angularDrag = d; if (PhysicsWorld* px = pw()) px->setAngularDrag(body_, d); }
void Rigidbody::setUseGravity(bool on) { useGravity = on; if (PhysicsWorld* px = pw()) px->setUseGravity(body_, on); }
void Rigidbody::setKinematic(bool on) { isKinematic = on; if (PhysicsWorld* px = pw()) px->setKinematic(body_, on); }
Vec3 Rigidbody::centerOfMass() const { PhysicsWorld* px = pw(); return px ? px->centerOfMass(body_) : centerOfMassSetup; }
void Rigidbody::setCenterOfMass(Vec3 c) {
    centerOfMassSetup = c;
    hasCenterOfMass = true;
    if (PhysicsWorld* px = pw()) px->setCenterOfMass(body_, c);
}
Vec3 Rigidbody::worldCenterOfMass() const {
    PhysicsWorld* px = pw();
    // Without a body, the set-up centre is taken through the object's transform instead.
    return px ? px->worldCenterOfMass(body_) : gameObject()->transform().transformPoint(centerOfMassSetup);
}
void Rigidbody::setConstraints(Constraints c) { constraintsSetup = c; if (PhysicsWorld* px = pw()) px->setConstraints(body_, c); }

// The plain variants take world axes and the relative ones the body's own. Without a body the push
// is lost, not queued.
void Rigidbody::addForce(Vec3 f, ForceMode m) { if (PhysicsWorld* px = pw()) px->addForce(body_, f, m, Space::World); }
void Rigidbody::addRelativeForce(Vec3 f, ForceMode m) { if (PhysicsWorld* px = pw()) px->addForce(body_, f, m, Space::Local); }
void Rigidbody::addTorque(Vec3 t, ForceMode m) { if (PhysicsWorld* px = pw()) px->addTorque(body_, t, m, Space::World); }
void Rigidbody::addRelativeTorque(Vec3 t, ForceMode m) { if (PhysicsWorld* px = pw()) px->addTorque(body_, t, m, Space::Local); }
void Rigidbody::addForceAtPosition(Vec3 f, Vec3 p, ForceMode m) { if (PhysicsWorld* px = pw()) px->addForceAtPosition(body_, f, p, m); }

}  // namespace tw
