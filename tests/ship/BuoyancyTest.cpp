// Buoyancy on a real ocean and a real physics body. Forces are read back as the velocity a
// step gives a body without gravity or drag: Δv = F / m × 0.02 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "platform/Ocean.h"
#include "platform/Rigidbody.h"
#include "ship/Boyant.h"
#include "ship/Buoyancy.h"
#include "support/TestWorld.h"

namespace {

constexpr float kStep = 0.02f;

class BuoyancyTest : public ::testing::Test {
protected:
    // A flat, still sea at height 0 unless a test changes it.
    void SetUp() override {
        w->ocean().setWaveScale(0);
        w->ocean().setChoppinessScale(0);
    }
    /// A 4 × 2 × 10 box updated once per physics step; `fields` are more Buoyancy fields.
    Buoyancy* spawnFloat(const std::string& fields, float y = 0, const std::string& body = R"("useGravity":false)") {
        obj = w.spawn(R"({"name":"Float","position":[0,)" + std::to_string(y) + R"(,0],"components":[
            {"type":"Rigidbody","mass":1,"drag":0,"angularDrag":0,)" + body + R"(},
            {"type":"BoxCollider","size":[4,2,10]},
            {"type":"Buoyancy","useFixedUpdate":true)" + (fields.empty() ? "" : "," + fields) + "}]}");
        rb = obj->getComponent<tw::Rigidbody>();
        return obj->getComponent<Buoyancy>();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) w.stepFrame(kStep);
    }
    /// A body no camera can miss (none to check with) is put on the water at its first
    /// update; after that it can be placed at will.
    void settleAndPlace(float y) {
        steps(1);
        place(y);
    }
    void place(float y) {
        obj->transform().setPosition({0, y, 0});
        rb->setVelocity({0, 0, 0});
    }
    /// The vertical force of the next step, from the velocity it adds.
    float nextLift() {
        float before = rb->velocity().y;
        steps(1);
        return (rb->velocity().y - before) / kStep * rb->mass;
    }
    twtest::TestWorld w;
    tw::GameObject* obj = nullptr;
    tw::Rigidbody* rb = nullptr;
};

TEST_F(BuoyancyTest, GridSpansTheBoxFootprintAtYposInGridOrder) {
    struct Case {
        int sx, sz;
        const char* box;  // extra BoxCollider fields
        std::vector<tw::Vec3> points;
    };
    const Case cases[] = {
        // slices  box  points (x outer, z inner)
        {2, 2, "", {{-2, 0.5f, -5}, {-2, 0.5f, 5}, {2, 0.5f, -5}, {2, 0.5f, 5}}},  // the defaults: four corners
        {3, 2, "", {{-2, 0.5f, -5}, {-2, 0.5f, 5}, {0, 0.5f, -5}, {0, 0.5f, 5}, {2, 0.5f, -5}, {2, 0.5f, 5}}},
        {1, 0, "", {{-2, 0.5f, -5}, {-2, 0.5f, 5}, {2, 0.5f, -5}, {2, 0.5f, 5}}},  // raised to 2 × 2
        {2, 2, R"(,"center":[1,1,3])", {{-2, 0.5f, -5}, {-2, 0.5f, 5}, {2, 0.5f, -5}, {2, 0.5f, 5}}},  // centre ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << " x " << c.sz << c.box);
        twtest::TestWorld fresh;
        auto* g = fresh.spawn(R"({"name":"F","components":[{"type":"Rigidbody","useGravity":false},
            {"type":"BoxCollider","size":[4,2,10])" + std::string(c.box) + R"(},
            {"type":"Buoyancy","useFixedUpdate":true,"ypos":0.5,"SlicesX":)" + std::to_string(c.sx) + R"(,"SlicesZ":)" + std::to_string(c.sz) + "}]}");
        fresh.stepFrame(0);
        auto* b = g->getComponent<Buoyancy>();
        ASSERT_EQ(b->blobs.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) EXPECT_EQ(b->blobs[i], c.points[i]) << i;
        EXPECT_GE(b->SlicesX, 2);
        EXPECT_GE(b->SlicesZ, 2);
        EXPECT_EQ(b->prevBoya.size(), c.points.size() * 3);  // averaging over 3 by default, zeroed
        EXPECT_TRUE(std::all_of(b->prevBoya.begin(), b->prevBoya.end(), [](float v) { return v == 0; }));
        EXPECT_EQ(g->getComponent<tw::Rigidbody>()->centerOfMass(), tw::Vec3(0, -1, 0));
    }
}

