// PhysicsWorld on a real Bullet world: the integration model (gravity, drag, force modes,
// frames, centre of mass, constraints, kinematic bodies), then contacts (trigger
// enter/stay/exit, the pairing rules, collision enter with points, event order), then
// determinism and handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/PhysicsWorld.h"

namespace {

using tw::BodyDef;
using tw::BodyId;
using tw::BoxDef;
using tw::ColliderId;
using tw::ContactEvent;
using tw::ContactKind;
using tw::ForceMode;
using tw::Quat;
using tw::Space;
using tw::Vec3;

constexpr float kDt = 0.02f;

// A body that only moves when told to: no gravity, no drag.
BodyDef still(Vec3 position = {}, float mass = 1) {
    BodyDef d;
    d.position = position;
    d.mass = mass;
    d.useGravity = false;
    d.angularDrag = 0;
    return d;
}

BoxDef box(Vec3 size = {1, 1, 1}, Vec3 localPosition = {}, bool trigger = false) {
    BoxDef b;
    b.size = size;
    b.localPosition = localPosition;
    b.isTrigger = trigger;
    return b;
}

void expectNear(Vec3 actual, Vec3 expected, float tol, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

struct Ev {
    ContactKind kind;
    ColliderId a, b;
    bool operator==(const Ev&) const = default;
};

std::vector<Ev> kinds(const std::vector<ContactEvent>& events) {
    std::vector<Ev> out;
    for (const ContactEvent& e : events) out.push_back({e.kind, e.a, e.b});
    return out;
}

const char* name(ContactKind k) {
    switch (k) {
        case ContactKind::TriggerExit: return "exit";
        case ContactKind::TriggerEnter: return "enter";
        case ContactKind::TriggerStay: return "stay";
        case ContactKind::CollisionEnter: return "collision";
    }
    return "?";
}

std::string show(const std::vector<Ev>& evs) {
    std::string s;
    for (const Ev& e : evs) s += std::string(name(e.kind)) + "(" + std::to_string(e.a) + "," + std::to_string(e.b) + ") ";
    return s.empty() ? "none" : s;
}

class PhysicsWorld : public ::testing::Test {
protected:
    tw::PhysicsWorld world;

    BodyId bodyWithBox(const BodyDef& def, Vec3 size = {1, 1, 1}, ColliderId* collider = nullptr) {
        BodyId b = world.createBody(def);
        ColliderId c = world.createCollider(b, box(size));
        if (collider) *collider = c;
        return b;
    }
    std::vector<Ev> step() { return kinds(world.step()); }
};

// --- integration model -------------------------------------------------------------

TEST_F(PhysicsWorld, FreeFallFollowsGravityPerStepWhateverTheMass) {
    struct Row {
        bool useGravity, kinematic;
        float mass;
        float gravityY;  // world gravity
        float expectedAccel;
    };
    const Row rows[] = {
        // useGravity kinematic mass  gravityY  expectedAccel
        {true, false, 1, -9.81f, -9.81f},  // the default world
        {true, false, 50, -9.81f, -9.81f}, // heavier bodies fall just as fast
        {true, false, 1, -2, -2},          // world gravity can be changed
        {false, false, 1, -9.81f, 0},      // gravity switched off on the body
        {true, true, 1, -9.81f, 0},        // kinematic bodies ignore gravity
    };
    constexpr int kSteps = 50;
    for (const Row& r : rows) {
        tw::PhysicsWorld w;
        w.setGravity({0, r.gravityY, 0});
        BodyDef d;
        d.position = {1, 10, 2};
        d.mass = r.mass;
        d.useGravity = r.useGravity;
        d.isKinematic = r.kinematic;
        BodyId b = w.createBody(d);
        w.createCollider(b, box());
        for (int i = 0; i < kSteps; ++i) w.step();
        // v = g·t; semi-implicit Euler puts the body at g·dt²·N(N+1)/2, within g·t·dt/2 of ½g·t².
        float t = kSteps * kDt;
        float fallen = r.expectedAccel * kDt * kDt * kSteps * (kSteps + 1) / 2;
        expectNear(w.velocity(b), {0, r.expectedAccel * t, 0}, 1e-4f, "velocity");
        expectNear(w.position(b), {1, 10 + fallen, 2}, 1e-3f, "position");
        EXPECT_NEAR(fallen, 0.5f * r.expectedAccel * t * t, std::fabs(r.expectedAccel) * t * kDt / 2 + 1e-4f);
    }
}

TEST_F(PhysicsWorld, DragDividesVelocityBy1PlusDragDtEveryStep) {
    struct Row {
        float drag, angularDrag;
        int steps;
    };
    const Row rows[] = {
        // drag angularDrag steps
        {2, 0.05f, 1},  // the ship's drag: v / 1.04 after one step
        {0, 0, 3},      // no drag keeps the velocity exactly
        {10, 5, 5},     // after a hit: compounding over steps, not one exponential
    };
    for (const Row& r : rows) {
        tw::PhysicsWorld w;
        BodyDef d = still();
        d.drag = r.drag;
        d.angularDrag = r.angularDrag;
        BodyId b = w.createBody(d);
        w.createCollider(b, box());
        w.setVelocity(b, {3, -1, 2});
        w.setAngularVelocity(b, {0.5f, 1, -2});
        Vec3 v{3, -1, 2}, av{0.5f, 1, -2};
        for (int i = 0; i < r.steps; ++i) {
            w.step();
            v = Vec3{v.x / (1 + r.drag * kDt), v.y / (1 + r.drag * kDt), v.z / (1 + r.drag * kDt)};
            float k = 1 + r.angularDrag * kDt;
            av = Vec3{av.x / k, av.y / k, av.z / k};
        }
        Vec3 gv = w.velocity(b), gw = w.angularVelocity(b);
        EXPECT_FLOAT_EQ(gv.x, v.x) << "drag " << r.drag;
        EXPECT_FLOAT_EQ(gv.y, v.y) << "drag " << r.drag;
        EXPECT_FLOAT_EQ(gv.z, v.z) << "drag " << r.drag;
        EXPECT_FLOAT_EQ(gw.x, av.x) << "angular drag " << r.angularDrag;
        EXPECT_FLOAT_EQ(gw.y, av.y) << "angular drag " << r.angularDrag;
        EXPECT_FLOAT_EQ(gw.z, av.z) << "angular drag " << r.angularDrag;
    }
}

TEST_F(PhysicsWorld, ForceDividesByMassAccelerationDoesNotAndEachActsForOneStep) {
    struct Row {
        ForceMode mode;
        bool torque;
        float expectedChange;  // of velocity.x or angularVelocity.y after one step
    };
    // Mass 10, unit cube: inertia 10/12·2 about every axis.
    const float inertia = 10.0f / 12 * 2;
    const Row rows[] = {
        // mode                     torque expectedChange
        {ForceMode::Force, false, 10.0f / 10 * kDt},         // 10 N on 10 kg
        {ForceMode::Acceleration, false, 10 * kDt},          // 10 m/s² whatever the mass
        {ForceMode::Force, true, 10 / inertia * kDt},        // 10 N·m through the inertia
        {ForceMode::Acceleration, true, 10 * kDt},           // 10 rad/s² whatever the inertia
    };
    for (const Row& r : rows) {
        tw::PhysicsWorld w;
        BodyId b = w.createBody(still({}, 10));
        w.createCollider(b, box());
        EXPECT_NEAR(w.inertiaTensor(b).y, inertia, 1e-5f);
        if (r.torque)
            w.addTorque(b, {0, 10, 0}, r.mode);
        else
            w.addForce(b, {10, 0, 0}, r.mode);
        w.step();
        float got = r.torque ? w.angularVelocity(b).y : w.velocity(b).x;
        EXPECT_NEAR(got, r.expectedChange, 1e-6f) << "torque " << r.torque;
        w.step();  // nothing added: nothing more changes
        float again = r.torque ? w.angularVelocity(b).y : w.velocity(b).x;
        EXPECT_FLOAT_EQ(again, got) << "torque " << r.torque;
    }
}

TEST_F(PhysicsWorld, LocalForcesAndTorquesTurnWithTheBody) {
    struct Row {
        Vec3 euler;  // body rotation, degrees
        Space space;
        bool torque;
        Vec3 vector;
        Vec3 expectedWorld;  // direction of the velocity (or spin) gained
    };
    const Row rows[] = {
        // euler       space         torque vector     expectedWorld
        {{0, 90, 0}, Space::Local, false, {0, 0, 1}, {1, 0, 0}},   // a yawed ship's forward is world right
        {{90, 0, 0}, Space::Local, false, {0, 0, 1}, {0, -1, 0}},  // pitched nose-down pushes down
        {{0, 90, 0}, Space::World, false, {0, 0, 1}, {0, 0, 1}},   // world forces ignore the rotation
        {{0, 90, 0}, Space::Local, true, {1, 0, 0}, {0, 0, -1}},   // pitch torque about the yawed right axis
        {{0, 0, 0}, Space::Local, true, {0, 1, 0}, {0, 1, 0}},     // unrotated: local is world
    };
    for (const Row& r : rows) {
        tw::PhysicsWorld w;
        BodyDef d = still();
        d.rotation = Quat::euler(r.euler);
        BodyId b = w.createBody(d);
        w.createCollider(b, box());  // a cube: the same inertia about every axis
        if (r.torque)
            w.addTorque(b, r.vector, ForceMode::Acceleration, r.space);
        else
            w.addForce(b, r.vector, ForceMode::Acceleration, r.space);
        w.step();
        Vec3 got = (r.torque ? w.angularVelocity(b) : w.velocity(b)) / kDt;
        expectNear(got, r.expectedWorld, 1e-5f, r.torque ? "torque" : "force");
    }
}

TEST_F(PhysicsWorld, ForceAtPositionTurnsAboutTheOffsetCentreOfMass) {
    BodyDef d = still({0, 5, 0}, 4);
    d.centerOfMass = {0, -1, 0};
    const Vec3 force{10, 0, 0};
    struct Row {
        Vec3 point;           // world point the force acts at
        Vec3 expectedTorque;  // (point − centre of mass) × force
    };
    const Row rows[] = {
        // point      expectedTorque
        {{0, 4, 0}, {0, 0, 0}},     // at the centre of mass: no spin
        {{0, 5, 0}, {0, 0, -10}},   // at the object origin, 1 m above the centre of mass
        {{0, 3, 2}, {0, 20, 10}},   // below and ahead of it
    };
    for (const Row& r : rows) {
        tw::PhysicsWorld w;
        BodyId atPoint = w.createBody(d);
        w.createCollider(atPoint, box({2, 2, 2}));
        expectNear(w.position(atPoint), {0, 5, 0}, 1e-6f, "pose speaks of the origin");
        expectNear(w.worldCenterOfMass(atPoint), {0, 4, 0}, 1e-6f, "centre of mass");
        w.addForceAtPosition(atPoint, force, r.point);
        w.step();
        Vec3 inertia = w.inertiaTensor(atPoint);
        Vec3 expectedSpin{r.expectedTorque.x / inertia.x * kDt, r.expectedTorque.y / inertia.y * kDt,
                          r.expectedTorque.z / inertia.z * kDt};
        expectNear(w.velocity(atPoint), force / 4 * kDt, 1e-6f, "linear");
        expectNear(w.angularVelocity(atPoint), expectedSpin, 1e-6f, "angular");
    }
    // Spinning turns the origin about the centre of mass, which stays put.
    tw::PhysicsWorld w;
    BodyId b = w.createBody(d);
    w.createCollider(b, box({2, 2, 2}));
    w.setAngularVelocity(b, {0, 0, 5});
    for (int i = 0; i < 10; ++i) w.step();
    expectNear(w.worldCenterOfMass(b), {0, 4, 0}, 1e-5f, "centre of mass after spin");
    // 1 rad about +z swings the origin, 1 m above, from +y towards −x.
    expectNear(w.position(b), {-std::sin(1.0f), 4 + std::cos(1.0f), 0}, 1e-4f, "origin after spin");
    // Moving the centre of mass later leaves the origin where it is.
    Vec3 before = w.position(b);
    w.setCenterOfMass(b, {0, 0.5f, 0});
    expectNear(w.position(b), before, 1e-5f, "origin after moving the centre of mass");
}

TEST_F(PhysicsWorld, VelocityAtPointAddsTheSpinAboutTheCentreOfMass) {
    BodyDef d = still();
    d.centerOfMass = {0, -1, 0};
    BodyId b = world.createBody(d);
    world.createCollider(b, box());
    world.setVelocity(b, {1, 0, 0});
    world.setAngularVelocity(b, {0, 0, 2});
    struct Row {
        Vec3 point, expected;
    };
    const Row rows[] = {
        // point       expected = v + w × (point − (0,−1,0))
        {{0, -1, 0}, {1, 0, 0}},   // the centre of mass moves with v alone
        {{0, 1, 0}, {-3, 0, 0}},   // 2 m above it, spin opposes v
        {{1, -1, 0}, {1, 2, 0}},   // to its right, spin lifts
    };
    for (const Row& r : rows) expectNear(world.velocityAtPoint(b, r.point), r.expected, 1e-6f, "point velocity");
}

TEST_F(PhysicsWorld, FrozenAxesStayWhileFreeAxesMove) {
    using tw::Constraints;
    struct Row {
        Constraints constraints;
        const char* why;
    };
    Constraints posY, rotXZ;
    posY.freezePos[1] = true;
    rotXZ.freezeRot[0] = rotXZ.freezeRot[2] = true;
    const Row rows[] = {
        {Constraints{}, "nothing frozen: every axis moves"},
        {posY, "height held against gravity and force"},
        {rotXZ, "kept upright, still free to yaw"},
        {Constraints::all(), "held in place until released"},
    };
    for (const Row& r : rows) {
        tw::PhysicsWorld w;
        BodyDef d;
        d.position = {0, 10, 0};
        d.constraints = r.constraints;
        BodyId b = w.createBody(d);
        w.createCollider(b, box());
        for (int i = 0; i < 10; ++i) {
            w.addForce(b, {5, 3, 5});
            w.addTorque(b, {1, 1, 1});
            w.step();
        }
        Vec3 moved = w.position(b) - Vec3{0, 10, 0};
        Vec3 spin = w.angularVelocity(b);
        const float m[3] = {moved.x, moved.y, moved.z}, s[3] = {spin.x, spin.y, spin.z};
        for (int axis = 0; axis < 3; ++axis) {
            if (r.constraints.freezePos[axis])
                EXPECT_EQ(m[axis], 0) << r.why << ", axis " << axis;
            else
                EXPECT_NE(m[axis], 0) << r.why << ", axis " << axis;
            if (r.constraints.freezeRot[axis])
                EXPECT_EQ(s[axis], 0) << r.why << ", axis " << axis;
            else
                EXPECT_NE(s[axis], 0) << r.why << ", axis " << axis;
        }
    }
    // Releasing every constraint lets the body fall.
    tw::PhysicsWorld w;
    BodyDef d;
    d.constraints = Constraints::all();
    BodyId b = w.createBody(d);
    w.step();
    w.setConstraints(b, {});
    w.step();
    EXPECT_LT(w.position(b).y, 0);
}

TEST_F(PhysicsWorld, KinematicBodyFollowsItsMovesAndPushesADynamicBox) {
    BodyId pushed = bodyWithBox(still({0, 0, 0}));
    BodyDef k = still({-1.5f, 0, 0});
    k.isKinematic = true;
    k.useGravity = true;
    BodyId pusher = bodyWithBox(k);
    float x = -1.5f;
    for (int i = 0; i < 50; ++i) {
        x += 2 * kDt;  // 2 m/s
        world.movePose(pusher, {x, 0, 0}, Quat{});
        world.addForce(pusher, {0, 1000, 0});  // ignored
        world.step();
        expectNear(world.position(pusher), {x, 0, 0}, 1e-5f, "kinematic pose is the one set");
    }
    expectNear(world.velocity(pusher), {2, 0, 0}, 1e-3f, "velocity derived from the moves");
    EXPECT_GT(world.position(pushed).x, x + 1 - 0.05f) << "pushed ahead of the kinematic box";
    EXPECT_GT(world.velocity(pushed).x, 1.5f);
    // A teleport derives no velocity.
    world.setPose(pusher, {0, 20, 0}, Quat{});
    world.step();
    expectNear(world.velocity(pusher), {0, 0, 0}, 1e-6f, "after teleport");
}

// --- triggers --------------------------------------------------------------------

TEST_F(PhysicsWorld, TriggerReportsEnterOnceStayWhileInsideAndExitOnLeaving) {
    // A box sails straight through a 2 m trigger at 0.1 m per step. A step reports the overlap
    // of the poses it starts from: it enters on the first step that starts overlapping and
    // leaves on the first that starts apart, however long the box and whichever way it goes
    // (the broadphase's bounds reach further ahead of long, moving boxes).
    struct Row {
        float length;  // along its way
        Vec3 way;      // a world axis, either sign
    };
    const Row rows[] = {{1, {1, 0, 0}}, {9, {1, 0, 0}}, {9, {0, 0, -1}}};
    for (const Row& r : rows) {
        SCOPED_TRACE("length " + std::to_string(r.length) + " way z " + std::to_string(r.way.z));
        tw::PhysicsWorld w;
        ColliderId trigger = w.createCollider(tw::kNoId, box({2, 2, 2}, {}, true));
        const Vec3 along{std::fabs(r.way.x), std::fabs(r.way.y), std::fabs(r.way.z)};
        const Vec3 size = Vec3{1, 1, 1} + along * (r.length - 1);
        // Half a step short of touching after six steps.
        BodyId ship = w.createBody(still(r.way * -(1 + r.length / 2 + 0.55f)));
        ColliderId shipBox = w.createCollider(ship, box(size));
        w.setVelocity(ship, r.way * 5);
        const int enterStep = 6;
        const int exitStep = enterStep + static_cast<int>(std::lround((2 + r.length) / 0.1f));
        std::vector<ContactKind> seen;
        for (int i = 0; i < exitStep + 5; ++i) {
            std::vector<Ev> evs = kinds(w.step());
            ASSERT_LE(evs.size(), 1u) << "step " << i << ": " << show(evs);
            if (evs.empty()) continue;
            EXPECT_EQ(evs[0].a, trigger);
            EXPECT_EQ(evs[0].b, shipBox);
            if (evs[0].kind == ContactKind::TriggerEnter) {
                EXPECT_EQ(i, enterStep) << "enters";
            }
            if (evs[0].kind == ContactKind::TriggerExit) {
                EXPECT_EQ(i, exitStep) << "leaves";
            }
            seen.push_back(evs[0].kind);
        }
        ASSERT_EQ(seen.size(), static_cast<size_t>(exitStep - enterStep + 1));
        EXPECT_EQ(seen.front(), ContactKind::TriggerEnter);
        EXPECT_EQ(seen.back(), ContactKind::TriggerExit);
        for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], ContactKind::TriggerStay) << i;
    }
}

