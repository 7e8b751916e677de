// Rigid bodies added and released while the game runs.
#include <gtest/gtest.h>

#include "platform/BoxCollider.h"
#include "platform/Rigidbody.h"
#include "support/TestWorld.h"

namespace {

TEST(Rigidbody, AddedToAnActiveObjectCreatesItsBodyAdoptsItsColliderAndFalls) {
    twtest::TestWorld w;
    auto* g = w.spawn(R"({"name":"Crate","position":[0,10,0],"children":[{"name":"Shell","components":[{"type":"BoxCollider"}]}]})");
    w.simulate(0.2, 0.02f);
    EXPECT_FLOAT_EQ(g->transform().position().y, 10);  // static so far
    // The object is already active and its child's box already exists without a body. The id and
    // the child's link are checked before another step, so adding the component must do both at
    // once.
    auto* rb = g->addComponent<tw::Rigidbody>();
    EXPECT_NE(rb->id(), tw::kNoId);
    EXPECT_EQ(g->findChild("Shell")->getComponent<tw::BoxCollider>()->attachedRigidbody(), rb);
    // With gravity near 9.8, one second of free fall drops about 4.9, to roughly y = 5.1; the
    // limit of 6 leaves room for step error.
    w.simulate(1.0, 0.02f);
    EXPECT_LT(g->transform().position().y, 6);
}

TEST(Rigidbody, RemovingEveryConstraintLetsAFrozenBodyFall) {
    twtest::TestWorld w;
    auto* g = w.spawn(R"({"name":"Deck","position":[0,10,0],"components":[{"type":"Rigidbody",
        "freezePosition":[true,true,true],"freezeRotation":[true,true,true]},{"type":"BoxCollider"}]})");
    w.simulate(0.5, 0.02f);
    EXPECT_NEAR(g->transform().position().y, 10, 1e-4f);
    g->getComponent<tw::Rigidbody>()->setConstraints({});
    // Half a second of fall at that gravity is about 1.2, so y ends near 8.8.
    w.simulate(0.5, 0.02f);
    EXPECT_LT(g->transform().position().y, 9);
}

}  // namespace
