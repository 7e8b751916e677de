// PhysicsWorld on Bullet.
//
// Index
//   1. Conversions and handle slots
//   2. Bodies, colliders and the pair filter
//   3. Impl: placing objects in the Bullet world, shapes, contacts
//   4. Public API
//
// How we drive Bullet, and why:
// - Bullet's gravity and damping stay at zero. Before each step we fold gravity, the gathered
//   forces and the game-engine drag into the velocities ourselves, so a force acts on exactly
//   the one step it was added for and drag is v / (1 + drag·dt), not Bullet's pow() formula.
// - One stepSimulation(dt, 0) per step: no internal substeps, no interpolation.
// - Bullet keeps a body at its centre of mass; we keep the object origin as the pose the game
//   sees and shift the boxes by −centre of mass inside a compound shape.
// - Trigger boxes are their own collision objects without contact response; those on a body
//   follow it each step. Overlap is decided from the points the narrow phase finds in that
//   step, not from AABBs.
// - No Bullet global callbacks; the pair rules live in a per-world broadphase filter.
#include "platform/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <optional>

namespace tw {
namespace {

// --- 1. Conversions and handle slots ---------------------------------------------

// Points farther apart than this do not count as touching (Bullet keeps points up to ~0.02).
constexpr float kTouchTolerance = 0.01f;
// Bullet multiplies the frictions of the two objects; sqrt(0.6) makes two boxes meet at 0.6.
constexpr float kFriction = 0.7745967f;
constexpr float kMinMass = 1e-7f;
constexpr float kMinHalfExtent = 5e-5f;
constexpr int kAllFilter = btBroadphaseProxy::AllFilter;
// The broadphase's lead for moving bounds, in half-sizes of the box (see Impl()).
constexpr btScalar kBoundsAhead = 0.5f;

// What a btCollisionObject's user pointer points at.
constexpr int kObjBody = 1;
constexpr int kObjCollider = 2;

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion toBt(Quat q) {
    Quat n = q.normalized();
    return {n.x, n.y, n.z, n.w};
}
Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat toQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// The identity basis as setRotation(identity quaternion) builds it, bit for bit, without the work.
btTransform translation(const btVector3& v) { return btTransform(btMatrix3x3::getIdentity(), v); }

// t * translation(v), to the bit: Bullet's product adds to each basis entry the zero products
// with the identity's other entries (they only decide the sign of a zero), and so does this,
// without multiplying by the identity's ones and zeros.
btTransform shifted(const btTransform& t, const btVector3& v) {
    btMatrix3x3 basis;
    for (int i = 0; i < 3; ++i) {
        const btVector3& row = t.getBasis()[i];
        const btScalar z0 = 0 * row.x(), z1 = 0 * row.y(), z2 = 0 * row.z();
        basis[i].setValue(row.x() + z1 + z2, z0 + row.y() + z2, z0 + z1 + row.z());
    }
    return btTransform(basis, t(v));
}

// Component-wise v / s: btVector3's operator/ multiplies by 1/s, which is not the same float.
btVector3 divide(const btVector3& v, btScalar s) { return {v.x() / s, v.y() / s, v.z() / s}; }

bool isIdentity(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return t.getOrigin().isZero() && m.getRow(0) == btVector3(1, 0, 0) && m.getRow(1) == btVector3(0, 1, 0) &&
           m.getRow(2) == btVector3(0, 0, 1);
}

// Handle = generation << 20 | (slot + 1): never 0, and stale handles miss.
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenMask = (1u << (32 - kIndexBits)) - 1;

// Items live side by side in blocks that never move: a step walks thousands of bodies, and
// Bullet's own objects inside them, through memory in order instead of one allocation each
// scattered among the game's objects.
template <class T>
class Slots {
public:
    T* get(uint32_t id) const {
        uint32_t index = (id & kIndexMask) - 1;
        if (id == kNoId || index >= gens.size()) return nullptr;
        T* t = at(index) ? &*at(index) : nullptr;
        return t && t->id == id ? t : nullptr;
    }
    T* add() {
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<uint32_t>(gens.size());
            if (index % kBlock == 0) blocks.push_back(std::make_unique<std::optional<T>[]>(kBlock));
            gens.push_back(1);
        }
        T& t = at(index).emplace();
        t.id = (gens[index] << kIndexBits) | (index + 1);
        return &t;
    }
    void remove(uint32_t id) {
        uint32_t index = (id & kIndexMask) - 1;
        at(index).reset();
        gens[index] = (gens[index] & kGenMask) + 1 > kGenMask ? 1 : gens[index] + 1;
        freeList.push_back(index);
    }
    /// Every live item, in slot order.
    template <class F>
    void forEach(F f) {
        for (uint32_t i = 0; i < gens.size(); ++i)
            if (std::optional<T>& t = at(i)) f(*t);
    }

private:
    static constexpr uint32_t kBlock = 64;
    std::optional<T>& at(uint32_t index) const { return blocks[index / kBlock][index % kBlock]; }

    std::vector<std::unique_ptr<std::optional<T>[]>> blocks;
    std::vector<uint32_t> gens;
    std::vector<uint32_t> freeList;
};

// --- 2. Bodies, colliders and the pair filter --------------------------------------

struct Collider;

struct Body {
    uint32_t id = kNoId;
    float mass = 1, drag = 0, angularDrag = 0.05f;
    bool useGravity = true, kinematic = false, enabled = true;
    btVector3 com{0, 0, 0};       // local to the object origin
    btVector3 inertia{1, 1, 1};   // diagonal, body axes, about the centre of mass
    Constraints constraints;
    std::optional<btRigidBody> rb;              // world transform = centre-of-mass frame
    std::shared_ptr<btCollisionShape> shape;    // the compound, or one centred box; null: none
    std::vector<Collider*> colliders;           // attached, in attach order
    std::vector<Collider*> solids;              // = compound children, in order
    std::vector<Collider*> triggers;            // trigger objects in the world, moved with the body
    btVector3 force{0, 0, 0}, torque{0, 0, 0}, accel{0, 0, 0}, angAccel{0, 0, 0};
    bool inWorld = false;

