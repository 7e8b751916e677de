/*
 * Keeps transforms and the physics world in agreement around a step, and hands contacts to
 * behaviours. Each component stores its list index in sceneSlot_, which makes removal a direct
 * lookup, and that index must follow whenever a list is compacted. Each synced entry keeps a stamp
 * and the last agreed pose; together they decide whether a transform has to be sent to the world.
 * Because syncOut refreshes both after writing, the simulation's own results are not mistaken for
 * moves by game code.
 */
#include "platform/PhysicsScene.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/BoxCollider.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"

namespace tw {

PhysicsScene::PhysicsScene(World& world) : world_(world), pw_(std::make_unique<PhysicsWorld>()) {
    pw_->setFixedStep(world.time().fixedDeltaTime);
}

PhysicsScene::~PhysicsScene() {
    // Components outlive a scene's physics only while the world shuts down; let them know.
    for (auto& b : bodies_)
        if (b.rb) b.rb->body_ = kNoId;
    for (auto& c : colliders_)
        if (c.c) { c.c->collider_ = kNoId; c.c->inScene_ = false; }
    for (BoxCollider* c : riding_)
        if (c) { c->collider_ = kNoId; c->inScene_ = false; }
}

// owner returns a reference to the component pointer inside an entry, so the same code can clear
// and test entries of all three lists.
template <class Entry, class Owner>
void PhysicsScene::blank(std::vector<Entry>& list, size_t& blanks, Owner owner, uint32_t at) {
    owner(list[at]) = nullptr;
    // In a list of 5, two blanks are left alone (4 < 5) and the third triggers compaction (6 >=
    // 5).
    if (++blanks * 2 < list.size()) return;
    size_t kept = 0;
    for (Entry& e : list) {
        if (!owner(e)) continue;
        // Survivors shift down, so their slots are rewritten; with a stale slot, a later remove
        // would not find its entry.
        owner(e)->sceneSlot_ = static_cast<uint32_t>(kept);
        list[kept++] = e;
    }
    list.resize(kept);
    blanks = 0;
}

void PhysicsScene::add(Rigidbody* rb) {
    GameObject* g = rb->gameObject();
    rb->sceneSlot_ = static_cast<uint32_t>(bodies_.size());
    // The pose recorded here counts as already known to the world: syncIn sends nothing until the
    // transform differs from it.
    bodies_.push_back({rb, g->transform().position(), g->transform().rotation()});
}

void PhysicsScene::remove(Rigidbody* rb) {
    // Comparing the entry with rb makes removing an unlisted body, or removing one twice, do
    // nothing.
    if (rb->sceneSlot_ < bodies_.size() && bodies_[rb->sceneSlot_].rb == rb)
        blank(bodies_, bodyBlanks_, [](BodyEntry& e) -> Rigidbody*& { return e.rb; }, rb->sceneSlot_);
}

void PhysicsScene::add(BoxCollider* c) {
    const Rigidbody* rb = c->attachedRigidbody();
    // One on its body's own object moves with the body inside the world: nothing to sync.
    // That holds while it is listed (a collider changes body only by leaving and re-entering).
    c->riding_ = rb && rb->gameObject() == c->gameObject();
    if (c->riding_) {
        c->sceneSlot_ = static_cast<uint32_t>(riding_.size());
        riding_.push_back(c);
    } else {
        c->sceneSlot_ = static_cast<uint32_t>(colliders_.size());
        colliders_.push_back({c});
    }
}

void PhysicsScene::remove(BoxCollider* c) {
    const uint32_t at = c->sceneSlot_;
    // The flag stored by add picks the list, since the slot is an index into that list alone.
    if (c->riding_) {
        if (at < riding_.size() && riding_[at] == c)
            blank(riding_, ridingBlanks_, [](BoxCollider*& e) -> BoxCollider*& { return e; }, at);
    } else if (at < colliders_.size() && colliders_[at].c == c) {
        blank(colliders_, colliderBlanks_, [](ColliderEntry& e) -> BoxCollider*& { return e.c; }, at);
    }
}

namespace {
bool samePose(Vec3 a, Quat qa, Vec3 b, Quat qb) { return a == b && qa == qb; }

// Pose of a collider's object as the physics world wants it.
void colliderPose(const BoxCollider& c, Vec3& pos, Quat& rot) {
    // One walk up the parents per object: the pose gives position and rotation together.
    const WorldPose t = c.gameObject()->transform().worldPose();
    if (Rigidbody* rb = c.attachedRigidbody()) {
        const WorldPose bt = rb->gameObject()->transform().worldPose();
        // The offset is turned into the body's own axes. With an unrotated body at x = 10 and the
        // collider's object at x = 12, the result is x = 2.
        Quat inv = bt.rotation.inverse();
        pos = inv * (t.position - bt.position);
        rot = inv * t.rotation;
    } else {
        pos = t.position;
        rot = t.rotation;
    }
}
}  // namespace

void PhysicsScene::syncIn() {
    for (auto& b : bodies_) {
        // A null owner is a blanked entry; kNoId means the component has no body in the world to
        // move.
        if (!b.rb || b.rb->body_ == kNoId) continue;
        const Transform& t = b.rb->gameObject()->transform();
        if (b.stamp.holds(t)) continue;
        const WorldPose pose = t.worldPose();
        // Taken before the comparison, so a transform that was touched but ended in the same pose
        // is not worked out again next step.
        b.stamp.take(t);
        const Vec3 p = pose.position;
        const Quat r = pose.rotation;
        if (samePose(p, r, b.pos, b.rot)) continue;
        // A kinematic body is moved, which lets it push others, whereas a dynamic one is placed
        // directly at the new pose.
        if (b.rb->isKinematic)
            pw_->movePose(b.rb->body_, p, r);
        else
            pw_->setPose(b.rb->body_, p, r);
        b.pos = p;
        b.rot = r;
    }
    for (auto& c : colliders_) {
        if (!c.c || c.c->collider_ == kNoId) continue;
        const Transform& t = c.c->gameObject()->transform();
        // For a collider below its body's object, the stamp also covers the body, because the
        // local pose depends on both transforms.
        if (c.stamp.holds(t)) continue;
        Vec3 p;
        Quat r;
        colliderPose(*c.c, p, r);
        c.stamp.take(t);
        if (samePose(p, r, c.pos, c.rot)) continue;
        pw_->setColliderPose(c.c->collider_, p, r);
        c.pos = p;
        c.rot = r;
    }
}

void PhysicsScene::syncOut() {
    for (auto& b : bodies_) {
        // Kinematic bodies take their pose from the transform, so nothing is read back for them.
        if (!b.rb || b.rb->body_ == kNoId || b.rb->isKinematic) continue;
        Vec3 p;
        Quat r;
        pw_->pose(b.rb->body_, p, r);
        Transform& t = b.rb->gameObject()->transform();
        t.setPosition(p);
        t.setRotation(r);
        // What the transform now reads back (a parent may round it) counts as synced.
        const WorldPose back = t.worldPose();
        // Without the new stamp and pose, the next syncIn could take the write above for a move by
        // game code and set the body's pose again.
        b.stamp.take(t);
        b.pos = back.position;
        b.rot = back.rotation;
    }
}

void PhysicsScene::step() {
    syncIn();
    const std::vector<ContactEvent>& events = pw_->step();
    // Runs before dispatch so that handlers see the transforms as they are after the step.
    syncOut();
    if (!events.empty()) dispatch(events);
}

namespace {
// The second slot is filled only when the body sits on another object; otherwise it stays null,
// which toBehaviours skips, and an object holding both components hears of a contact once.
void targetsOf(const BoxCollider& c, GameObject* out[2]) {
    out[0] = c.gameObject();
    out[1] = nullptr;
    if (Rigidbody* rb = c.attachedRigidbody())
        if (rb->gameObject() != c.gameObject()) out[1] = rb->gameObject();
}

template <class F>
void toBehaviours(GameObject* g, F f) {
    if (!g || g->isDestroyed()) return;
    // Copy: a handler may add components.
    std::vector<Behaviour*> list;
    // Behaviours not yet created are left out, so no handler runs before its component is ready.
    for (auto& c : g->components())
        if (auto b = componentAs<Behaviour>(c.get()); b && b->isCreated()) list.push_back(b);
    for (Behaviour* b : list) f(*b);
}
}  // namespace

void PhysicsScene::dispatch(const std::vector<ContactEvent>& events) {
    // Copy the list: handlers may change colliders, which the next step reports.
    std::vector<ContactEvent> evs = events;
    for (const ContactEvent& e : evs) {
        auto* a = static_cast<BoxCollider*>(pw_->colliderUser(e.a));
        auto* b = static_cast<BoxCollider*>(pw_->colliderUser(e.b));
        // Checked as each event is reached, not up front: an earlier handler may have destroyed a
        // collider that later events still name.
        if (!a || !b || !isAlive(a) || !isAlive(b)) continue;
        GameObject* ta[2];
        GameObject* tb[2];
        targetsOf(*a, ta);
        targetsOf(*b, tb);
        switch (e.kind) {
            case ContactKind::TriggerEnter:
            case ContactKind::TriggerStay:
            case ContactKind::TriggerExit: {
                auto send = [&](GameObject* g, BoxCollider& other) {
                    toBehaviours(g, [&](Behaviour& bh) {
                        if (e.kind == ContactKind::TriggerEnter) bh.onTriggerEnter(other);
                        else if (e.kind == ContactKind::TriggerStay) bh.onTriggerStay(other);
                        else bh.onTriggerExit(other);
                    });
                };
                for (GameObject* g : ta) send(g, *b);
                // The first side's handlers may have destroyed either collider. The other side is
                // then not told, and the loop goes on to the next event.
                if (!isAlive(b) || !isAlive(a)) break;
                for (GameObject* g : tb) send(g, *a);
                break;
            }
            case ContactKind::CollisionEnter: {
                Vec3 va, vb;
                // Without contact points, the position of a's object serves as the place where
                // velocities are measured.
                Vec3 at = e.points.empty() ? a->gameObject()->transform().position() : e.points.front().point;
                if (Rigidbody* r = a->attachedRigidbody()) va = r->getPointVelocity(at);
                if (Rigidbody* r = b->attachedRigidbody()) vb = r->getPointVelocity(at);
                // Each side gets its own velocity minus the other's: with a at 3 and b at -1 along
                // x, a's side receives 4 and b's side -4. Both are built before any handler runs,
                // so a handler that changes a velocity cannot make them disagree.
                Collision ca{b->gameObject(), b, e.points, va - vb};
                Collision cb{a->gameObject(), a, e.points, vb - va};
                for (GameObject* g : ta) toBehaviours(g, [&](Behaviour& bh) { bh.onCollisionEnter(ca); });
                if (!isAlive(b) || !isAlive(a)) break;
                for (GameObject* g : tb) toBehaviours(g, [&](Behaviour& bh) { bh.onCollisionEnter(cb); });
                break;
            }
        }
    }
}

}  // namespace tw