TEST_F(BuoyancyTest, SinkSharesAddUpToSinkForceAndRepeatWithTheSeed) {
    auto shares = [](uint32_t seed) {
        twtest::TestWorld fresh(twtest::testOptions(seed));
        auto* g = fresh.spawn(R"({"name":"F","components":[{"type":"Rigidbody","useGravity":false},
            {"type":"BoxCollider","size":[4,2,10]},{"type":"Buoyancy","SlicesX":3,"SlicesZ":4,"sinkForce":7}]})");
        fresh.stepFrame(0);
        return g->getComponent<Buoyancy>()->sinkForces;
    };
    std::vector<float> a = shares(7), b = shares(7), c = shares(8);
    ASSERT_EQ(a.size(), 12u);
    EXPECT_NEAR(std::accumulate(a.begin(), a.end(), 0.0f), 7.0f, 1e-5f);
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](float s) { return s >= 0; }));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(*std::min_element(a.begin(), a.end()), *std::max_element(a.begin(), a.end()));  // not an even split
}

TEST_F(BuoyancyTest, PushPointIsNeverTheLastPointAndTheJitterStaysInRange) {
    auto* b = spawnFloat(R"("ChoppynessAffectsPosition":true,"interpolation":0)", 0,
                         R"("useGravity":false,"isKinematic":true)");
    std::set<int> chosen;
    std::set<int> tacks;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        for (int k = 0; k < static_cast<int>(b->blobs.size()); ++k)
            if (tw::distance(obj->transform().transformPoint(b->blobs[static_cast<size_t>(k)]), b->cpos) < 1e-4f)
                chosen.insert(k);
        tacks.insert(b->tack);
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1, 2}));  // 0 … N − 2
    EXPECT_GE(*tacks.begin(), 0);
    EXPECT_LE(*tacks.rbegin(), 9);
    EXPECT_TRUE(tacks.count(0));
}

TEST_F(BuoyancyTest, PointsBelowTheSurfacePushUpAndVerticalMotionIsDamped) {
    spawnFloat(R"("magnitude":3,"moreAccurate":true,"interpolation":0,"dampCoeff":-0.5)");
    settleAndPlace(-1);
    EXPECT_NEAR(nextLift(), 4 * 3 * 1.0f, 1e-3f);  // four points 1 m deep
    auto* b = obj->getComponent<Buoyancy>();
    EXPECT_EQ(b->dampCoeff, 0.5f);  // the sign is dropped
    place(0);  // at the surface: only the damper acts
    rb->setVelocity({0, 2, 0});
    EXPECT_NEAR(nextLift(), -4 * 0.5f * 2, 0.05f);
}

TEST_F(BuoyancyTest, StandardQueriesCarryTheSmoothingFromPointToPoint) {
    spawnFloat(R"("magnitude":1,"interpolation":0,"dampCoeff":0)");
    settleAndPlace(-1);
    // Each point moves halfway from the last value to its own −1: −0.5, −0.75, −0.875, −0.9375.
    EXPECT_NEAR(nextLift(), 0.5f + 0.75f + 0.875f + 0.9375f, 1e-4f);
    EXPECT_NEAR(obj->getComponent<Buoyancy>()->prevBuoyancy, -0.9375f, 1e-4f);
}