    btTransform origin() const {
        const btTransform& t = rb->getWorldTransform();
        return btTransform(t.getBasis(), t.getOrigin() - t.getBasis() * com);
    }
    btTransform comFrame(const btTransform& originPose) const { return shifted(originPose, com); }
    // Frozen on every axis: nothing moves it while it stays so.
    bool held() const { return !kinematic && constraints == Constraints::all(); }
};

struct Collider {
    uint32_t id = kNoId;
    Body* body = nullptr;
    btVector3 size{1, 1, 1}, center{0, 0, 0};
    btTransform pose = btTransform::getIdentity();  // of its object: body-local, or world if static
    Quat rotation;                                  // the rotation pose's basis was built from, as given
    bool trigger = false, enabled = true;
    void* user = nullptr;
    std::shared_ptr<btBoxShape> shape;           // shared with every box of the same size
    std::optional<btCollisionObject> object;    // triggers and static solids only
    bool inWorld = false;

    btTransform local() const { return shifted(pose, center); }
    void setPose(Vec3 position, Quat q) {
        pose = btTransform(toBt(q), toBt(position));
        rotation = q;
    }
    bool active() const { return enabled && (!body || body->enabled); }
    bool ownObject() const { return !body || trigger; }
};

// Boxes of one size share one shape, and bodies built alike share one compound: a thousand
// ships then touch three shapes in a step, not three thousand. Bullet never writes to a shape
// while stepping, and ours are not changed once made (a new size or layout makes a new one).
// A shape leaves the cache when its last user lets it go.
class ShapeCache {
public:
    std::shared_ptr<btBoxShape> box(Vec3 size) {
        const std::array<btScalar, 3> half{std::max(std::fabs(size.x) * 0.5f, kMinHalfExtent),
                                           std::max(std::fabs(size.y) * 0.5f, kMinHalfExtent),
                                           std::max(std::fabs(size.z) * 0.5f, kMinHalfExtent)};
        const std::array<uint32_t, 3> key{bits(half[0]), bits(half[1]), bits(half[2])};
        return find(boxes_, key, [&] {
            auto box = new btBoxShape(btVector3(half[0], half[1], half[2]));
            // Bullet's margin sits inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(btScalar(0.04), std::min(half[0], std::min(half[1], half[2])) * btScalar(0.2)));
            return box;
        });
    }

    /// A compound of these boxes at these places, in this order.
    std::shared_ptr<btCollisionShape> compound(const std::vector<std::pair<btTransform, std::shared_ptr<btBoxShape>>>& parts) {
        std::vector<uint32_t> key;
        key.reserve(parts.size() * 14);
        for (const auto& [t, box] : parts) {
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k) key.push_back(bits(t.getBasis()[r][k]));
            for (int k = 0; k < 3; ++k) key.push_back(bits(t.getOrigin()[k]));
            // Boxes live while a compound holds them, so one address is one box.
            const auto address = reinterpret_cast<uintptr_t>(box.get());
            key.push_back(static_cast<uint32_t>(address));
            key.push_back(static_cast<uint32_t>(static_cast<uint64_t>(address) >> 32));
        }
        return find(compounds_, key, [&] { return new Compound(parts); });
    }

private:
    // Keeps its boxes alive as long as Bullet may reach them through it.
    struct Compound : btCompoundShape {
        std::vector<std::shared_ptr<btBoxShape>> boxes;
        explicit Compound(const std::vector<std::pair<btTransform, std::shared_ptr<btBoxShape>>>& parts)
            : btCompoundShape(true, static_cast<int>(parts.size())) {
            for (const auto& [t, box] : parts) {
                addChildShape(t, box.get());
                boxes.push_back(box);
            }
        }
    };

    // Keys hold the bits of the numbers: equal bits build equal shapes.
    static uint32_t bits(btScalar x) { return std::bit_cast<uint32_t>(x); }

    template <class Map, class Make, class Ptr = std::shared_ptr<typename Map::mapped_type::element_type>>
    static Ptr find(Map& map, const typename Map::key_type& key, Make make) {
        auto it = map.find(key);
        if (it != map.end())
            if (Ptr p = it->second.lock()) return p;
        it = map.insert_or_assign(key, typename Map::mapped_type{}).first;
        Ptr p(make(), [&map, it](auto* shape) {
            map.erase(it);
            delete shape;
        });
        it->second = p;
        return p;
    }

    std::map<std::array<uint32_t, 3>, std::weak_ptr<btBoxShape>> boxes_;
    std::map<std::vector<uint32_t>, std::weak_ptr<btCollisionShape>> compounds_;
};

bool isTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == kObjCollider && static_cast<const Collider*>(o->getUserPointer())->trigger;
}

struct Side {
    uint32_t body;  // owning body id, 0 for static
    bool hasBody, dynamic, trigger, solidless, held;
};

Side sideOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kObjBody) {
        auto* b = static_cast<const Body*>(o->getUserPointer());
        return {b->id, true, !b->kinematic, false, b->solids.empty(), b->held()};
    }
    auto* c = static_cast<const Collider*>(o->getUserPointer());
    return {c->body ? c->body->id : 0, c->body != nullptr, c->body && !c->body->kinematic, c->trigger, false,
            c->body && c->body->held()};
}