TEST_F(PhysicsWorld, TakingEitherSideAwayEndsTheTriggerPairWithOneExit) {
    enum class Act { DisableTrigger, DisableBox, DisableBody, DestroyBox, DestroyBody, DestroyTrigger };
    struct Row {
        Act act;
        bool comesBack;  // undone before the next step but one: enters again
        const char* why;
    };
    const Row rows[] = {
        {Act::DisableTrigger, true, "a trigger switched off"},
        {Act::DisableBox, true, "the ship's collider switched off (a wrecked ship)"},
        {Act::DisableBody, true, "the ship's object deactivated"},
        {Act::DestroyBox, false, "the collider destroyed"},
        {Act::DestroyBody, false, "the ship destroyed with its body"},
        {Act::DestroyTrigger, false, "a pickup destroyed in its own enter"},
    };
    for (const Row& r : rows) {
        tw::PhysicsWorld w;
        int zoneOwner = 0, shipOwner = 0;
        BoxDef zoneDef = box({2, 2, 2}, {}, true), shipDef = box();
        zoneDef.user = &zoneOwner;
        shipDef.user = &shipOwner;
        ColliderId trigger = w.createCollider(tw::kNoId, zoneDef);
        BodyId ship = w.createBody(still());
        ColliderId shipBox = w.createCollider(ship, shipDef);
        ASSERT_EQ(kinds(w.step()), (std::vector<Ev>{{ContactKind::TriggerEnter, trigger, shipBox}})) << r.why;
        ASSERT_EQ(kinds(w.step()), (std::vector<Ev>{{ContactKind::TriggerStay, trigger, shipBox}})) << r.why;
        switch (r.act) {
            case Act::DisableTrigger: w.setColliderEnabled(trigger, false); break;
            case Act::DisableBox: w.setColliderEnabled(shipBox, false); break;
            case Act::DisableBody: w.setBodyEnabled(ship, false); break;
            case Act::DestroyBox: w.destroyCollider(shipBox); break;
            case Act::DestroyBody: w.destroyBody(ship); break;
            case Act::DestroyTrigger: w.destroyCollider(trigger); break;
        }
        EXPECT_EQ(kinds(w.step()), (std::vector<Ev>{{ContactKind::TriggerExit, trigger, shipBox}})) << r.why;
        if (r.comesBack) {
            w.setColliderEnabled(trigger, true);
            w.setColliderEnabled(shipBox, true);
            w.setBodyEnabled(ship, true);
            EXPECT_EQ(kinds(w.step()), (std::vector<Ev>{{ContactKind::TriggerEnter, trigger, shipBox}})) << r.why;
        } else {
            EXPECT_TRUE(w.step().empty()) << r.why;
            bool zoneGone = r.act == Act::DestroyTrigger;
            EXPECT_EQ(w.isCollider(trigger), !zoneGone) << r.why;
            EXPECT_EQ(w.isCollider(shipBox), zoneGone) << r.why;
            EXPECT_EQ(w.colliderUser(trigger), zoneGone ? nullptr : &zoneOwner) << r.why;
            EXPECT_EQ(w.colliderUser(shipBox), zoneGone ? &shipOwner : nullptr) << r.why;
        }
    }
}

