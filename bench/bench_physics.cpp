// One physics step with N dynamic boxes, through PhysicsWorld and through bare Bullet for the
// same bodies, side by side. Budget: 1,000 floating bodies well under 3 ms per step.
//
//   Floating: boxes on a grid, held at the surface by a per-step upward spring force (what
//             buoyancy does), no contacts.
//   Resting:  boxes standing on one static floor box, a contact per box every step.
#include <benchmark/benchmark.h>

#include "BenchGrid.h"
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/PhysicsWorld.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;
constexpr float kSpacing = 3;

// Upward force per unit mass that floats a box at y = 0: gravity, a spring and a damper.
float lift(float y, float vy) { return kG - 8 * y - 2 * vy; }

// --- through PhysicsWorld ------------------------------------------------------------

struct WorldScene {
    tw::PhysicsWorld world;
    std::vector<tw::BodyId> bodies;

    WorldScene(int n, bool resting) {
        if (resting) world.createCollider(tw::kNoId, {{400, 1, 400}, {}, {0, -0.5f, 0}});
        for (int i = 0; i < n; ++i) {
            tw::BodyDef d;
            gridXZ(i, n, kSpacing, d.position.x, d.position.z);
            d.position.y = resting ? 0.5f : 0.2f;
            tw::BodyId b = world.createBody(d);
            world.createCollider(b, tw::BoxDef{});
            bodies.push_back(b);
        }
    }
    void step(bool floating) {
        if (floating)
            for (tw::BodyId b : bodies)
                world.addForce(b, {0, lift(world.position(b).y, world.velocity(b).y), 0}, tw::ForceMode::Acceleration);
        benchmark::DoNotOptimize(world.step().size());
    }
};

// --- bare Bullet ---------------------------------------------------------------------

struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btRigidBody> floor;

    BulletScene(int n, bool resting) {
        world.setGravity(btVector3(0, -kG, 0));
        broadphase.setVelocityPrediction(0.5f);  // as PhysicsWorld runs its broadphase
        if (resting) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200)));
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
            info.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
            floor = std::make_unique<btRigidBody>(info);
            world.addRigidBody(floor.get());
        }
        for (int i = 0; i < n; ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
            float x, z;
            gridXZ(i, n, kSpacing, x, z);
            info.m_startWorldTransform.setOrigin(btVector3(x, resting ? 0.5f : 0.2f, z));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->forceActivationState(DISABLE_DEACTIVATION);  // as PhysicsWorld keeps them
            world.addRigidBody(bodies.back().get());
        }
    }
    ~BulletScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        if (floor) world.removeRigidBody(floor.get());
    }
    void step(bool floating) {
        if (floating)
            for (auto& b : bodies)
                b->applyCentralForce(btVector3(0, lift(b->getWorldTransform().getOrigin().y(), b->getLinearVelocity().y()), 0));
        benchmark::DoNotOptimize(world.stepSimulation(kDt, 0, kDt));
    }
};

template <class Scene>
void run(benchmark::State& state, bool floating) {
    int n = static_cast<int>(state.range(0));
    Scene scene(n, !floating);
    for (int i = 0; i < 50; ++i) scene.step(floating);  // settle: float level, contacts made
    for (auto _ : state) scene.step(floating);
    state.counters["bodies"] = n;
    state.counters["us_per_body"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert) ;
}

void FloatingPhysicsWorld(benchmark::State& s) { run<WorldScene>(s, true); }
void FloatingBareBullet(benchmark::State& s) { run<BulletScene>(s, true); }
void RestingPhysicsWorld(benchmark::State& s) { run<WorldScene>(s, false); }
void RestingBareBullet(benchmark::State& s) { run<BulletScene>(s, false); }

#define TW_BENCH(fn) BENCHMARK(fn)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)
TW_BENCH(FloatingPhysicsWorld);
TW_BENCH(FloatingBareBullet);
TW_BENCH(RestingPhysicsWorld);
TW_BENCH(RestingBareBullet);

}  // namespace

BENCHMARK_MAIN();