// Which pairs get a narrow phase at all. Evaluated when a pair first appears, so anything
// that changes these answers re-adds the object to the world.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Side a = sideOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        Side b = sideOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (a.solidless || b.solidless) return false;
        if (a.body != 0 && a.body == b.body) return false;   // one body's own boxes
        if (a.trigger && b.trigger) return false;            // triggers ignore triggers
        if (!a.hasBody && !b.hasBody) return false;          // static against static
        if (!a.trigger && !b.trigger) return solidsMatter(a, b) || solidsMatter(b, a);
        return true;
    }
    // Two solid boxes need looking at when `a` can be pushed, or when it is held fast and
    // meets a kinematic body: that hit is reported (it may set it free). Held boxes lying
    // against each other or against static ones have nothing to push and nothing to tell.
    static bool solidsMatter(const Side& a, const Side& b) {
        return a.dynamic && (!a.held || (b.hasBody && !b.dynamic));
    }
};

struct Pair {
    uint64_t key;  // a << 32 | b
    bool trigger;
    bool operator<(const Pair& o) const { return key != o.key ? key < o.key : trigger < o.trigger; }
    bool operator==(const Pair& o) const { return key == o.key && trigger == o.trigger; }
    ColliderId a() const { return static_cast<ColliderId>(key >> 32); }
    ColliderId b() const { return static_cast<ColliderId>(key & 0xffffffffu); }
};

struct Touch {
    Pair pair;
    int manifold;  // index in the dispatcher's list this step
    bool operator<(const Touch& o) const { return pair == o.pair ? manifold < o.manifold : pair < o.pair; }
};

// Bullet looks for a leaving body from the front of its list of moving bodies, and a body
// mostly leaves just after it came (it goes out and in again as its boxes attach), at the
// back: with thousands of ships each spawn searched them all. Looking from both ends finds
// the same place (a body is listed once) and leaves the same list.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void removeRigidBody(btRigidBody* body) override {
        btAlignedObjectArray<btRigidBody*>& list = m_nonStaticRigidBodies;
        for (int lo = 0, hi = list.size() - 1; lo <= hi; ++lo, --hi) {
            const int at = list[hi] == body ? hi : list[lo] == body ? lo : -1;
            if (at < 0) continue;
            list.swap(at, list.size() - 1);
            list.pop_back();
            break;
        }
        btCollisionWorld::removeCollisionObject(body);
    }
};

// A trigger pair judges each step by what that step's narrow phase finds: a manifold keeps
// points found on earlier steps while they still look close, and as a box passes through a
// trigger the point found where it came in only looks deeper, so the overlap outlived the
// boxes' parting until the broadphase let the pair go. Nor does any rule read a trigger's
// points. So a trigger pair runs Bullet's own algorithm for it (box-box, or a compound's boxes)
// with a result that only notes which boxes touch: the points, their merging and refresh
// are skipped. The pair keeps its algorithms and their (empty) manifolds as before, so
// manifolds come and go in the same order and the solver meets solid contacts in the same order.
class Dispatcher : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&Dispatcher::nearCallback);
    }
    /// A touching point of a trigger pair: each side's object and its box there (the child
    /// index of a compound, -1 for a plain box).
    struct TriggerPoint {
        const btCollisionObject* o0;
        int index0;
        const btCollisionObject* o1;
        int index1;
        btVector3 at;
    };
    /// The trigger points found in the last step.
    std::vector<TriggerPoint> triggerPoints;

private:
    // Takes a point as the manifold and the touch test would: within the manifold's breaking
    // threshold when added, and within the touch tolerance when read.
    class TouchResult final : public btManifoldResult {
    public:
        TouchResult(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, std::vector<TriggerPoint>& out)
            : btManifoldResult(w0, w1), out_(out) {
            m_index0 = m_index1 = -1;
        }
        void addContactPoint(const btVector3&, const btVector3& pointInWorld, btScalar depth) override {
            if (depth > m_manifoldPtr->getContactBreakingThreshold() || depth > kTouchTolerance) return;
            out_.push_back({m_body0Wrap->getCollisionObject(), m_index0, m_body1Wrap->getCollisionObject(), m_index1, pointInWorld});
        }

    private:
        std::vector<TriggerPoint>& out_;
    };

    // The default callback's steps, with the result above for trigger pairs.
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& base, const btDispatcherInfo& info) {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!isTriggerObject(o0) && !isTriggerObject(o1)) {
            btCollisionDispatcher::defaultNearCallback(pair, base, info);
            return;
        }
        auto& self = static_cast<Dispatcher&>(base);
        if (!self.needsCollision(o0, o1)) return;
        btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
        btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
        if (!pair.m_algorithm) pair.m_algorithm = self.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (!pair.m_algorithm) return;
        TouchResult result(&w0, &w1, self.triggerPoints);
        pair.m_algorithm->processCollision(&w0, &w1, info, &result);
    }
};

}  // namespace