TEST_F(PhysicsWorld, PairsNeedABodyAndTwoTriggersNeverMeet) {
    enum class Owner { Static, Dynamic, Kinematic, SameBody, Held };
    struct Side {
        Owner owner;
        bool trigger;
    };
    struct Row {
        Side first, second;
        int expected;  // -1 none, else the ContactKind of the one event on the first step
        const char* why;
    };
    const int none = -1, enter = int(ContactKind::TriggerEnter), hit = int(ContactKind::CollisionEnter);
    const Row rows[] = {
        // first                      second                      expected
        {{Owner::Static, true}, {Owner::Dynamic, false}, enter, "a ship entering a zone"},
        {{Owner::Static, true}, {Owner::Kinematic, false}, enter, "a tweened plane entering a zone"},
        {{Owner::Static, true}, {Owner::Static, false}, none, "scenery inside a zone: neither moves"},
        {{Owner::Dynamic, true}, {Owner::Static, false}, enter, "a ship's trigger over a static obstacle"},
        {{Owner::Kinematic, true}, {Owner::Static, false}, enter, "a kinematic trigger over scenery"},
        {{Owner::Static, true}, {Owner::Dynamic, true}, none, "two triggers do not meet"},
        {{Owner::Dynamic, true}, {Owner::SameBody, false}, none, "a body's own boxes do not meet"},
        {{Owner::Dynamic, false}, {Owner::Static, false}, hit, "a ship hitting a wall"},
        {{Owner::Dynamic, false}, {Owner::Kinematic, false}, hit, "a ship hit by a moving platform"},
        {{Owner::Kinematic, false}, {Owner::Static, false}, none, "kinematic against static: nothing to push"},
        {{Owner::Kinematic, false}, {Owner::Kinematic, false}, none, "two kinematic bodies"},
        {{Owner::Held, false}, {Owner::Held, false}, none, "two bodies frozen on every axis: nothing to push"},
        {{Owner::Held, false}, {Owner::Static, false}, none, "a frozen body against scenery"},
        {{Owner::Held, false}, {Owner::Kinematic, false}, hit, "a moving platform hitting a frozen body (may set it free)"},
        {{Owner::Held, false}, {Owner::Dynamic, false}, hit, "a ship hitting a frozen body"},
        {{Owner::Held, true}, {Owner::Static, false}, enter, "a frozen body's trigger over scenery"},
    };
    for (const Row& r : rows) {
        tw::PhysicsWorld w;
        BodyId firstBody = tw::kNoId;
        auto make = [&](Side s, Vec3 at) {
            BodyId b = tw::kNoId;
            if (s.owner == Owner::SameBody) {
                b = firstBody;
            } else if (s.owner != Owner::Static) {
                BodyDef d = still(at);
                d.isKinematic = s.owner == Owner::Kinematic;
                if (s.owner == Owner::Held) d.constraints = tw::Constraints::all();
                b = w.createBody(d);
            }
            BoxDef def = box({1, 1, 1}, s.owner == Owner::Static ? at : Vec3{}, s.trigger);
            if (s.owner == Owner::SameBody) def.localPosition = {0.3f, 0, 0};
            ColliderId c = w.createCollider(b, def);
            firstBody = b;
            return c;
        };
        ColliderId a = make(r.first, {0, 0, 0});
        ColliderId b = make(r.second, {0.3f, 0, 0});
        std::vector<Ev> evs = kinds(w.step());
        if (r.expected == none) {
            EXPECT_TRUE(evs.empty()) << r.why << ": " << show(evs);
        } else {
            ColliderId lo = std::min(a, b), hi = std::max(a, b);
            Ev want = r.expected == enter ? Ev{ContactKind::TriggerEnter, a, b} : Ev{ContactKind::CollisionEnter, lo, hi};
            EXPECT_EQ(evs, std::vector<Ev>{want}) << r.why << ": " << show(evs);
        }
    }
}

