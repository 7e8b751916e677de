// One physics step with N floating, driven ships on a storm sea (wave scale 5), side by side
// with the same bodies stepped by bare Bullet with no buoyancy or driving: the floor.
//
//   Ships:              copies of the "Player1" template (rigid body, box, BoatController at
//                       full throttle and some helm, Buoyancy on its 2 × 2 grid), one frame of
//                       0.02 s per iteration: exactly one physics step plus the frame's input
//                       reading and every other per-frame pass of the loop.
//   ShipsHullsHidden:   the same with the hull renderers off, which leaves out the platform's
//                       visibility test (today it walks every object of the scene, per ship).
//   ShipBodiesOnly:     the same scene with BoatController and Buoyancy off: what the platform
//                       (loop, physics scene, transforms) costs around Bullet for these bodies.
//   BareBullet:         the same bodies (box off the lowered centre of mass, mass, inertia,
//                       and the kinematic feelers riding on each ship, moved with it), held up
//                       by one central spring force each (as bench_physics floats its boxes),
//                       one stepSimulation.
//   BareBulletUnderWay: the same, sailing at 10 m/s, so Bullet's broadphase follows motion as
//                       it does for the ships.
//
//   SpawnShips:         building N ships from the template into a scene that already holds N
//                       (a level adding traffic); counter "per_ship" must not grow with N.
//   TearDownShips:      destroying a scene of N ships (leaving a level); "per_ship" likewise.
//
// Goals: Ships/1000 at most 1.5× BareBulletUnderWay/1000, and Ships/5000 at most 5.5×
// Ships/1000 (growing no faster than the bare bodies do). Ships sail on a 150 m grid; they all
// make the same circle, so they never touch.
#include <benchmark/benchmark.h>

#include "BenchGrid.h"
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "platform/BoxCollider.h"
#include "platform/Ocean.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;
constexpr float kSpacing = 150;

// --- the game's ships ------------------------------------------------------------------

struct ShipScene {
    std::unique_ptr<tw::World> world;
    tw::Vec3 size, center, centerOfMass;
    float mass = 1;
    struct Rider {  // a kinematic body riding on the ship (its keel feelers): local place, box
        tw::Vec3 position, size;
    };
    std::vector<Rider> riders;

    /// hideHulls: the hull renderers are switched off, so each ship's visibility test returns
    /// at once; the physics work is the same (the templates do not save work out of view).
    explicit ShipScene(int n, bool hideHulls = false) {
        tw::WorldOptions o;
        o.memoryPrefs = true;
        o.echoLog = false;
        world = std::make_unique<tw::World>(o);
        registerGameTypes(world->types());
        world->ocean().setDefaultWaves(8);
        world->ocean().setWaveScale(5);
        world->input().setAxis("Vertical", 1);
        world->input().setAxis("Horizontal", 0.3f);
        spawnShips(0, n, n);
        if (hideHulls)
            for (auto& o : world->objects())
                if (o->name() == "Hull")
                    for (auto& c : o->components()) c->setEnabled(false);
        auto* first = world->findAny("Player1");
        size = first->getComponent<tw::BoxCollider>()->size();
        center = first->getComponent<tw::BoxCollider>()->center();
        centerOfMass = first->getComponent<tw::Rigidbody>()->centerOfMass();
        mass = first->getComponent<tw::Rigidbody>()->mass;
        for (tw::GameObject* c : first->children())
            if (auto* rb = c->getComponent<tw::Rigidbody>(); rb && rb->isKinematic)
                if (auto* box = c->getComponent<tw::BoxCollider>()) riders.push_back({c->transform().localPosition(), box->size()});
    }
    /// Ships first … first + count − 1 of a grid laid out for `gridOf`.
    void spawnShips(int first, int count, int gridOf) {
        for (int i = first; i < first + count; ++i) {
            float x, z;
            gridXZ(i, gridOf, kSpacing, x, z);
            std::string json = R"({"template":"Player1","name":"Player1","position":[)" + std::to_string(x) + ",0," +
                               std::to_string(z) + R"(],"overrides":[{"type":"BoatController","isPlayer":true}]})";
            world->spawn(tw::Value::parseJson(json));
        }
    }
    void step() { world->frame(kDt); }
};

// --- bare Bullet, the same bodies --------------------------------------------------------

struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btBoxShape> box;
    std::unique_ptr<btCompoundShape> shape;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    float mass;
    // The ships' kinematic riders, moved with their ship every step as the game moves them.
    std::vector<std::unique_ptr<btBoxShape>> riderShapes;
    std::vector<std::unique_ptr<btRigidBody>> riders;  // riderCount per ship, ship by ship
    std::vector<btVector3> riderOffsets;

    // The ship's body as the physics layer builds it: the box, off the centre of mass (which
    // the buoyancy lowers), in a one-child compound; box inertia about the centre of mass.
    BulletScene(int n, const ShipScene& ship) : mass(ship.mass) {
        world.setGravity(btVector3(0, -kG, 0));
        broadphase.setVelocityPrediction(0.5f);  // as PhysicsWorld runs its broadphase
        const tw::Vec3 h = ship.size * 0.5f;
        box = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
        box->setMargin(std::min(0.04f, std::min(h.x, std::min(h.y, h.z)) * 0.2f));
        shape = std::make_unique<btCompoundShape>(true, 1);
        const tw::Vec3 off = ship.center - ship.centerOfMass;
        btTransform child = btTransform::getIdentity();
        child.setOrigin(btVector3(off.x, off.y, off.z));
        shape->addChildShape(child, box.get());
        const float k = mass / 12;
        btVector3 inertia(k * (ship.size.y * ship.size.y + ship.size.z * ship.size.z),
                          k * (ship.size.x * ship.size.x + ship.size.z * ship.size.z),
                          k * (ship.size.x * ship.size.x + ship.size.y * ship.size.y));
        for (int i = 0; i < n; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
            float x, z;
            gridXZ(i, n, kSpacing, x, z);
            info.m_startWorldTransform.setOrigin(btVector3(x, ship.centerOfMass.y, z));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            // As the game's bodies: no gyroscopic term.
            bodies.back()->setFlags(0);
            bodies.back()->forceActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(bodies.back().get());
            for (size_t k = 0; k < ship.riders.size(); ++k) {
                if (i == 0) {
                    const tw::Vec3 rh = ship.riders[k].size * 0.5f;
                    riderShapes.push_back(std::make_unique<btBoxShape>(btVector3(rh.x, rh.y, rh.z)));
                    riderOffsets.emplace_back(ship.riders[k].position.x, ship.riders[k].position.y - ship.centerOfMass.y,
                                              ship.riders[k].position.z);
                }
                btRigidBody::btRigidBodyConstructionInfo ri(0, nullptr, riderShapes[k].get());
                riders.push_back(std::make_unique<btRigidBody>(ri));
                // Mass 0 marks a body static, which Bullet neither gives a velocity from its moves
                // nor lists among the moving bodies; a kinematic one (as the game's) must not be.
                riders.back()->setCollisionFlags((riders.back()->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                                 btCollisionObject::CF_KINEMATIC_OBJECT);
                riders.back()->forceActivationState(DISABLE_DEACTIVATION);
                world.addRigidBody(riders.back().get());
            }
        }
    }
    float rest = 0;
    /// Sets every body sailing at `speed` along its grid row, as the ships are under way.
    void sail(float speed) {
        for (auto& b : bodies) b->setLinearVelocity(btVector3(0, 0, speed));
    }
    ~BulletScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& r : riders) world.removeRigidBody(r.get());
    }
    void step() {
        const size_t per = riderOffsets.size();
        for (size_t i = 0; per > 0 && i < bodies.size(); ++i) {
            const btTransform& t = bodies[i]->getWorldTransform();
            for (size_t k = 0; k < per; ++k)
                riders[i * per + k]->setWorldTransform(btTransform(t.getRotation(), t * riderOffsets[k]));
        }
        for (auto& b : bodies) {
            float y = b->getWorldTransform().getOrigin().y() - rest, vy = b->getLinearVelocity().y();
            b->applyCentralForce(btVector3(0, mass * (kG - 8 * y - 2 * vy), 0));
        }
        benchmark::DoNotOptimize(world.stepSimulation(kDt, 0, kDt));
    }
};

void perShip(benchmark::State& state, int n) {
    state.counters["ships"] = n;
    state.counters["per_ship"] = benchmark::Counter(static_cast<double>(n),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void Ships(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    ShipScene scene(n);
    for (int i = 0; i < 100; ++i) scene.step();  // under way, settled on the waves
    for (auto _ : state) scene.step();
    perShip(state, n);
}

void ShipsHullsHidden(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    ShipScene scene(n, true);
    for (int i = 0; i < 100; ++i) scene.step();
    for (auto _ : state) scene.step();
    perShip(state, n);
}

void ShipBodiesOnly(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    ShipScene scene(n, true);
    for (auto& o : scene.world->objects())
        for (auto& c : o->components())
            if (c->typeName() == "Buoyancy" || c->typeName() == "BoatController") c->setEnabled(false);
    for (int i = 0; i < 100; ++i) scene.step();
    for (auto _ : state) scene.step();
    perShip(state, n);
}

void BareBullet(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    ShipScene probe(1);  // the template's box, mass and centre of mass
    BulletScene scene(n, probe);
    scene.rest = probe.centerOfMass.y;
    for (int i = 0; i < 100; ++i) scene.step();
    for (auto _ : state) scene.step();
    perShip(state, n);
}

// The same, under way: the broadphase has the ships' motion to follow, with no driving force
// (no drag either, so they keep their speed).
void BareBulletUnderWay(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    ShipScene probe(1);
    BulletScene scene(n, probe);
    scene.rest = probe.centerOfMass.y;
    scene.sail(10);
    for (int i = 0; i < 100; ++i) scene.step();
    for (auto _ : state) scene.step();
    perShip(state, n);
}

void SpawnShips(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<ShipScene>(n);
        scene->step();
        state.ResumeTiming();
        scene->spawnShips(n, n, 2 * n);
        scene->step();  // their first moments
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    perShip(state, n);
}
BENCHMARK(SpawnShips)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3);

void TearDownShips(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<ShipScene>(n);
        scene->step();
        state.ResumeTiming();
        scene.reset();
    }
    perShip(state, n);
}
BENCHMARK(TearDownShips)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3);

#define TW_BENCH(fn) BENCHMARK(fn)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond)
TW_BENCH(Ships);
TW_BENCH(ShipsHullsHidden);
TW_BENCH(ShipBodiesOnly);
TW_BENCH(BareBullet);
TW_BENCH(BareBulletUnderWay);

}  // namespace

BENCHMARK_MAIN();