// --- 3. Impl ------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;
    PairFilter filter;
    ShapeCache shapes;  // before the slots: the last body or collider lets go of its shapes first

    Slots<Body> bodies;
    Slots<Collider> colliders;
    btVector3 gravity{0, -9.81f, 0};
    float dt = 0.02f;

    std::vector<ContactEvent> events;   // returned by step()
    std::vector<ContactEvent> pending;  // exits of colliders taken away since the last step
    std::vector<Touch> touches;
    std::vector<Pair> current, previous;  // touching pairs, sorted

    Impl() {
        world.setGravity(btVector3(0, 0, 0));
        // Static objects never move by themselves; we refresh their AABB when they are moved.
        world.setForceUpdateAllAabbs(false);
        // A moving box's bounds in the broadphase tree reach a quarter of its size further
        // ahead in the way it moves. Without that a sailing ship outran its bounds every step,
        // and each time the tree took it out, put it back and searched it for new pairs.
        broadphase.setVelocityPrediction(kBoundsAhead);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        // Bullet's world destructor walks its objects; take ours out first.
        bodies.forEach([&](Body& b) {
            if (b.inWorld) world.removeRigidBody(&*b.rb);
        });
        colliders.forEach([&](Collider& c) {
            if (c.inWorld) world.removeCollisionObject(&*c.object);
        });
    }

    // -- placing objects -----------------------------------------------------------

    void applyMass(Body& b) {
        btRigidBody& rb = *b.rb;
        if (b.kinematic) {
            rb.setMassProps(0, btVector3(0, 0, 0));
            // Mass 0 marks a body static; a kinematic one must stay in the moving set.
            rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            rb.setMassProps(b.mass, b.inertia);
            rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                           btCollisionObject::CF_KINEMATIC_OBJECT));
        }
        rb.setGravity(btVector3(0, 0, 0));
        rb.updateInertiaTensor();
    }

    void applyConstraints(Body& b) {
        const Constraints& k = b.constraints;
        b.rb->setLinearFactor(btVector3(k.freezePos[0] ? 0 : 1, k.freezePos[1] ? 0 : 1, k.freezePos[2] ? 0 : 1));
        b.rb->setAngularFactor(btVector3(k.freezeRot[0] ? 0 : 1, k.freezeRot[1] ? 0 : 1, k.freezeRot[2] ? 0 : 1));
    }

    // Box inertia of the AABB around all solid boxes, in the origin frame; a moved centre of
    // mass keeps it (the pivot moves, the body does not get heavier to turn).
    void computeInertia(Body& b) {
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (const Collider* c : b.colliders) {
            if (!c->enabled || c->trigger) continue;
            btTransform t = c->local();
            btVector3 h = c->shape->getHalfExtentsWithMargin();
            for (int i = 0; i < 8; ++i) {
                btVector3 p = t * btVector3(i & 1 ? h.x() : -h.x(), i & 2 ? h.y() : -h.y(), i & 4 ? h.z() : -h.z());
                lo.setMin(p);
                hi.setMax(p);
            }
        }
        btVector3 e = lo.x() <= hi.x() ? hi - lo : btVector3(1, 1, 1);
        btScalar k = b.mass / 12;
        b.inertia = btVector3(k * (e.y() * e.y() + e.z() * e.z()), k * (e.x() * e.x() + e.z() * e.z()),
                              k * (e.x() * e.x() + e.y() * e.y()));
    }

    // Rebuilds the body's shape from its enabled solid boxes and puts it (back) in the world.
    // Re-adding also re-runs the pair filter.
    void rebuild(Body& b) {
        if (b.inWorld) {
            world.removeRigidBody(&*b.rb);
            b.inWorld = false;
        }
        b.solids.clear();
        for (Collider* c : b.colliders)
            if (c->enabled && !c->trigger) b.solids.push_back(c);

        std::shared_ptr<btCollisionShape> shape;
        btTransform shift = translation(-b.com);
        if (b.solids.size() == 1 && isIdentity(shift * b.solids[0]->local())) {
            shape = b.solids[0]->shape;  // a plain box collides faster than a compound
        } else if (!b.solids.empty()) {
            std::vector<std::pair<btTransform, std::shared_ptr<btBoxShape>>> parts;
            for (Collider* c : b.solids) parts.emplace_back(shift * c->local(), c->shape);
            shape = shapes.compound(parts);
        }
        b.rb->setCollisionShape(shape ? shape.get() : &emptyShape);
        b.shape = std::move(shape);

        computeInertia(b);
        applyMass(b);
        if (b.enabled) {
            world.addRigidBody(&*b.rb, kAllFilter, kAllFilter);
            b.inWorld = true;
        }
    }

    void unplace(Collider& c) {
        if (c.inWorld) {
            world.removeCollisionObject(&*c.object);
            c.inWorld = false;
        }
        if (c.body) {
            auto& t = c.body->triggers;
            t.erase(std::remove(t.begin(), t.end(), &c), t.end());
        }
    }

    // Puts a trigger or static box in the world as its own object; body solids go through rebuild.
    void place(Collider& c) {
        if (!c.active() || !c.ownObject()) return;
        if (!c.object) {
            c.object.emplace();
            c.object->setUserIndex(kObjCollider);
            c.object->setUserPointer(&c);
            c.object->setFriction(kFriction);
        }
        btCollisionObject& o = *c.object;
        o.setCollisionShape(c.shape.get());
        int flags = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setWorldTransform(c.body ? c.body->origin() * c.local() : c.local());
        // Body triggers move every step; static boxes sleep and get their AABB refreshed on a move.
        o.forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(&o, kAllFilter, kAllFilter);
        c.inWorld = true;
        if (c.body) c.body->triggers.push_back(&c);
    }

    void rebuildIfSolid(Collider& c) {
        if (c.body && !c.trigger) rebuild(*c.body);
    }

    // The collider leaves every pair it was in now; its trigger pairs owe an exit.
    void endContacts(const Collider& c) {
        auto gone = [&](const Pair& p) {
            if (p.a() != c.id && p.b() != c.id) return false;
            if (p.trigger) pending.push_back({ContactKind::TriggerExit, p.a(), p.b(), {}});
            return true;
        };
        previous.erase(std::remove_if(previous.begin(), previous.end(), gone), previous.end());
    }

    void attach(Collider& c, Body* b) {
        c.body = b;
        if (b) b->colliders.push_back(&c);
    }

    void detach(Collider& c) {
        Body* b = c.body;
        if (!b) return;
        auto& list = b->colliders;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        c.body = nullptr;
    }

    void setBodyOrigin(Body& b, const btTransform& originPose, bool teleport) {
        btTransform t = b.comFrame(originPose);
        b.rb->setWorldTransform(t);
        if (teleport) {
            b.rb->setInterpolationWorldTransform(t);
            if (b.kinematic) {
                b.rb->setLinearVelocity(btVector3(0, 0, 0));
                b.rb->setAngularVelocity(btVector3(0, 0, 0));
            }
        }
        // A kinematic body's inverse inertia is zero in every pose.
        if (!b.kinematic) b.rb->updateInertiaTensor();
    }

    // -- stepping ------------------------------------------------------------------

    void integrateForces() {
        const btScalar h = dt;
        bodies.forEach([&](Body& body) {
            Body* b = &body;
            if (!b->inWorld) return;
            if (!b->kinematic) {
                btRigidBody& rb = *b->rb;
                btVector3 a = b->accel + b->force * rb.getInvMass();
                if (b->useGravity) a += gravity;
                rb.setLinearVelocity(divide((rb.getLinearVelocity() + a * h) * rb.getLinearFactor(), 1 + b->drag * h));
                btVector3 alpha = b->angAccel;
                if (!b->torque.isZero()) alpha += rb.getInvInertiaTensorWorld() * b->torque;
                rb.setAngularVelocity(
                    divide((rb.getAngularVelocity() + alpha * h) * rb.getAngularFactor(), 1 + b->angularDrag * h));
            }
            b->force.setZero();
            b->torque.setZero();
            b->accel.setZero();
            b->angAccel.setZero();
            if (!b->triggers.empty()) {
                btTransform origin = b->origin();
                for (Collider* c : b->triggers) c->object->setWorldTransform(origin * c->local());
            }
        });
    }

    // Which collider of an object a manifold point belongs to.
    ColliderId resolve(const btCollisionObject* o, int childIndex, const btVector3& worldPoint) const {
        if (o->getUserIndex() == kObjCollider) return static_cast<const Collider*>(o->getUserPointer())->id;
        auto* b = static_cast<const Body*>(o->getUserPointer());
        const auto& solids = b->solids;
        if (solids.size() == 1) return solids[0]->id;
        if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex]->id;
        // No child index given: the box whose surface lies nearest the point.
        btVector3 p = b->origin().inverse() * worldPoint;
        ColliderId best = solids[0]->id;
        btScalar bestDist = BT_LARGE_FLOAT;
        for (const Collider* c : solids) {
            btVector3 q = c->local().inverse() * p;
            btVector3 h = c->shape->getHalfExtentsWithMargin();
            btVector3 d(std::fabs(q.x()) - h.x(), std::fabs(q.y()) - h.y(), std::fabs(q.z()) - h.z());
            btScalar dist = std::fabs(std::max(d.x(), std::max(d.y(), d.z())));
            if (dist < bestDist) bestDist = dist, best = c->id;
        }
        return best;
    }

    static bool hasManyBoxes(const btCollisionObject* o) {
        return o->getUserIndex() == kObjBody && static_cast<const Body*>(o->getUserPointer())->solids.size() > 1;
    }

    static Pair makePair(ColliderId c0, bool t0, ColliderId c1, bool t1) {
        auto key = [](ColliderId a, ColliderId b) { return static_cast<uint64_t>(a) << 32 | b; };
        if (t0) return {key(c0, c1), true};
        if (t1) return {key(c1, c0), true};
        return {c0 < c1 ? key(c0, c1) : key(c1, c0), false};
    }

    void gatherTouches() {
        touches.clear();
        int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int n = m->getNumContacts();
            if (n == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            bool t0 = isTriggerObject(o0), t1 = isTriggerObject(o1);
            bool perPoint = hasManyBoxes(o0) || hasManyBoxes(o1);
            bool any = false;
            Pair last{};
            for (int j = 0; j < n; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (p.getDistance() > kTouchTolerance) continue;
                Pair pair = makePair(resolve(o0, p.m_index0, p.getPositionWorldOnA()), t0,
                                     resolve(o1, p.m_index1, p.getPositionWorldOnB()), t1);
                if (any && pair == last) continue;
                touches.push_back({pair, i});
                any = true;
                last = pair;
                if (!perPoint) break;  // one box on each side: one pair per manifold
            }
        }
        for (const Dispatcher::TriggerPoint& p : dispatcher.triggerPoints) {
            Pair pair = makePair(resolve(p.o0, p.index0, p.at), isTriggerObject(p.o0), resolve(p.o1, p.index1, p.at),
                                 isTriggerObject(p.o1));
            if (touches.empty() || !(touches.back().pair == pair)) touches.push_back({pair, -1});
        }
        std::sort(touches.begin(), touches.end());
    }

    // Touching points of a new solid pair, from every manifold that holds it.
    void collectPoints(const Pair& pair, size_t from, size_t to, std::vector<ContactPoint>& out) const {
        int lastManifold = -1;
        for (size_t k = from; k < to; ++k) {
            if (touches[k].manifold == lastManifold) continue;
            lastManifold = touches[k].manifold;
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(lastManifold);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (p.getDistance() > kTouchTolerance) continue;
                ColliderId c0 = resolve(o0, p.m_index0, p.getPositionWorldOnA());
                ColliderId c1 = resolve(o1, p.m_index1, p.getPositionWorldOnB());
                if (!(makePair(c0, false, c1, false) == pair)) continue;
                // Bullet's normal points from object 1 to object 0; ours from b to a.
                btVector3 normal = c0 == pair.a() ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
                out.push_back({toVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5)), toVec(normal),
                               p.getDistance()});
            }
        }
    }

    void diffContacts() {
        events.clear();
        for (ContactEvent& e : pending) events.push_back(std::move(e));
        pending.clear();

        current.clear();
        size_t prev = 0;
        for (size_t i = 0; i < touches.size();) {
            size_t end = i + 1;
            while (end < touches.size() && touches[end].pair == touches[i].pair) ++end;
            const Pair& pair = touches[i].pair;
            current.push_back(pair);
            for (; prev < previous.size() && previous[prev] < pair; ++prev)
                if (previous[prev].trigger) events.push_back({ContactKind::TriggerExit, previous[prev].a(), previous[prev].b(), {}});
            bool wasTouching = prev < previous.size() && previous[prev] == pair;
            if (wasTouching) ++prev;
            if (pair.trigger) {
                events.push_back({wasTouching ? ContactKind::TriggerStay : ContactKind::TriggerEnter, pair.a(), pair.b(), {}});
            } else if (!wasTouching) {
                events.push_back({ContactKind::CollisionEnter, pair.a(), pair.b(), {}});
                collectPoints(pair, i, end, events.back().points);
            }
            i = end;
        }
        for (; prev < previous.size(); ++prev)
            if (previous[prev].trigger) events.push_back({ContactKind::TriggerExit, previous[prev].a(), previous[prev].b(), {}});
        previous.swap(current);

        std::sort(events.begin(), events.end(), [](const ContactEvent& x, const ContactEvent& y) {
            if (x.kind != y.kind) return x.kind < y.kind;
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        });
    }
};