TEST_F(PhysicsWorld, FrozenBodiesMeetOnceOneIsSetFree) {
    // Two boxes frozen on every axis lie into each other; freeing one (as a falling bridge is)
    // makes them meet on the next step, and the free one is pushed out while the other stays.
    BodyDef d = still({0, 0, 0});
    d.constraints = tw::Constraints::all();
    ColliderId ca, cb;
    const BodyId a = bodyWithBox(d, {1, 1, 1}, &ca);
    d.position = {0.6f, 0, 0};
    const BodyId b = bodyWithBox(d, {1, 1, 1}, &cb);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(step().empty()) << i;
    world.setConstraints(a, {});
    EXPECT_EQ(step(), (std::vector<Ev>{{ContactKind::CollisionEnter, std::min(ca, cb), std::max(ca, cb)}}));
    for (int i = 0; i < 20; ++i) step();
    EXPECT_LT(world.position(a).x, -0.05f);
    EXPECT_EQ(world.position(b), (Vec3{0.6f, 0, 0}));
    world.setConstraints(a, tw::Constraints::all());  // held again where it stands
    const Vec3 at = world.position(a);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(world.position(a), at);
}

// A trigger pair is judged without keeping its points. It must touch exactly when the same
// two boxes, both solid, collide on the same step: the solid pair still keeps points in a
// manifold and reads them back, as trigger pairs did before.
TEST(PhysicsWorldTriggerBoxes, TouchExactlyWhenTheSameSolidBoxesCollide) {
    struct Pose {
        Vec3 size, at;
        Quat rot;
    };
    struct Row {
        Pose still, mover;  // the static box, the box on the moving body
        const char* why;
    };
    const Quat turned = Quat::euler(0, 45, 0), tipped = Quat::euler(30, 0, 45);
    std::vector<Row> rows = {
        {{{2, 2, 2}, {0, 0, 0}, {}}, {{2, 2, 2}, {2, 0, 0}, {}}, "faces exactly touching"},
        {{{2, 2, 2}, {0, 0, 0}, {}}, {{2, 2, 2}, {2.005f, 0, 0}, {}}, "faces 5 mm apart"},
        {{{2, 2, 2}, {0, 0, 0}, {}}, {{2, 2, 2}, {2.011f, 0, 0}, {}}, "faces just past the touch tolerance"},
        {{{2, 2, 2}, {0, 0, 0}, {}}, {{2, 2, 2}, {1.9999f, 0, 0}, {}}, "a tenth of a millimetre deep"},
        {{{2, 2, 2}, {0, 0, 0}, {}}, {{1, 1, 1}, {0.2f, 0.1f, 0}, {}}, "one box inside the other"},
        {{{2, 2, 2}, {0, 0, 0}, {}}, {{2, 2, 2}, {1 + std::sqrt(2.0f), 0, 0}, turned}, "an edge on a face"},
        {{{2, 2, 2}, {0, 0, 0}, tipped}, {{2, 2, 2}, {2.2f, 0.4f, 0.3f}, turned}, "two tipped boxes edge to edge"},
        {{{2, 2, 2}, {0, 0, 0}, {}}, {{2, 2, 2}, {2, 2, 2}, {}}, "corner to corner"},
        {{{0.1f, 0.1f, 0.1f}, {0, 0, 0}, {}}, {{0.1f, 0.1f, 0.1f}, {0.104f, 0, 0}, {}}, "small boxes 4 mm apart"},
        {{{0.1f, 0.1f, 0.1f}, {0, 0, 0}, {}}, {{0.1f, 0.1f, 0.1f}, {0.099f, 0, 0}, {}}, "small boxes overlapping"},
        {{{300, 12, 6}, {20, 0, 760}, {}}, {{5, 3, 5}, {-32, 5, 760}, {}}, "crates standing in a wide finish line"},
        {{{300, 12, 6}, {20, 0, 760}, {}}, {{5, 3, 5}, {-32, 5, 765.5f}, {}}, "crates just behind it"},
    };
    std::mt19937 rng(16);
    std::uniform_real_distribution<float> unit(-1, 1), length(0.1f, 4);
    auto randomRot = [&] { return Quat::euler(unit(rng) * 180, unit(rng) * 180, unit(rng) * 180); };
    for (int i = 0; i < 300; ++i) {
        Pose a{{length(rng), length(rng), length(rng)}, {unit(rng) * 50, unit(rng) * 5, unit(rng) * 900}, randomRot()};
        Pose b{{length(rng), length(rng), length(rng)}, {}, randomRot()};
        // Near the boundary: about the two boxes' half sizes apart.
        const float reach = (a.size.length() + b.size.length()) * 0.35f;
        b.at = a.at + Vec3{unit(rng), unit(rng), unit(rng)}.normalized() * reach;
        rows.push_back({a, b, "random"});
    }

    // Whether the pair reports its first contact on the first step. A centre of mass off the
    // box's middle makes the moving body's shape a compound holding the box.
    enum class Zone { None, Static, OnBody };
    auto touches = [](const Row& r, Zone zone, bool compound) {
        tw::PhysicsWorld w;
        BoxDef s = box(r.still.size, r.still.at, zone == Zone::Static);
        s.localRotation = r.still.rot;
        w.createCollider(tw::kNoId, s);
        BodyDef d = still(r.mover.at);
        d.rotation = r.mover.rot;
        if (compound) d.centerOfMass = {0.1f, -0.2f, 0.05f};
        d.isKinematic = zone != Zone::None;  // a solid pair needs a dynamic body; it stays put
        w.createCollider(w.createBody(d), box(r.mover.size, {}, zone == Zone::OnBody));
        const ContactKind want = zone != Zone::None ? ContactKind::TriggerEnter : ContactKind::CollisionEnter;
        const std::vector<ContactEvent>& evs = w.step();
        return std::any_of(evs.begin(), evs.end(), [&](const ContactEvent& e) { return e.kind == want; });
    };
    int touching = 0;
    for (const Row& r : rows) {
        const bool solid = touches(r, Zone::None, false);
        touching += solid;
        EXPECT_EQ(touches(r, Zone::Static, false), solid) << r.why << " (zone static)";
        EXPECT_EQ(touches(r, Zone::OnBody, false), solid) << r.why << " (zone on the moving body)";
        EXPECT_EQ(touches(r, Zone::Static, true), touches(r, Zone::None, true)) << r.why << " (a compound in a zone)";
    }
    // Both answers are well represented among the cases.
    EXPECT_GT(touching, 60);
    EXPECT_LT(touching, static_cast<int>(rows.size()) - 60);
}

