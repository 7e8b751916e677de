/*
 * Mirrors a box component into the physics world. The first activation attaches it, creating the
 * physics collider from def(); later changes of activation only switch that collider on or off, so
 * its id stays valid while the object is inactive. Setters store the value and pass it on only
 * once the collider exists, since attach reads the fields anyway.
 */
#include "platform/BoxCollider.h"

#include <cmath>

#include "platform/FieldReader.h"
#include "platform/PhysicsScene.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"

namespace tw {

BoxCollider::~BoxCollider() {
    if (!inScene_ || !gameObject()) return;
    detach();
}

void BoxCollider::fields(FieldReader& f) {
    f.field("size", size_);
    f.field("center", center_);
    f.field("isTrigger", isTrigger_);
}

void BoxCollider::dump(Value::Object& out) const {
    out.emplace_back("isTrigger", isTrigger_);
    out.emplace_back("size", Value::Array{size_.x, size_.y, size_.z});
}

BoxDef BoxCollider::def() const {
    const Transform& t = gameObject()->transform();
    Vec3 s = t.lossyScale();
    // Absolute values keep the box size positive on a mirrored object: size 1.5 at scale -2 gives
    // 3.
    s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    BoxDef d;
    d.size = scale(size_, s);
    d.center = scale(center_, s);
    d.isTrigger = isTrigger_;
    d.user = const_cast<BoxCollider*>(this);
    if (body_) {
        const Transform& bt = body_->gameObject()->transform();
        // The physics world wants the pose relative to the body, so the body's rotation is undone
        // after subtracting its position. With an unrotated body at x 10 and the collider at x 12,
        // the local x is 2.
        Quat inv = bt.rotation().inverse();
        d.localPosition = inv * (t.position() - bt.position());
        d.localRotation = inv * t.rotation();
    } else {
        d.localPosition = t.position();
        d.localRotation = t.rotation();
    }
    return d;
}

void BoxCollider::attach() {
    PhysicsScene& ps = world().physics();
    body_ = nullptr;
    for (GameObject* g = gameObject(); g && !body_; g = g->parent()) {
        Rigidbody* rb = g->getComponent<Rigidbody>();
        if (rb && rb->id() != kNoId) body_ = rb;
        else if (rb) break;  // a body that does not exist yet adopts us when it is created
    }
    // Without a body the collider is created with kNoId, which makes it static, and def() then
    // gives its world pose. body_ must be settled before this call because def() reads it.
    collider_ = ps.world().createCollider(body_ ? body_->id() : kNoId, def());
    ps.add(this);
    inScene_ = true;
}

void BoxCollider::detach() {
    PhysicsScene& ps = world().physics();
    ps.remove(this);
    ps.world().destroyCollider(collider_);
    collider_ = kNoId;
    inScene_ = false;
    body_ = nullptr;
}

void BoxCollider::onActivation(bool active) {
    if (active && !inScene_) {
        attach();
        return;
    }
    // A component that was never activated has no collider to switch.
    if (inScene_) world().physics().world().setColliderEnabled(collider_, active);
}

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    // The physics call takes size and centre together, both scaled, so the whole definition is
    // computed again.
    if (inScene_) { BoxDef d = def(); world().physics().world().setColliderBox(collider_, d.size, d.center); }
}

void BoxCollider::setCenter(Vec3 c) {
    center_ = c;
    if (inScene_) { BoxDef d = def(); world().physics().world().setColliderBox(collider_, d.size, d.center); }
}

void BoxCollider::setTrigger(bool t) {
    isTrigger_ = t;
    if (inScene_) world().physics().world().setColliderTrigger(collider_, t);
}

}  // namespace tw
