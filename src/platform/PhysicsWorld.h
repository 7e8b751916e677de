#pragma once
// Rigid bodies and box colliders, stepped at a fixed rate; contact events after each step.
//
// Definitions in, handles out: create a body or a collider from a definition struct, keep the
// small id, reach everything else through the world. No physics library type shows here.
//
// Index
//   1. Handles and definitions
//   2. Contact events (order contract)
//   3. PhysicsWorld: bodies, colliders, pose, velocity, properties, forces, stepping
//
// Frame and units: metres, kilograms, seconds; x right, y up, z forward (see Math.h).
// Positions and rotations of a body always speak of its object's origin, never of its
// centre of mass. A positive torque about +y turns forward (z) towards right (x).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Contact.h"
#include "platform/Math.h"

namespace tw {

// --- 1. Handles and definitions -------------------------------------------------

/// Small handles; 0 (`kNoId`) is never a live one. A handle of a destroyed body or collider
/// is never handed out again soon (slot + generation), and calls with it do nothing.
using BodyId = uint32_t;
using ColliderId = uint32_t;
inline constexpr uint32_t kNoId = 0;

/// Force: a continuous force in newtons (torque in N·m), divided by mass (inertia).
/// Acceleration: the same vector taken as an acceleration (m/s², rad/s²), mass ignored.
enum class ForceMode { Force, Acceleration };
/// World axes, or the body's own axes (rotated to world by its current rotation).
enum class Space { World, Local };

/// Movement constraints per world axis (x, y, z): a frozen axis gets no velocity from
/// forces, gravity or contacts. Rotation is frozen about the world axes too.
struct Constraints {
    bool freezePos[3]{};
    bool freezeRot[3]{};
    static Constraints all() { return {{true, true, true}, {true, true, true}}; }
    bool operator==(const Constraints&) const = default;
};

struct BodyDef {
    Vec3 position;                ///< object origin, world
    Quat rotation;
    float mass = 1;               ///< kg; clamped to at least 1e-7
    float drag = 0;               ///< per step v <- v / (1 + drag·dt); 2 is "heavy in the water"
    float angularDrag = 0.05f;    ///< per step w <- w / (1 + angularDrag·dt)
    bool useGravity = true;
    bool isKinematic = false;     ///< moved only by pose calls; pushes dynamic bodies, ignores forces
    Vec3 centerOfMass{};          ///< local to the object origin; moving it keeps the inertia
    Constraints constraints;
};

/// A box. Its object sits at `localPosition`/`localRotation` relative to the body's object
/// origin, or relative to the world when the collider has no body (a static collider).
/// `size` and `center` are in that object's frame, scale already applied.
struct BoxDef {
    Vec3 size{1, 1, 1};           ///< full edge lengths; each clamped to at least 1e-4
    Vec3 center{};
    Vec3 localPosition{};
    Quat localRotation{};
    bool isTrigger = false;       ///< reports overlaps, pushes nothing
    bool enabled = true;
    void* user = nullptr;         ///< for the owner (the collider component); never dereferenced here
};

// --- 2. Contact events ------------------------------------------------------------

/// Listed in the order events come in within one step (see PhysicsWorld::step).
enum class ContactKind { TriggerExit, TriggerEnter, TriggerStay, CollisionEnter };

/// Trigger events: `a` is the trigger, `b` the other (solid) collider, `points` empty.
/// CollisionEnter: a < b by id, with the touching points of that pair at this step.
/// An exit may name a collider that was destroyed since: `isCollider(id)` is then false.
struct ContactEvent {
    ContactKind kind;
    ColliderId a, b;
    std::vector<ContactPoint> points;
};

// --- 3. The world -------------------------------------------------------------------

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bodies. A body without solid boxes still moves (forces, gravity) but touches nothing.
    BodyId createBody(const BodyDef&);
    /// Destroys the body and every collider still attached to it (their trigger pairs end
    /// with exits on the next step). Detach colliders first (`setColliderBody`) to keep them.
    void destroyBody(BodyId);
    bool isBody(BodyId) const;
    /// A disabled body stands still, out of the simulation; its colliders act as disabled.
    void setBodyEnabled(BodyId, bool);
    bool bodyEnabled(BodyId) const;

