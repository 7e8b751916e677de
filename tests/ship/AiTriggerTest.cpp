// The wake-up trigger on a real physics world: only a ship named like the player's wakes
// "AIShip".
#include <gtest/gtest.h>

#include <string>

#include "platform/Rigidbody.h"
#include "ship/AiTrigger.h"
#include "ship/BoatController.h"
#include "support/TestWorld.h"

namespace {

TEST(AiTrigger, OnlyAShipWhoseNameContainsPlayerWakesTheAIShip) {
    struct Case {
        const char* shipName;
        bool wakes;
    };
    const Case cases[] = {
        // ship name            wakes
        {"Player1(Clone)", true},   // a copy of a ship template
        {"Player", true},           // the bare name
        {"ThePlayerShip", true},    // a substring anywhere
        {"player1", false},         // case-sensitive
        {"Tug", false},             // any other vessel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shipName);
        twtest::TestWorld w;
        w.spawn(R"([{"name":"Gate","position":[0,0,10],"components":[{"type":"BoxCollider","size":[20,10,2],"isTrigger":true},{"type":"AiTrigger"}]},
                    {"name":"AIShip","position":[200,0,0],"components":[{"type":"Rigidbody","useGravity":false},
                        {"type":"BoatController","enabled":false,"wayPoint":["@AIShip"]}]}])");
        auto* ship = w.spawn(std::string(R"({"name":")") + c.shipName + R"(","components":[
            {"type":"Rigidbody","useGravity":false},{"type":"BoxCollider","size":[2,1,4]}]})");
        ship->getComponent<tw::Rigidbody>()->setVelocity({0, 0, 10});
        auto* ai = w->findAny("AIShip")->getComponent<BoatController>();
        w.simulate(0.5, 0.02f);
        EXPECT_FALSE(ai->enabled());  // not there yet
        w.simulate(1.0, 0.02f);
        EXPECT_EQ(ai->enabled(), c.wakes);
        if (c.wakes) {
            EXPECT_EQ(ai->m_verticalInput, 1.0f);  // under way, full throttle
        }
    }
}

TEST(AiTrigger, WithoutAnAIShipNothingHappens) {
    twtest::TestWorld w;
    w.spawn(R"([{"name":"Gate","components":[{"type":"BoxCollider","size":[20,10,20],"isTrigger":true},{"type":"AiTrigger"}]},
                {"name":"Player1","position":[0,0,0],"components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider"}]}])");
    w.simulate(0.2, 0.02f);
    EXPECT_FALSE(w->log().contains("rror"));
}

}  // namespace