// --- 4. Public API --------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Bodies

BodyId PhysicsWorld::createBody(const BodyDef& def) {
    Impl& s = *impl_;
    Body& b = *s.bodies.add();
    b.mass = std::max(def.mass, kMinMass);
    b.drag = def.drag;
    b.angularDrag = def.angularDrag;
    b.useGravity = def.useGravity;
    b.kinematic = def.isKinematic;
    b.com = toBt(def.centerOfMass);
    b.constraints = def.constraints;

    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, &s.emptyShape, b.inertia);
    info.m_friction = kFriction;
    info.m_restitution = 0;
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    info.m_linearSleepingThreshold = 0;
    info.m_angularSleepingThreshold = 0;
    info.m_startWorldTransform = b.comFrame(btTransform(toBt(def.rotation), toBt(def.position)));
    b.rb.emplace(info);
    b.rb->setUserIndex(kObjBody);
    b.rb->setUserPointer(&b);
    // No gyroscopic term: turning changes only by torque and contacts, as game code expects.
    b.rb->setFlags(BT_DISABLE_WORLD_GRAVITY);
    // Forces do not wake a sleeping body; ships must never sleep.
    b.rb->forceActivationState(DISABLE_DEACTIVATION);
    s.applyConstraints(b);
    s.rebuild(b);
    return b.id;
}