TEST_F(PhysicsWorld, ContactsOfAMultiBoxBodyNameTheBoxThatTouches) {
    // A centre of mass offset makes the boxes children of one compound shape.
    BodyDef d = still();
    d.centerOfMass = {0, -0.5f, 0};
    BodyId ship = world.createBody(d);
    ColliderId bow = world.createCollider(ship, box({1, 1, 1}, {-2, 0, 0}));
    ColliderId stern = world.createCollider(ship, box({1, 1, 1}, {2, 0, 0}));
    ColliderId zone = world.createCollider(tw::kNoId, box({1, 1, 1}, {2.5f, 0, 0}, true));
    ColliderId rock = world.createCollider(tw::kNoId, box({1, 1, 1}, {-2, -0.995f, 0}));  // just under the bow
    std::vector<Ev> evs = step();
    ASSERT_LT(bow, rock);
    EXPECT_EQ(evs, (std::vector<Ev>{{ContactKind::TriggerEnter, zone, stern}, {ContactKind::CollisionEnter, bow, rock}}))
        << show(evs);
}

TEST_F(PhysicsWorld, ResizedOrMovedBoxesTouchWhatTheyNowReach) {
    ColliderId zone = world.createCollider(tw::kNoId, box({1, 1, 1}, {3, 0, 0}, true));
    ColliderId hull;
    BodyId ship = bodyWithBox(still(), {1, 1, 1}, &hull);
    EXPECT_TRUE(step().empty());
    world.setColliderBox(hull, {6, 1, 1}, {0, 0, 0});  // the body's only box, rebuilt in place
    EXPECT_EQ(step(), (std::vector<Ev>{{ContactKind::TriggerEnter, zone, hull}}));
    world.setColliderBox(hull, {1, 1, 1}, {-2, 0, 0});
    EXPECT_EQ(step(), (std::vector<Ev>{{ContactKind::TriggerExit, zone, hull}}));
    world.setColliderPose(zone, {-2, 0.5f, 0}, Quat{});  // a static box moved onto the ship
    EXPECT_EQ(step(), (std::vector<Ev>{{ContactKind::TriggerEnter, zone, hull}}));
    EXPECT_EQ(world.colliderCenter(hull), (Vec3{-2, 0, 0}));
    (void)ship;
}