    // Colliders. `body` kNoId makes a static collider.
    ColliderId createCollider(BodyId body, const BoxDef&);
    void destroyCollider(ColliderId);
    bool isCollider(ColliderId) const;
    BodyId colliderBody(ColliderId) const;
    /// The owner's pointer, or nullptr when the collider no longer exists.
    void* colliderUser(ColliderId) const;
    void setColliderUser(ColliderId, void*);
    /// Disabling ends its contacts: its trigger pairs report TriggerExit on the next step.
    void setColliderEnabled(ColliderId, bool);
    bool colliderEnabled(ColliderId) const;
    void setColliderTrigger(ColliderId, bool);
    bool colliderIsTrigger(ColliderId) const;
    void setColliderBox(ColliderId, Vec3 size, Vec3 center);
    Vec3 colliderSize(ColliderId) const;
    Vec3 colliderCenter(ColliderId) const;
    /// Pose of the collider's object: relative to its body's origin, or world when static.
    void setColliderPose(ColliderId, Vec3 localPosition, Quat localRotation);
    /// Moves a collider onto another body (kNoId: static, pose then in world), keeping its id
    /// and its running contacts.
    void setColliderBody(ColliderId, BodyId body, Vec3 localPosition, Quat localRotation);

    // Pose of the object origin. Setting it teleports: no velocity is derived from the jump.
    Vec3 position(BodyId) const;
    Quat rotation(BodyId) const;
    /// Both at once: the same values as position() and rotation().
    void pose(BodyId, Vec3& position, Quat& rotation) const;
    void setPosition(BodyId, Vec3);
    void setRotation(BodyId, Quat);
    void setPose(BodyId, Vec3 position, Quat rotation);
    /// Kinematic bodies: arrive at this pose during the next step, moving with the velocity
    /// that takes, so they push dynamic bodies on the way. Dynamic bodies: same as setPose.
    void movePose(BodyId, Vec3 position, Quat rotation);
    Vec3 worldCenterOfMass(BodyId) const;

    // Velocity (of the centre of mass; rad/s for angular). Ignored by kinematic bodies, whose
    // velocity comes from their last move.
    Vec3 velocity(BodyId) const;
    void setVelocity(BodyId, Vec3);
    Vec3 angularVelocity(BodyId) const;
    void setAngularVelocity(BodyId, Vec3);
    /// Velocity of the body's material at a world point: v + w × (point − centre of mass).
    Vec3 velocityAtPoint(BodyId, Vec3 worldPoint) const;

    // Properties.
    float mass(BodyId) const;
    void setMass(BodyId, float);
    float drag(BodyId) const;
    void setDrag(BodyId, float);
    float angularDrag(BodyId) const;
    void setAngularDrag(BodyId, float);
    bool useGravity(BodyId) const;
    void setUseGravity(BodyId, bool);
    bool isKinematic(BodyId) const;
    /// Switching keeps pose and, when becoming dynamic, starts at rest.
    void setKinematic(BodyId, bool);
    Vec3 centerOfMass(BodyId) const;
    /// Local to the object origin; the origin stays where it is.
    void setCenterOfMass(BodyId, Vec3);
    /// Diagonal inertia about the centre of mass, body axes (kg·m²): that of the box around
    /// all solid boxes (a unit cube without any), scaled by mass.
    Vec3 inertiaTensor(BodyId) const;
    Constraints constraints(BodyId) const;
    void setConstraints(BodyId, Constraints);

    // Forces, gathered until the next step, which applies them for exactly that step.
    void addForce(BodyId, Vec3 force, ForceMode = ForceMode::Force, Space = Space::World);
    void addTorque(BodyId, Vec3 torque, ForceMode = ForceMode::Force, Space = Space::World);
    /// A world force at a world point: the force on the centre of mass, plus the torque
    /// (point − centre of mass) × force.
    void addForceAtPosition(BodyId, Vec3 force, Vec3 worldPoint, ForceMode = ForceMode::Force);

    // World.
    void setGravity(Vec3);                 ///< default (0, −9.81, 0)
    Vec3 gravity() const;
    void setFixedStep(float seconds);      ///< default 0.02
    float fixedStep() const;

    /// One fixed step. Per dynamic body: v <- (v + (gravity + F/m + a)·dt) / (1 + drag·dt),
    /// likewise for w with torque and angular drag; then contacts are solved and positions
    /// integrated. Kinematic bodies move to their last set pose.
    ///
    /// Returns this step's events: contacts found at the poses the step started from, diffed
    /// against the previous step, plus the exits left by colliders disabled or destroyed since
    /// the last step. Order: by kind (TriggerExit, TriggerEnter, TriggerStay, CollisionEnter),
    /// then a, then b — the same for the same calls, run after run.
    /// Trigger pairs need at least one collider on a body; two triggers never pair; colliders
    /// of one body never pair. A collision needs a dynamic body that some axis lets move, or a
    /// kinematic body meeting a dynamic one frozen on every axis.
    /// The list is valid until the next step; do not keep a reference.
    const std::vector<ContactEvent>& step();
    /// The list the last step returned.
    const std::vector<ContactEvent>& events() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tw