void PhysicsWorld::destroyBody(BodyId id) {
    Impl& s = *impl_;
    Body* b = s.bodies.get(id);
    if (!b) return;
    std::vector<Collider*> attached = b->colliders;
    for (Collider* c : attached) {
        s.endContacts(*c);
        s.unplace(*c);
        c->body = nullptr;
    }
    if (b->inWorld) s.world.removeRigidBody(&*b->rb);
    s.bodies.remove(id);
    for (Collider* c : attached) s.colliders.remove(c->id);
}

bool PhysicsWorld::isBody(BodyId id) const { return impl_->bodies.get(id) != nullptr; }

void PhysicsWorld::setBodyEnabled(BodyId id, bool on) {
    Impl& s = *impl_;
    Body* b = s.bodies.get(id);
    if (!b || b->enabled == on) return;
    if (!on) {
        for (Collider* c : b->colliders) {
            if (c->enabled) s.endContacts(*c);
            s.unplace(*c);
        }
        b->enabled = false;
        if (b->inWorld) s.world.removeRigidBody(&*b->rb);
        b->inWorld = false;
    } else {
        b->enabled = true;
        s.rebuild(*b);
        for (Collider* c : b->colliders) s.place(*c);
    }
}

bool PhysicsWorld::bodyEnabled(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b && b->enabled;
}

// Colliders

ColliderId PhysicsWorld::createCollider(BodyId bodyId, const BoxDef& def) {
    Impl& s = *impl_;
    Body* b = s.bodies.get(bodyId);
    if (bodyId != kNoId && !b) return kNoId;
    Collider& c = *s.colliders.add();
    c.size = toBt(def.size);
    c.center = toBt(def.center);
    c.setPose(def.localPosition, def.localRotation);
    c.trigger = def.isTrigger;
    c.enabled = def.enabled;
    c.user = def.user;
    c.shape = s.shapes.box(def.size);
    s.attach(c, b);
    s.place(c);
    s.rebuildIfSolid(c);
    return c.id;
}

void PhysicsWorld::destroyCollider(ColliderId id) {
    Impl& s = *impl_;
    Collider* c = s.colliders.get(id);
    if (!c) return;
    s.endContacts(*c);
    s.unplace(*c);
    Body* b = c->body;
    s.detach(*c);
    if (b && !c->trigger && c->enabled) s.rebuild(*b);  // before the box it may use goes
    s.colliders.remove(id);
}

bool PhysicsWorld::isCollider(ColliderId id) const { return impl_->colliders.get(id) != nullptr; }

BodyId PhysicsWorld::colliderBody(ColliderId id) const {
    const Collider* c = impl_->colliders.get(id);
    return c && c->body ? c->body->id : kNoId;
}

void* PhysicsWorld::colliderUser(ColliderId id) const {
    const Collider* c = impl_->colliders.get(id);
    return c ? c->user : nullptr;
}