TEST_F(PhysicsWorld, AStaticBoxMovedAfterATurnKeepsItsTurnAndItsOffCentreBox) {
    // A long static trigger off its object's origin is turned in place, then moved without
    // turning (a bobbing prop): it meets a small box only where the turned shape reaches.
    const Quat turns[] = {Quat::euler(0, 90, 0), Quat::euler(0, 0, 90), Quat::euler(0, 45, 0), Quat::euler(30, 60, 10)};
    for (const Quat& turn : turns) {
        SCOPED_TRACE(std::to_string(turn.x) + "," + std::to_string(turn.y) + "," + std::to_string(turn.z));
        tw::PhysicsWorld w;
        BoxDef long_ = box({6, 1, 1}, {0, -10, 0}, true);
        long_.center = {3, 0, 0};
        const ColliderId zone = w.createCollider(tw::kNoId, long_);
        const Vec3 farEnd = turn * Vec3{5, 0, 0};
        const ColliderId feeler = w.createCollider(w.createBody(still(farEnd)), box({0.2f, 0.2f, 0.2f}));
        auto stepped = [&] { return kinds(w.step()); };
        EXPECT_TRUE(stepped().empty());
        w.setColliderPose(zone, {0, -10, 0}, turn);
        EXPECT_TRUE(stepped().empty());
        w.setColliderPose(zone, {0, 0, 0}, turn);
        EXPECT_EQ(stepped(), (std::vector<Ev>{{ContactKind::TriggerEnter, zone, feeler}}));
        w.setColliderPose(zone, {0, -10, 0}, turn);
        EXPECT_EQ(stepped(), (std::vector<Ev>{{ContactKind::TriggerExit, zone, feeler}}));
        w.setColliderPose(zone, {0, 0, 0}, Quat{});  // back along x: the feeler is off its side
        EXPECT_TRUE(stepped().empty());
    }
}

