// The physics test scene: the player's ship can be driven before any level exists, passes
// the wake-up gate and starts the parked AI ship; the buoys ride the waves.
#include <gtest/gtest.h>

#include "platform/Rigidbody.h"
#include "ship/BoatController.h"
#include "ship/Buoyancy.h"
#include "support/TestWorld.h"

namespace {

TEST(PhysicsTestScene, PlayersShipDrivesThroughTheGateAndWakesTheAIShip) {
    twtest::TestWorld w;
    ASSERT_TRUE(w->loadSceneNow("PhysicsTest"));
    tw::GameObject* ship = w->findWithTag("Player");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->name(), "Player1");
    auto* bc = ship->getComponent<BoatController>();
    ASSERT_NE(bc, nullptr);
    EXPECT_TRUE(bc->isPlayer);
    EXPECT_TRUE(bc->enabled());
    EXPECT_TRUE(ship->getComponent<Buoyancy>()->enabled());
    EXPECT_NE(ship->findChild("CamPos"), nullptr);
    EXPECT_NE(ship->findChild("SidePos"), nullptr);
    EXPECT_NE(ship->findChild("CabinCam"), nullptr);
    ASSERT_NE(bc->blastEffect, nullptr);
    EXPECT_FALSE(bc->blastEffect->activeSelf());

    auto* ai = w->findAny("AIShip")->getComponent<BoatController>();
    ASSERT_NE(ai, nullptr);
    EXPECT_FALSE(ai->enabled());
    tw::Vec3 aiStart = w->findAny("AIShip")->transform().position();
    tw::GameObject* buoy = w->find("Buoy1");
    float buoyY = buoy->transform().position().y;

    w->input().setAxis("Vertical", 1);
    w.simulate(15.0);
    EXPECT_GT(ship->transform().position().z, 100);  // through the gate at z = 90
    EXPECT_TRUE(ai->enabled());
    EXPECT_EQ(ai->m_verticalInput, 1.0f);
    w.simulate(10.0);
    EXPECT_GT(tw::distance(w->findAny("AIShip")->transform().position(), aiStart), 30);
    EXPECT_NE(buoy->transform().position().y, buoyY);  // riding the waves
    EXPECT_GT(ship->transform().up().y, 0.9f);
}

}  // namespace