void PhysicsWorld::setColliderUser(ColliderId id, void* user) {
    if (Collider* c = impl_->colliders.get(id)) c->user = user;
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool on) {
    Impl& s = *impl_;
    Collider* c = s.colliders.get(id);
    if (!c || c->enabled == on) return;
    if (!on) s.endContacts(*c);
    s.unplace(*c);
    c->enabled = on;
    s.place(*c);
    s.rebuildIfSolid(*c);
}

bool PhysicsWorld::colliderEnabled(ColliderId id) const {
    const Collider* c = impl_->colliders.get(id);
    return c && c->enabled;
}

void PhysicsWorld::setColliderTrigger(ColliderId id, bool trigger) {
    Impl& s = *impl_;
    Collider* c = s.colliders.get(id);
    if (!c || c->trigger == trigger) return;
    // Its old pairs end by themselves: the next step no longer finds them of the old kind.
    s.unplace(*c);
    c->trigger = trigger;
    s.place(*c);
    if (c->body && c->enabled) s.rebuild(*c->body);
}

bool PhysicsWorld::colliderIsTrigger(ColliderId id) const {
    const Collider* c = impl_->colliders.get(id);
    return c && c->trigger;
}

void PhysicsWorld::setColliderBox(ColliderId id, Vec3 size, Vec3 center) {
    Impl& s = *impl_;
    Collider* c = s.colliders.get(id);
    if (!c) return;
    s.unplace(*c);
    std::shared_ptr<btBoxShape> old = std::move(c->shape);  // the body may still use it until rebuilt
    c->shape = s.shapes.box(size);
    c->size = toBt(size);
    c->center = toBt(center);
    s.place(*c);
    if (c->body && !c->trigger && c->enabled) s.rebuild(*c->body);
}

Vec3 PhysicsWorld::colliderSize(ColliderId id) const {
    const Collider* c = impl_->colliders.get(id);
    return c ? toVec(c->size) : Vec3{};
}

Vec3 PhysicsWorld::colliderCenter(ColliderId id) const {
    const Collider* c = impl_->colliders.get(id);
    return c ? toVec(c->center) : Vec3{};
}

void PhysicsWorld::setColliderPose(ColliderId id, Vec3 localPosition, Quat localRotation) {
    Impl& s = *impl_;
    Collider* c = s.colliders.get(id);
    if (!c) return;
    // Floating props only bob: a static box keeping its rotation keeps its world basis, bit
    // for bit (local() builds it from pose's basis alone), so only the origin is worked out.
    if (c->inWorld && !c->body && std::bit_cast<std::array<uint32_t, 4>>(localRotation) ==
                                      std::bit_cast<std::array<uint32_t, 4>>(c->rotation)) {
        c->pose.setOrigin(toBt(localPosition));
        c->object->setWorldTransform(btTransform(c->object->getWorldTransform().getBasis(), c->pose(c->center)));
        s.world.updateSingleAabb(&*c->object);
        return;
    }
    c->setPose(localPosition, localRotation);
    if (c->inWorld) {
        c->object->setWorldTransform(c->body ? c->body->origin() * c->local() : c->local());
        s.world.updateSingleAabb(&*c->object);
    } else if (c->body && !c->trigger && c->enabled) {
        s.rebuild(*c->body);
    }
}

void PhysicsWorld::setColliderBody(ColliderId id, BodyId bodyId, Vec3 localPosition, Quat localRotation) {
    Impl& s = *impl_;
    Collider* c = s.colliders.get(id);
    Body* b = s.bodies.get(bodyId);
    if (!c || (bodyId != kNoId && !b)) return;
    s.unplace(*c);
    Body* old = c->body;
    s.detach(*c);
    if (old && !c->trigger && c->enabled) s.rebuild(*old);
    c->setPose(localPosition, localRotation);
    s.attach(*c, b);
    s.place(*c);
    s.rebuildIfSolid(*c);
}

// Pose

Vec3 PhysicsWorld::position(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b ? toVec(b->origin().getOrigin()) : Vec3{};
}

Quat PhysicsWorld::rotation(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b ? toQuat(b->rb->getWorldTransform().getRotation()) : Quat{};
}

void PhysicsWorld::pose(BodyId id, Vec3& position, Quat& rotation) const {
    const Body* b = impl_->bodies.get(id);
    position = b ? toVec(b->origin().getOrigin()) : Vec3{};
    rotation = b ? toQuat(b->rb->getWorldTransform().getRotation()) : Quat{};
}

void PhysicsWorld::setPosition(BodyId id, Vec3 p) {
    if (Body* b = impl_->bodies.get(id)) impl_->setBodyOrigin(*b, btTransform(b->rb->getWorldTransform().getBasis(), toBt(p)), true);
}

void PhysicsWorld::setRotation(BodyId id, Quat q) {
    if (Body* b = impl_->bodies.get(id)) impl_->setBodyOrigin(*b, btTransform(toBt(q), b->origin().getOrigin()), true);
}

void PhysicsWorld::setPose(BodyId id, Vec3 p, Quat q) {
    if (Body* b = impl_->bodies.get(id)) impl_->setBodyOrigin(*b, btTransform(toBt(q), toBt(p)), true);
}

void PhysicsWorld::movePose(BodyId id, Vec3 p, Quat q) {
    // Bullet derives a kinematic body's velocity from its last pose to this one at the step.
    if (Body* b = impl_->bodies.get(id)) impl_->setBodyOrigin(*b, btTransform(toBt(q), toBt(p)), !b->kinematic);
}

Vec3 PhysicsWorld::worldCenterOfMass(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b ? toVec(b->rb->getWorldTransform().getOrigin()) : Vec3{};
}

// Velocity