TEST_F(BuoyancyTest, AveragingBuildsUpOverInterpolationUpdatesAndZeroSwitchesItOff) {
    struct Case {
        int interpolation;
        std::vector<float> lifts;  // per step, four points 1 m deep, magnitude 1
    };
    const Case cases[] = {
        // interpolation  lift per step
        {3, {4.0f / 3, 8.0f / 3, 4, 4}},  // the arrays start at zero (the first update, at the surface, adds 0)
        {2, {2, 4, 4}},
        {0, {4, 4}},                       // off: the full force at once
        {-2, {4, 4}},                      // below 0 is off too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interpolation);
        twtest::TestWorld fresh;
        fresh->ocean().setWaveScale(0);
        fresh->ocean().setChoppinessScale(0);
        auto* g = fresh.spawn(R"({"name":"F","components":[
            {"type":"Rigidbody","mass":10000,"drag":0,"angularDrag":0,"useGravity":false},
            {"type":"BoxCollider","size":[4,2,10]},
            {"type":"Buoyancy","useFixedUpdate":true,"magnitude":1,"moreAccurate":true,"dampCoeff":0,"interpolation":)" +
                              std::to_string(c.interpolation) + "}]}");
        auto* body = g->getComponent<tw::Rigidbody>();
        fresh.stepFrame(kStep);  // put on the water
        g->transform().setPosition({0, -1, 0});
        for (float expected : c.lifts) {
            float before = body->velocity().y;
            fresh.stepFrame(kStep);
            EXPECT_NEAR((body->velocity().y - before) / kStep * body->mass, expected, 2e-3f);
        }
        auto* b = g->getComponent<Buoyancy>();
        EXPECT_EQ(b->interpolate, c.interpolation > 0);
        if (c.interpolation <= 0) {
            EXPECT_EQ(b->tick, 0);
        }
    }
}

TEST_F(BuoyancyTest, SinkingPointIsHeldUpByAtMostThreeAndPushedDownByItsShare) {
    spawnFloat(R"("magnitude":10,"moreAccurate":true,"interpolation":0,"sink":true,"sinkForce":3)");
    settleAndPlace(-50);
    // 10 × 50 m of depth would lift 500 per point; sinking caps it at 3, minus the shares.
    EXPECT_NEAR(nextLift(), 4 * 3 - 3, 1e-3f);
    obj->getComponent<Buoyancy>()->Sink(false);
    EXPECT_GT(nextLift(), 1000);
    obj->sendMessage("Sink", tw::Arg{true});
    EXPECT_TRUE(obj->getComponent<Buoyancy>()->sink);
}

TEST_F(BuoyancyTest, ForbiddenQueriesReuseTheLastPointForceAndADisabledOceanIsFlatAtZero) {
    spawnFloat(R"("magnitude":2,"moreAccurate":true,"interpolation":0,"dampCoeff":0)");
    settleAndPlace(-1);
    EXPECT_NEAR(nextLift(), 8, 1e-3f);
    w->ocean().setQueryPermission(false);
    place(-3);
    EXPECT_NEAR(nextLift(), 8, 1e-3f);  // still the −2 of the last point before
    w->ocean().setQueryPermission(true);
    place(-3);
    EXPECT_NEAR(nextLift(), 24, 1e-3f);

    w->ocean().setEnabled(false);
    w->ocean().setSeaLevel(5);  // ignored: the buoyancy takes the water at 0
    place(-1);
    EXPECT_NEAR(nextLift(), 8, 1e-3f);
}

TEST_F(BuoyancyTest, WindAndChoppinessPushesFadeWithSpeedAndStopAt50) {
    struct Case {
        float speed, windForce;  // push along x from a 10 m/s wind, WindFactor 0.1
    };
    const Case cases[] = {
        // speed  force
        {0, 1},       // at rest: full push
        {25, 0.5f},   // fades linearly with 0.02 × speed
        {49, 0.02f},  // nearly gone
        {50, 0},      // none from 50 …
        {80, 0},      // … upwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        twtest::TestWorld fresh;
        fresh->ocean().setEnabled(false);
        fresh->ocean().setWind({1, 0}, 10);
        auto* g = fresh.spawn(R"({"name":"F","components":[
            {"type":"Rigidbody","mass":1,"drag":0,"angularDrag":0,"useGravity":false},{"type":"BoxCollider","size":[4,2,10]},
            {"type":"Buoyancy","useFixedUpdate":true,"magnitude":0,"dampCoeff":0,"WindAffectsPosition":true,"WindFactor":0.1}]})");
        auto* body = g->getComponent<tw::Rigidbody>();
        fresh.stepFrame(0);
        body->setVelocity({0, 0, c.speed});
        fresh.stepFrame(kStep);
        EXPECT_NEAR(body->velocity().x / kStep, c.windForce, 1e-4f);
    }

    // The choppiness push: something at rest, nothing at 50.
    for (float speed : {0.0f, 50.0f}) {
        twtest::TestWorld fresh;
        fresh->ocean().setWaveScale(0);
        auto* g = fresh.spawn(R"({"name":"F","position":[3,0,0],"components":[
            {"type":"Rigidbody","mass":1,"drag":0,"angularDrag":0,"useGravity":false},{"type":"BoxCollider","size":[4,2,10]},
            {"type":"Buoyancy","useFixedUpdate":true,"magnitude":0,"dampCoeff":0,"ChoppynessAffectsPosition":true,"ChoppynessFactor":5}]})");
        auto* body = g->getComponent<tw::Rigidbody>();
        fresh.stepFrame(0);
        body->setVelocity({0, 0, speed});
        fresh.stepFrame(kStep);
        if (speed < 50)
            EXPECT_GT(std::fabs(body->velocity().x), 1e-4f);
        else
            EXPECT_EQ(body->velocity().x, 0.0f);
    }
}