// Ships built alike share their boxes' shapes inside the world: resizing or taking away one
// ship must leave the others' boxes as they were.
TEST_F(PhysicsWorld, AlikeBoxesStayTheirOwnWhenOneIsResizedOrGoes) {
    for (bool compound : {false, true}) {
        SCOPED_TRACE(compound ? "boxes off the centre of mass" : "centred boxes");
        tw::PhysicsWorld w;
        BodyDef d = still();
        if (compound) d.centerOfMass = {0, -0.5f, 0};
        std::vector<BodyId> ships;
        std::vector<ColliderId> hulls, zones;
        for (int i = 0; i < 3; ++i) {
            d.position = {0, 0, 10.0f * float(i)};
            ships.push_back(w.createBody(d));
            hulls.push_back(w.createCollider(ships.back(), box()));
            zones.push_back(w.createCollider(tw::kNoId, box({1, 1, 1}, {3, 0, 10.0f * float(i)}, true)));
        }
        auto step = [&] { return kinds(w.step()); };
        EXPECT_TRUE(step().empty());
        w.setColliderBox(hulls[0], {6, 1, 1}, {});
        std::vector<Ev> evs = step();
        EXPECT_EQ(evs, (std::vector<Ev>{{ContactKind::TriggerEnter, zones[0], hulls[0]}})) << show(evs);
        w.destroyBody(ships[1]);
        evs = step();
        EXPECT_EQ(evs, (std::vector<Ev>{{ContactKind::TriggerStay, zones[0], hulls[0]}})) << show(evs);
        w.setColliderBox(hulls[2], {6, 1, 1}, {});
        w.setColliderBox(hulls[0], {1, 1, 1}, {});
        evs = step();
        EXPECT_EQ(evs, (std::vector<Ev>{{ContactKind::TriggerExit, zones[0], hulls[0]},
                                        {ContactKind::TriggerEnter, zones[2], hulls[2]}}))
            << show(evs);
        EXPECT_EQ(w.colliderSize(hulls[0]), (Vec3{1, 1, 1}));
        EXPECT_EQ(w.colliderSize(hulls[2]), (Vec3{6, 1, 1}));
    }
}

TEST_F(PhysicsWorld, SwitchingKinematicOffLetsTheBodyFallAndHit) {
    // A parked plane held kinematic over a pier; released, it drops onto the pier.
    ColliderId pier = world.createCollider(tw::kNoId, box({4, 1, 4}, {0, -0.4f, 0}));
    BodyDef d;
    d.position = {0, 0.5f, 0};
    d.isKinematic = true;
    ColliderId hull;
    BodyId plane = bodyWithBox(d, {1, 1, 1}, &hull);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(step().empty()) << "kinematic on static: no collision";
    EXPECT_EQ(world.position(plane).y, 0.5f);
    world.setKinematic(plane, false);
    EXPECT_EQ(step(), (std::vector<Ev>{{ContactKind::CollisionEnter, pier, hull}}));
    world.setPose(plane, {10, 5, 0}, Quat{});  // away from the pier
    for (int i = 0; i < 10; ++i) step();
    EXPECT_LT(world.velocity(plane).y, -1);
}

// --- collisions ----------------------------------------------------------------------

TEST_F(PhysicsWorld, CollisionEnterComesOncePerTouchingPairWithItsPoints) {
    ColliderId floor = world.createCollider(tw::kNoId, box({20, 1, 20}, {0, -0.5f, 0}));  // top at y = 0
    ColliderId low, high;
    BodyDef a, b;
    a.position = {-2, 0.6f, 0};
    b.position = {2, 1.5f, 1};
    b.rotation = Quat::euler(0, 30, 0);
    BodyId lowBody = bodyWithBox(a, {1, 1, 1}, &low);
    BodyId highBody = bodyWithBox(b, {1, 1, 1}, &high);
    std::vector<ContactEvent> hits;
    for (int i = 0; i < 150; ++i)
        for (const ContactEvent& e : world.step())
            if (e.kind == ContactKind::CollisionEnter) hits.push_back(e);
    ASSERT_EQ(hits.size(), 2u) << "one per box, however long they rest";
    EXPECT_EQ(hits[0].a, floor);
    EXPECT_EQ(hits[0].b, low);  // lands first
    EXPECT_EQ(hits[1].a, floor);
    EXPECT_EQ(hits[1].b, high);
    const Vec3 centres[2] = {{-2, 0, 0}, {2, 0, 1}};
    for (int h = 0; h < 2; ++h) {
        ASSERT_FALSE(hits[h].points.empty());
        for (const tw::ContactPoint& p : hits[h].points) {
            // Midway between the surfaces: a fast box is caught up to one step's fall deep.
            EXPECT_NEAR(p.point.y, 0, -p.separation / 2 + 0.005f) << "separation " << p.separation;
            EXPECT_LT(tw::distance({p.point.x, 0, p.point.z}, centres[h]), 0.72f);  // within the box's footprint
            EXPECT_GT(tw::dot(p.normal, {0, -1, 0}), 0.99f) << "from the box (b) towards the floor (a)";
            EXPECT_LE(p.separation, 0.01f);
        }
    }
    EXPECT_NEAR(world.position(lowBody).y, 0.5f, 0.02f);
    EXPECT_NEAR(world.position(highBody).y, 0.5f, 0.02f);
    EXPECT_LT(world.velocity(highBody).length(), 0.05f);
}

TEST_F(PhysicsWorld, EventsOfOneStepComeExitsEntersStaysThenCollisions) {
    ColliderId floor = world.createCollider(tw::kNoId, box({20, 1, 20}, {0, -10.5f, 0}));
    ColliderId zone = world.createCollider(tw::kNoId, box({4, 4, 4}, {}, true));
    ColliderId leaving, staying, arriving, landing;
    BodyId leaver = bodyWithBox(still({0, 0, 0}), {1, 1, 1}, &leaving);
    bodyWithBox(still({1.3f, 0, 0}), {1, 1, 1}, &staying);
    BodyId arriver = bodyWithBox(still({30, 0, 0}), {1, 1, 1}, &arriving);
    BodyId lander = bodyWithBox(still({-30, 0, 0}), {1, 1, 1}, &landing);
    step();
    world.setColliderEnabled(leaving, false);
    world.setPose(arriver, {-1, 0, 0}, Quat{});
    world.setPose(lander, {5, -9.52f, 0}, Quat{});  // sunk 2 cm into the floor
    std::vector<Ev> evs = step();
    EXPECT_EQ(evs, (std::vector<Ev>{{ContactKind::TriggerExit, zone, leaving},
                                    {ContactKind::TriggerEnter, zone, arriving},
                                    {ContactKind::TriggerStay, zone, staying},
                                    {ContactKind::CollisionEnter, floor, landing}}))
        << show(evs);
    (void)leaver;
}