Vec3 PhysicsWorld::velocity(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b ? toVec(b->rb->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::setVelocity(BodyId id, Vec3 v) {
    Body* b = impl_->bodies.get(id);
    if (b && !b->kinematic) b->rb->setLinearVelocity(toBt(v));
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b ? toVec(b->rb->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 w) {
    Body* b = impl_->bodies.get(id);
    if (b && !b->kinematic) b->rb->setAngularVelocity(toBt(w));
}

Vec3 PhysicsWorld::velocityAtPoint(BodyId id, Vec3 worldPoint) const {
    const Body* b = impl_->bodies.get(id);
    if (!b) return {};
    return toVec(b->rb->getVelocityInLocalPoint(toBt(worldPoint) - b->rb->getWorldTransform().getOrigin()));
}

// Properties

float PhysicsWorld::mass(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b ? b->mass : 0;
}

void PhysicsWorld::setMass(BodyId id, float m) {
    Impl& s = *impl_;
    Body* b = s.bodies.get(id);
    if (!b) return;
    b->mass = std::max(m, kMinMass);
    s.computeInertia(*b);
    s.applyMass(*b);
}

float PhysicsWorld::drag(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b ? b->drag : 0;
}

void PhysicsWorld::setDrag(BodyId id, float d) {
    if (Body* b = impl_->bodies.get(id)) b->drag = d;
}

float PhysicsWorld::angularDrag(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b ? b->angularDrag : 0;
}

void PhysicsWorld::setAngularDrag(BodyId id, float d) {
    if (Body* b = impl_->bodies.get(id)) b->angularDrag = d;
}

bool PhysicsWorld::useGravity(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b && b->useGravity;
}

void PhysicsWorld::setUseGravity(BodyId id, bool on) {
    if (Body* b = impl_->bodies.get(id)) b->useGravity = on;
}

bool PhysicsWorld::isKinematic(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b && b->kinematic;
}

void PhysicsWorld::setKinematic(BodyId id, bool on) {
    Impl& s = *impl_;
    Body* b = s.bodies.get(id);
    if (!b || b->kinematic == on) return;
    b->kinematic = on;
    btRigidBody& rb = *b->rb;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    b->force.setZero();
    b->torque.setZero();
    b->accel.setZero();
    b->angAccel.setZero();
    s.rebuild(*b);  // re-runs the pair filter: kinematic bodies skip static boxes
}

Vec3 PhysicsWorld::centerOfMass(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b ? toVec(b->com) : Vec3{};
}

void PhysicsWorld::setCenterOfMass(BodyId id, Vec3 com) {
    Impl& s = *impl_;
    Body* b = s.bodies.get(id);
    if (!b) return;
    btTransform origin = b->origin();
    b->com = toBt(com);
    btTransform t = b->comFrame(origin);
    b->rb->setWorldTransform(t);
    b->rb->setInterpolationWorldTransform(t);
    s.rebuild(*b);
}

Vec3 PhysicsWorld::inertiaTensor(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b ? toVec(b->inertia) : Vec3{};
}

Constraints PhysicsWorld::constraints(BodyId id) const {
    const Body* b = impl_->bodies.get(id);
    return b ? b->constraints : Constraints{};
}

void PhysicsWorld::setConstraints(BodyId id, Constraints k) {
    Impl& s = *impl_;
    Body* b = s.bodies.get(id);
    if (!b) return;
    const bool wasHeld = b->held();
    b->constraints = k;
    s.applyConstraints(*b);
    // Set free or held fast: its pairs are judged again (the body keeps its place in the world).
    if (b->held() != wasHeld && b->inWorld) s.world.refreshBroadphaseProxy(&*b->rb);
}

// Forces

void PhysicsWorld::addForce(BodyId id, Vec3 force, ForceMode mode, Space space) {
    Body* b = impl_->bodies.get(id);
    if (!b || b->kinematic) return;
    btVector3 f = toBt(force);
    if (space == Space::Local) f = b->rb->getWorldTransform().getBasis() * f;
    (mode == ForceMode::Force ? b->force : b->accel) += f;
}

void PhysicsWorld::addTorque(BodyId id, Vec3 torque, ForceMode mode, Space space) {
    Body* b = impl_->bodies.get(id);
    if (!b || b->kinematic) return;
    btVector3 t = toBt(torque);
    if (space == Space::Local) t = b->rb->getWorldTransform().getBasis() * t;
    (mode == ForceMode::Force ? b->torque : b->angAccel) += t;
}

void PhysicsWorld::addForceAtPosition(BodyId id, Vec3 force, Vec3 worldPoint, ForceMode mode) {
    Body* b = impl_->bodies.get(id);
    if (!b || b->kinematic) return;
    btVector3 f = toBt(force);
    btVector3 r = toBt(worldPoint) - b->rb->getWorldTransform().getOrigin();
    // In acceleration mode the lever turns the same vector into an angular acceleration.
    if (mode == ForceMode::Force) {
        b->force += f;
        b->torque += r.cross(f);
    } else {
        b->accel += f;
        b->angAccel += r.cross(f);
    }
}

// World

void PhysicsWorld::setGravity(Vec3 g) { impl_->gravity = toBt(g); }
Vec3 PhysicsWorld::gravity() const { return toVec(impl_->gravity); }

void PhysicsWorld::setFixedStep(float seconds) {
    if (seconds > 0) impl_->dt = seconds;
}
float PhysicsWorld::fixedStep() const { return impl_->dt; }

const std::vector<ContactEvent>& PhysicsWorld::step() {
    Impl& s = *impl_;
    s.integrateForces();
    s.dispatcher.triggerPoints.clear();
    s.world.stepSimulation(s.dt, 0, s.dt);
    s.gatherTouches();
    s.diffContacts();
    return s.events;
}

const std::vector<ContactEvent>& PhysicsWorld::events() const { return impl_->events; }

}  // namespace tw
