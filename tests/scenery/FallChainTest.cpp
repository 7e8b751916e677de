// The fall chain: the front wheel hits a trip that tips "Fallobj" and turns a gear; the
// tipped object hits a held bridge piece, which lets go of it and of a second piece.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Rigidbody.h"
#include "platform/World.h"
#include "scenery/Falloncollision.h"
#include "support/TestWorld.h"

namespace {

constexpr float kDt = 0.02f;

float angleBetween(tw::Quat a, tw::Quat b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2 * std::acos(std::min(1.0f, d)) * tw::kRad2Deg;
}

// The trip at z = 20, out of the way; Fallobj is a 6-unit post standing at the origin, which
// lying down along x reaches the bridge piece at x = 2.5.
const char* kChain = R"([
    {"name":"Trip","position":[0,0.5,20],"components":[{"type":"BoxCollider","size":[2,2,2]},
        {"type":"Falloncollision","Fallobj":"@Fallobj","Gear":"@Gear","Axis":"z","Value":-90,"timetofinish":2}]},
    {"name":"Gear","position":[0,0,40]},
    {"name":"Fallobj","position":[0,3,0],"components":[{"type":"Rigidbody","isKinematic":true},{"type":"BoxCollider","size":[0.5,6,0.5]}]},
    {"name":"Bridge","position":[2.5,3,0],"components":[
        {"type":"Rigidbody","freezePosition":[true,true,true],"freezeRotation":[true,true,true]},
        {"type":"BoxCollider","size":[1,1,1]},{"type":"Fallbridge","Fallingobject":"@Deck"}]},
    {"name":"Deck","position":[10,3,0],"components":[
        {"type":"Rigidbody","freezePosition":[true,true,true],"freezeRotation":[true,true,true]},{"type":"BoxCollider","size":[4,0.5,2]}]},
    {"name":"front wheel","position":[-4,0.5,20],"components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider","size":[0.5,0.5,0.5]}]}])";

TEST(FallChain, TheWheelTipsFallobjWhichReleasesBothBridgePieces) {
    twtest::TestWorld w;
    w.spawn(kChain);
    auto* fallobj = w->findAny("Fallobj");
    auto* bridge = w->findAny("Bridge");
    auto* deck = w->findAny("Deck");
    w.simulate(1.0, kDt);
    EXPECT_NEAR(bridge->transform().position().y, 3, 1e-4f);  // held while nothing hits it
    EXPECT_NEAR(deck->transform().position().y, 3, 1e-4f);

    w->findAny("front wheel")->getComponent<tw::Rigidbody>()->setVelocity({10, 0, 0});
    w.simulate(0.5, kDt);  // the hit
    w.simulate(2.5, kDt);  // both tweens over
    EXPECT_LT(angleBetween(fallobj->transform().rotation(), tw::Quat::euler(0, 0, -90)), 0.5f);
    EXPECT_LT(angleBetween(w->findAny("Gear")->transform().rotation(), tw::Quat::euler(0, -90, 0)), 0.5f);

    // Fallobj swept into the bridge piece on its way down: both pieces are free and falling.
    EXPECT_EQ(bridge->getComponent<tw::Rigidbody>()->constraints(), tw::Constraints{});
    EXPECT_EQ(deck->getComponent<tw::Rigidbody>()->constraints(), tw::Constraints{});
    EXPECT_LT(deck->transform().position().y, 2);
    EXPECT_LT(bridge->transform().position().y, 2.5f);
}

TEST(Falloncollision, EveryHitByTheFrontWheelStartsBothTurnsAgainAndOthersDoNothing) {
    twtest::TestWorld w;
    w.spawn(R"([{"name":"Trip","components":[{"type":"Falloncollision","Fallobj":"@Post","Gear":"@Gear","Axis":"x","Value":60}]},
                {"name":"Post"},{"name":"Gear"},{"name":"front wheel"},{"name":"rear wheel"}])");
    auto* trip = w->findAny("Trip")->getComponent<Falloncollision>();
    auto* post = w->findAny("Post");
    auto hit = [&](const char* who) {
        tw::Collision c;
        c.gameObject = w->findAny(who);
        trip->onCollisionEnter(c);
    };
    hit("rear wheel");
    w.simulate(3.0, kDt);
    EXPECT_LT(angleBetween(post->transform().rotation(), tw::Quat{}), 1e-3f);

    hit("front wheel");
    w.simulate(1.0, kDt);  // half of the default 2 s: a bounce curve is well on its way
    EXPECT_GT(post->transform().eulerAngles().x, 30.0f);
    w.simulate(1.1, kDt);
    EXPECT_NEAR(post->transform().eulerAngles().x, 60, 1e-2f);

    post->transform().setEulerAngles({0, 0, 0});  // knocked back up by hand
    hit("front wheel");
    w.simulate(2.1, kDt);
    EXPECT_NEAR(post->transform().eulerAngles().x, 60, 1e-2f);
    EXPECT_LT(angleBetween(w->findAny("Gear")->transform().rotation(), tw::Quat::euler(0, -90, 0)), 1e-2f);
}

}  // namespace