TEST_F(BuoyancyTest, SlidingHasDeadZonesAroundLevelAndPastUpright) {
    struct Case {
        float pitch, accel;  // local pitch (degrees, 0 … 360) and the sliding push after one update
    };
    const Case cases[] = {
        // pitch  accel
        {3, 0},         // within 5° of level, bow down
        {357, 0},       // within 5° of level, bow up
        {10, 0.05f},    // bow down: + 10 × 0.1 × 0.1, then 0.05 of decay
        {60, 0.55f},    // steeper, more
        {300, -0.55f},  // bow up: − 60 × 0.1 × 0.1, then the decay
        {350, -0.05f},  // just outside the dead zone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        twtest::TestWorld fresh;
        fresh->ocean().setWaveScale(0);
        auto* g = fresh.spawn(R"({"name":"F","rotation":[)" + std::to_string(c.pitch) + R"(,0,0],"components":[
            {"type":"Rigidbody","isKinematic":true},{"type":"BoxCollider","size":[4,2,10]},
            {"type":"Buoyancy","useFixedUpdate":true,"xAngleAddsSliding":true,"slideFactor":0.1}]})");
        fresh.stepFrame(kStep);
        auto* b = g->getComponent<Buoyancy>();
        EXPECT_NEAR(b->accel, c.accel, 1e-5f);
        // The same whole degree again adds nothing; what there is still decays.
        fresh.stepFrame(kStep);
        EXPECT_NEAR(b->accel, c.accel > 0 ? std::max(c.accel - 0.05f, 0.0f) : std::min(c.accel + 0.05f, 0.0f), 1e-5f);
    }
}

TEST_F(BuoyancyTest, SlidingPushesAlongTheBowOnceItReachesAWholeUnit) {
    auto* b = spawnFloat(R"("magnitude":0,"dampCoeff":0,"xAngleAddsSliding":true,"slideFactor":1)", 0,
                         R"("useGravity":false,"freezeRotation":[true,true,true])");
    obj->transform().setLocalEulerAngles({6, 0, 0});  // bow down 6°: + 0.6 per new degree
    steps(1);
    EXPECT_NEAR(b->accel, 0.55f, 1e-5f);
    EXPECT_EQ(rb->velocity().z, 0.0f);  // 0.6 is not a whole unit yet
    obj->transform().setLocalEulerAngles({7, 0, 0});
    steps(1);  // 0.55 + 0.7: a whole unit, so 1.25 m/s² along the bow for this step; then the decay
    EXPECT_NEAR(b->accel, 1.2f, 1e-5f);
    EXPECT_NEAR(rb->velocity().z, 1.25f * kStep, 2e-4f);
    EXPECT_LT(rb->velocity().y, 0);  // bow down: the push runs a little downhill
}

TEST_F(BuoyancyTest, WithoutARendererTheVisibilityOptionsAreClearedWithAMessageEach) {
    auto* b = spawnFloat(R"("cvisible":true,"svisible":true)");
    steps(1);
    EXPECT_FALSE(b->cvisible);
    EXPECT_FALSE(b->svisible);
    EXPECT_FALSE(b->wvisible);
    int n = 0;
    for (const auto& e : w->log().entries()) n += e.text == "Renderer to check visibility not assigned.";
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(b->visible);  // such a body counts as seen
}