// --- determinism and handles ----------------------------------------------------------

uint64_t fnv(uint64_t h, const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

struct Trajectory {
    uint64_t hash = 1469598103934665603ull;
    int collisions = 0, triggerEvents = 0;
};

// A pile of boxes dropped on a floor through a zone, pushed about at points, one destroyed.
Trajectory simulate() {
    Trajectory run;
    tw::PhysicsWorld w;
    w.createCollider(tw::kNoId, box({30, 1, 30}, {0, -0.5f, 0}));
    w.createCollider(tw::kNoId, box({6, 2, 6}, {0, 1, 0}, true));
    std::vector<BodyId> bodies;
    for (int i = 0; i < 24; ++i) {
        BodyDef d;
        d.position = {float(i % 4) * 1.1f - 1.6f, 1 + float(i / 4) * 1.2f, float(i % 3) * 0.7f - 0.7f};
        d.rotation = Quat::euler(float(i * 13), float(i * 29), float(i * 7));
        d.mass = 1 + float(i % 5);
        d.drag = float(i % 3) * 0.5f;
        d.centerOfMass = {0, -0.2f * float(i % 2), 0};
        BodyId b = w.createBody(d);
        w.createCollider(b, box({1, 0.8f + 0.1f * float(i % 3), 1.2f}));
        bodies.push_back(b);
    }
    for (int s = 0; s < 300; ++s) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (!w.isBody(bodies[i])) continue;
            Vec3 p = w.position(bodies[i]);
            w.addForceAtPosition(bodies[i], {0.5f * float(i % 3), 2, -0.3f}, p + Vec3{0.4f, 0, 0.3f});
            w.addTorque(bodies[i], {0, 0.2f, 0}, ForceMode::Force, Space::Local);
        }
        if (s == 120) w.destroyBody(bodies[5]);
        for (const ContactEvent& e : w.step()) {
            run.hash = fnv(run.hash, &e.kind, sizeof e.kind);
            run.hash = fnv(run.hash, &e.a, sizeof e.a);
            run.hash = fnv(run.hash, &e.b, sizeof e.b);
            for (const tw::ContactPoint& p : e.points) run.hash = fnv(run.hash, &p, sizeof p);
            (e.kind == ContactKind::CollisionEnter ? run.collisions : run.triggerEvents)++;
        }
        for (BodyId b : bodies) {
            if (!w.isBody(b)) continue;
            Vec3 p = w.position(b), v = w.velocity(b), av = w.angularVelocity(b);
            Quat q = w.rotation(b);
            run.hash = fnv(run.hash, &p, sizeof p);
            run.hash = fnv(run.hash, &q, sizeof q);
            run.hash = fnv(run.hash, &v, sizeof v);
            run.hash = fnv(run.hash, &av, sizeof av);
        }
    }
    return run;
}

// Bodies taken out of the simulation from the front, the middle and the back of the world's
// list: exactly those stand still, every other keeps falling, and all move again once back.
TEST_F(PhysicsWorld, BodiesTakenOutAnywhereInTheListStopAndTheRestFallOn) {
    std::vector<BodyId> bodies;
    for (int i = 0; i < 7; ++i) {
        BodyDef d;
        d.position = {float(i) * 3, 10, 0};
        bodies.push_back(bodyWithBox(d));
    }
    const std::vector<size_t> out = {6, 0, 3, 5};  // last, first, middle, the new last
    for (size_t i : out) world.setBodyEnabled(bodies[i], false);
    for (int s = 0; s < 10; ++s) world.step();
    for (size_t i = 0; i < bodies.size(); ++i) {
        const bool isOut = std::find(out.begin(), out.end(), i) != out.end();
        const float y = world.position(bodies[i]).y;
        if (isOut) EXPECT_EQ(y, 10) << "body " << i;
        else EXPECT_LT(y, 9.9f) << "body " << i;
    }
    for (size_t i : out) world.setBodyEnabled(bodies[i], true);
    world.step();
    for (size_t i : out) EXPECT_LT(world.position(bodies[i]).y, 10) << "body " << i;
}

TEST_F(PhysicsWorld, TwoFreshWorldsFedTheSameCallsGiveBitIdenticalRuns) {
    Trajectory first = simulate(), second = simulate();
    EXPECT_GT(first.collisions, 24) << "the pile must actually collide";
    EXPECT_GT(first.triggerEvents, 24);
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.collisions, second.collisions);
    EXPECT_EQ(first.triggerEvents, second.triggerEvents);
}

TEST_F(PhysicsWorld, StaleHandlesDoNothingToTheObjectThatReusedTheSlot) {
    BodyId old = bodyWithBox(still({1, 2, 3}));
    world.destroyBody(old);
    BodyId fresh = bodyWithBox(still({7, 8, 9}));
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(world.isBody(old));
    world.setPosition(old, {0, 0, 0});
    world.addForce(old, {100, 0, 0});
    world.step();
    expectNear(world.position(fresh), {7, 8, 9}, 1e-6f, "untouched by the stale handle");
    EXPECT_EQ(world.position(old), Vec3{});
    EXPECT_EQ(world.createCollider(old, box()), tw::kNoId);
}

TEST_F(PhysicsWorld, ColliderMovedOntoANewBodyKeepsItsIdAndStartsMoving) {
    // A parked plane's static box gains a body and falls through a zone below it.
    ColliderId zone = world.createCollider(tw::kNoId, box({4, 1, 4}, {0, 0, 0}, true));
    ColliderId plane = world.createCollider(tw::kNoId, box({1, 1, 1}, {0, 3, 0}));
    EXPECT_TRUE(step().empty());
    BodyDef d;
    d.position = {0, 3, 0};
    BodyId body = world.createBody(d);
    world.setColliderBody(plane, body, {}, Quat{});
    EXPECT_EQ(world.colliderBody(plane), body);
    bool entered = false;
    for (int i = 0; i < 60 && !entered; ++i)
        for (const Ev& e : step()) entered |= e == Ev{ContactKind::TriggerEnter, zone, plane};
    EXPECT_TRUE(entered);
    EXPECT_LT(world.position(body).y, 2);
}

}  // namespace