TEST_F(BuoyancyTest, BodyOutOfViewFloatsNotButIsPutBackOnTheWaterWhenSeen) {
    w->ocean().setWaveScale(2);
    w->ocean().setChoppinessScale(1);
    obj = w.spawn(R"({"name":"Float","position":[0,-4,0],"components":[
        {"type":"Rigidbody","mass":1,"drag":0,"angularDrag":0},{"type":"BoxCollider","size":[4,2,10]},
        {"type":"Buoyancy","useFixedUpdate":true,"cvisible":true,"wvisible":true,"svisible":true,"magnitude":50}],
        "children":[{"name":"Hull","components":[{"type":"Renderer","size":[4,2,10]}]}]})");
    rb = obj->getComponent<tw::Rigidbody>();
    auto* b = obj->getComponent<Buoyancy>();
    steps(20);
    EXPECT_EQ(b->_renderer, obj->findChild("Hull")->getComponent<tw::Renderer>());  // the first among the children
    EXPECT_FALSE(b->visible);
    EXPECT_FALSE(rb->useGravity);  // switched off while out of view
    EXPECT_NEAR(rb->velocity().y, 0, 1e-5f);  // and no spring either

    auto* cam = w.spawn(R"({"name":"Cam","position":[0,5,-40],"components":[{"type":"Camera"}]})");
    ASSERT_NE(cam, nullptr);
    w.stepFrame(0);  // start the camera
    steps(1);
    EXPECT_TRUE(b->visible);
    EXPECT_TRUE(rb->useGravity);
    tw::Vec3 p = obj->transform().position();
    float ch = w->ocean().choppiness(p.x, p.z);
    EXPECT_NEAR(p.y, w->ocean().accurateWaterHeight(p.x - ch, p.z), 0.3f);  // snapped up from −4
    EXPECT_EQ(b->lastFrame, w->time().frameCount);
}

class BoyantTest : public ::testing::Test {
protected:
    twtest::TestWorld w;
};

TEST_F(BoyantTest, RidesTheSurfaceAndStaysExactlyPutWhileQueriesAreForbidden) {
    w->ocean().setWaveScale(3);
    auto* prop = w.spawn(R"({"name":"Crate","position":[12,0,-7],"components":[{"type":"Boyant","buoyancy":0.4}]})");
    w.simulate(1.0);
    tw::Vec3 p = prop->transform().position();
    const tw::Ocean& o = w->ocean();
    EXPECT_NEAR(p.y, o.accurateWaterHeight(p.x - o.accurateChoppiness(p.x, p.z), p.z) + 0.4f, 0.05f);
    EXPECT_EQ(p.x, 12.0f);
    EXPECT_EQ(p.z, -7.0f);

    w->ocean().setQueryPermission(false);
    w.stepFrame();
    tw::Vec3 held = prop->transform().position();
    prop->transform().setPosition({0, 9, 0});  // nudged by someone: put back
    w.simulate(2.0);
    EXPECT_EQ(prop->transform().position(), held);
}

}  // namespace

namespace {

// A hostile or mistyped scene once sized the grid at 2,000,000 points or more: play crawled
// or died on bad_alloc. The reader clamps the counts and says so.
TEST_F(BuoyancyTest, OversizedGridAndSmoothingAreClampedWithAWarning) {
    struct Case {
        const char* fields;
        size_t points;
        size_t smoothing;  // prevBoya slots
    };
    const Case cases[] = {
        // fields                                              points   slots
        {R"("SlicesX":2000000,"SlicesZ":2,"interpolation":0)", 64 * 2, 0},       // one huge side
        {R"("SlicesX":100000,"SlicesZ":100000,"interpolation":0)", 64 * 64, 0},  // bad_alloc before
        {R"("SlicesX":-5,"SlicesZ":1e300,"interpolation":0)", 2 * 64, 0},        // below and far above
        {R"("SlicesX":3,"SlicesZ":3,"interpolation":1e9)", 9, 9 * 600},          // smoothing window
    };
    for (const auto& c : cases) {
        w->log().clear();
        Buoyancy* b = spawnFloat(c.fields);
        steps(1);
        EXPECT_EQ(b->blobs.size(), c.points) << c.fields;
        EXPECT_EQ(b->prevBoya.size(), c.smoothing) << c.fields;
        EXPECT_TRUE(w->log().contains("outside its range")) << c.fields;
        w->destroy(obj);
    }
}

}  // namespace
