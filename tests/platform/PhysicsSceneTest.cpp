// The physics scene from scene data: bodies move their objects, contacts reach behaviours.
#include <gtest/gtest.h>

#include "platform/Behaviour.h"
#include "platform/BoxCollider.h"
#include "platform/PhysicsScene.h"
#include "platform/Rigidbody.h"
#include "support/TestWorld.h"

namespace {

// Records the contact moments its object receives, as "kind:other".
class ContactRecorder : public tw::Behaviour {
public:
    // Entries stay in arrival order, which lets a test check front() for the first contact and
    // back() for the latest one.
    std::vector<std::string> seen;
    std::string_view typeName() const override { return "ContactRecorder"; }
    void onTriggerEnter(tw::BoxCollider& o) override { seen.push_back("enter:" + o.gameObject()->name()); }
    void onTriggerStay(tw::BoxCollider& o) override {
        // A run of stays from the same object is kept as one entry: enter, stay, stay, stay from
        // Ship leaves just "enter:Ship", "stay:Ship". The list therefore does not grow with the
        // number of steps, and index 1 is predictable.
        if (seen.empty() || seen.back() != "stay:" + o.gameObject()->name()) seen.push_back("stay:" + o.gameObject()->name());
    }
    void onTriggerExit(tw::BoxCollider& o) override { seen.push_back("exit:" + o.gameObject()->name()); }
    void onCollisionEnter(const tw::Collision& c) override { seen.push_back("hit:" + c.gameObject->name()); }
};

class PhysicsSceneTest : public ::testing::Test {
protected:
    // The scene text names the component by this string, so the type has to be registered before a
    // test spawns anything that uses it.
    void SetUp() override { w->types().add<ContactRecorder>("ContactRecorder"); }
    twtest::TestWorld w;
};

TEST_F(PhysicsSceneTest, BodyFallsAndMovesItsObject) {
    auto* box = w.spawn(R"({"name":"Box","position":[0,10,0],
        "components":[{"type":"Rigidbody","mass":2},{"type":"BoxCollider"}]})");
    w.simulate(1.0, 0.02f);
    // Free fall for 50 steps: semi-implicit Euler gives g·dt²·n(n+1)/2 = 5.0 m.
    EXPECT_NEAR(box->transform().position().y, 10 - 5.0f, 0.02f);
    // Fifty steps each add 9.81 · 0.02 ≈ 0.196 m/s, whatever the mass of 2. The tolerance is
    // smaller than one such increment, so a step too many or too few fails.
    EXPECT_NEAR(box->getComponent<tw::Rigidbody>()->velocity().y, -9.81f, 0.05f);
}

TEST_F(PhysicsSceneTest, TriggerEnterStayExitReachBothObjectsAndDisablingEndsTheContact) {
    // The zone has no body and spans x from -2 to 2; the ship's body is what makes the pair count.
    // Gravity is off so that the ship keeps to y = 0 on its way in.
    w.spawn(R"([{"name":"Zone","position":[0,0,0],"components":[{"type":"BoxCollider","size":[4,4,4],"isTrigger":true},{"type":"ContactRecorder"}]},
                {"name":"Ship","position":[-10,0,0],"components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider"},{"type":"ContactRecorder"}]}])");
    auto* zone = w->findAny("Zone");
    auto* ship = w->findAny("Ship");
    ship->getComponent<tw::Rigidbody>()->setVelocity({10, 0, 0});
    w.simulate(1.0, 0.02f);  // at x = 0: inside
    auto* zr = zone->getComponent<ContactRecorder>();
    auto* sr = ship->getComponent<ContactRecorder>();
    // An assertion that stops the test, because the next lines index the first two entries.
    ASSERT_GE(zr->seen.size(), 2u);
    EXPECT_EQ(zr->seen[0], "enter:Ship");
    EXPECT_EQ(zr->seen[1], "stay:Ship");
    EXPECT_EQ(sr->seen[0], "enter:Zone");
    // The ship keeps sailing at 10 m/s, but the 0.1 s that follow carry it only to about x = 1,
    // still within the zone's bounds. The exits can thus come only from the collider being
    // switched off.
    zone->getComponent<tw::BoxCollider>()->setEnabled(false);
    w.simulate(0.1, 0.02f);
    EXPECT_EQ(zr->seen.back(), "exit:Ship");
    EXPECT_EQ(sr->seen.back(), "exit:Zone");
}

TEST_F(PhysicsSceneTest, ColliderOnAChildBelongsToTheParentsBodyAndReportsToBoth) {
    // The Bow starts at (-10, 0, 2), level with the Buoy at z = 2, so ten metres of travel along x
    // bring the two together. The Buoy has no body; the pair relies on the Ship's.
    w.spawn(R"([{"name":"Ship","position":[-10,0,0],"components":[{"type":"Rigidbody","useGravity":false},{"type":"ContactRecorder"}],
                 "children":[{"name":"Bow","position":[0,0,2],"components":[{"type":"BoxCollider","isTrigger":true},{"type":"ContactRecorder"}]}]},
                {"name":"Buoy","position":[0,0,2],"components":[{"type":"BoxCollider"}]}])");
    auto* ship = w->findAny("Ship");
    auto* bow = w->findAny("Bow");
    EXPECT_EQ(bow->getComponent<tw::BoxCollider>()->attachedRigidbody(), ship->getComponent<tw::Rigidbody>());
    ship->getComponent<tw::Rigidbody>()->setVelocity({10, 0, 0});
    w.simulate(1.0, 0.02f);
    EXPECT_EQ(bow->getComponent<ContactRecorder>()->seen.front(), "enter:Buoy");
    // The Ship has no collider of its own, so this entry shows that a child's contact is also
    // passed to the object holding the body.
    EXPECT_EQ(ship->getComponent<ContactRecorder>()->seen.front(), "enter:Buoy");
    // The child moved with the body.
    EXPECT_NEAR(bow->transform().position().x, ship->transform().position().x, 1e-4f);
}

TEST_F(PhysicsSceneTest, CollisionEnterOnceWithContactPoints) {
    // The Rock has a recorder but no body, which checks that the static side of a collision is
    // told as well.
    w.spawn(R"([{"name":"Ship","position":[-3,0,0],"components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider"},{"type":"ContactRecorder"}]},
                {"name":"Rock","position":[0,0,0],"components":[{"type":"BoxCollider","size":[2,2,2]},{"type":"ContactRecorder"}]}])");
    auto* ship = w->findAny("Ship");
    ship->getComponent<tw::Rigidbody>()->setVelocity({5, 0, 0});
    // Unhindered, the ship would end at x = -3 + 5 = 2, beyond the rock. It meets the rock well
    // before the second is over, leaving many steps in which a repeated enter would show up in the
    // counts below.
    w.simulate(1.0, 0.02f);
    auto& seen = ship->getComponent<ContactRecorder>()->seen;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "hit:Rock"), 1);
    EXPECT_EQ(std::count(w->findAny("Rock")->getComponent<ContactRecorder>()->seen.begin(),
                         w->findAny("Rock")->getComponent<ContactRecorder>()->seen.end(), "hit:Ship"), 1);
    EXPECT_LT(ship->transform().position().x, -1.4f);  // stopped by the rock, not through it
}

TEST_F(PhysicsSceneTest, MovingAColliderInCodeIsSeenByTheNextStepWhateverMovedIt) {
    // A trigger zone and a box start 50 m apart; game code then brings them together by
    // changing the box's or the zone's own transform or one of their parents'. The step
    // after sees them meet, however deep the moved object sits.
    enum class Act { Move, Turn, Reparent };
    struct Row {
        const char* what;
        const char* scene;  // holds "Zone" (a trigger reporting what it meets) and the solid
        const char* mover;
        Act act;
        const char* solid;  // what the zone is to meet
    };
    const std::string zoneAtOrigin = R"({"name":"Zone","components":[{"type":"BoxCollider","size":[4,4,4],"isTrigger":true},{"type":"ContactRecorder"}]})";
    // Every scene starts with zone and solid 50 m apart: this zone stands at 50 itself, while the
    // next one reaches 50 as 25 of its own plus 25 from a parent.
    const std::string zoneFar = R"({"name":"Zone","position":[50,0,0],"components":[{"type":"BoxCollider","size":[4,4,4],"isTrigger":true},{"type":"ContactRecorder"}]})";
    const std::string zoneUnder = R"({"name":"Zone","position":[25,0,0],"components":[{"type":"BoxCollider","size":[4,4,4],"isTrigger":true},{"type":"ContactRecorder"}]})";
    const std::string ship = R"({"name":"Ship","components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider"}]})";
    std::string deep = zoneUnder;  // eight objects down
    // Each pass wraps the text so far in one more parent, so Level0 ends up directly around the
    // zone and Level6 outermost. Top is then put around them all and supplies the other 25 m.
    for (int i = 0; i < 7; ++i) deep = R"({"name":"Level)" + std::to_string(i) + R"(","children":[)" + deep + "]}";
    deep = R"({"name":"Top","position":[25,0,0],"children":[)" + deep + "]}";
    const std::string scenes[] = {
        "[" + zoneFar + "," + ship + "]",
        R"([{"name":"Holder","position":[25,0,0],"children":[)" + zoneUnder + "]}," + ship + "]",
        R"([{"name":"Holder","children":[{"name":"Mid","position":[25,0,0],"children":[)" + zoneUnder + "]}]}," + ship + "]",
        R"([{"name":"Holder","position":[25,0,0],"children":[)" + zoneUnder + "]}," + ship + "]",
        R"([{"name":"Anchor","position":[-50,0,0]},)" + zoneFar + "," + ship + "]",
        "[" + deep + "," + ship + "]",
        "[" + zoneAtOrigin + R"(,{"name":"Holder","position":[50,0,0],"children":[{"name":"Feeler","components":[
             {"type":"Rigidbody","isKinematic":true},{"type":"BoxCollider"}]}]}])",
        "[" + zoneAtOrigin + R"(,{"name":"Ship","position":[50,0,0],"components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider"}]}])",
    };
    // The rows hold pointers into the strings of scenes, which must outlive them and stay
    // unchanged. Each index has to match the scene built for that row.
    const Row rows[] = {
        {"the zone itself", scenes[0].c_str(), "Zone", Act::Move, "Ship"},
        {"the zone's parent", scenes[1].c_str(), "Holder", Act::Move, "Ship"},
        {"the zone's parent, in the middle of three", scenes[2].c_str(), "Mid", Act::Move, "Ship"},
        {"the zone's parent, turned", scenes[3].c_str(), "Holder", Act::Turn, "Ship"},
        {"the zone, put under another parent as it stands", scenes[4].c_str(), "Zone", Act::Reparent, "Ship"},
        {"the top of eight parents", scenes[5].c_str(), "Top", Act::Move, "Ship"},
        {"a kinematic body's parent", scenes[6].c_str(), "Holder", Act::Move, "Feeler"},
        {"a dynamic body, teleported", scenes[7].c_str(), "Ship", Act::Move, "Ship"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row gets its own world, since the scenes reuse names such as Zone and Ship and
        // findAny looks objects up by name. SetUp registered the recorder only in the fixture's
        // world, hence the registration here.
        twtest::TestWorld t;
        t->types().add<ContactRecorder>("ContactRecorder");
        t.spawn(r.scene);
        // These steps run with the two still apart, so the later change has to be noticed on
        // colliders that have already been simulated, not on newly spawned ones.
        t.simulate(0.1, 0.02f);
        auto& seen = t->findAny("Zone")->getComponent<ContactRecorder>()->seen;
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(seen.empty()) << seen.front();
        tw::GameObject* mover = t->findAny(r.mover);
        switch (r.act) {
            // Moving by -50 closes the gap from either end: a Holder at 25 goes to -25 and its
            // zone at +25 lands on 0, while a solid at 50 goes straight to 0.
            case Act::Move: mover->transform().setPosition(mover->transform().position() - tw::Vec3{50, 0, 0}); break;
            // Half a turn about y swings the zone's offset from +25 to -25, taking it from x = 50
            // to 0 although no position was set.
            case Act::Turn: mover->transform().setRotation(tw::Quat::euler({0, 180, 0})); break;
            // With false the zone keeps its local position of 50, which under the Anchor at -50
            // puts it at x = 0. Keeping its world position instead would leave it 50 m away.
            case Act::Reparent: mover->setParent(t->findAny("Anchor"), false); break;
        }
        t.simulate(0.1, 0.02f);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), std::string("enter:") + r.solid);
    }
}

TEST_F(PhysicsSceneTest, DestroyingABodyObjectEndsItsContactsWithoutDanglingReports) {
    // Both objects start at the origin, so they overlap from the first step without any movement.
    w.spawn(R"([{"name":"Zone","components":[{"type":"BoxCollider","size":[4,4,4],"isTrigger":true},{"type":"ContactRecorder"}]},
                {"name":"Ship","components":[{"type":"Rigidbody","useGravity":false},{"type":"BoxCollider"}]}])");
    w.simulate(0.1, 0.02f);
    w->destroy(w->findAny("Ship"));
    w.simulate(0.2, 0.02f);  // no crash; the zone hears no more of the ship
    auto& seen = w->findAny("Zone")->getComponent<ContactRecorder>()->seen;
    EXPECT_EQ(seen.front(), "enter:Ship");
    // Despite its name this counts all entries. It is taken after the steps that follow the
    // destruction, so a closing report made during them is part of the baseline.
    size_t stays = seen.size();
    w.simulate(0.2, 0.02f);
    EXPECT_EQ(seen.size(), stays);
}

TEST_F(PhysicsSceneTest, BodiesAndCollidersLeftAfterOthersGoStillFollowTheirObjects) {
    // Nine falling boxes and nine zones far below them; five boxes and four zones go, in a
    // scattered order. The rest still fall, and zones moved afterwards still meet boxes.
    for (int i = 0; i < 9; ++i) {
        // Columns stand 10 m apart, so a zone 4 m wide cannot reach a neighbouring column's box by
        // accident.
        const std::string x = std::to_string(i * 10);
        w.spawn(R"({"name":"Box)" + std::to_string(i) + R"(","position":[)" + x +
                R"(,10,0],"components":[{"type":"Rigidbody"},{"type":"BoxCollider"}]})");
        // At y = -100 the zones are out of reach of the falling boxes, which drop only a little
        // over 2 m in the whole test. Any contact must come from moving a zone.
        w.spawn(R"({"name":"Zone)" + std::to_string(i) + R"(","position":[)" + x +
                R"(,-100,0],"components":[{"type":"BoxCollider","size":[4,4,4],"isTrigger":true},{"type":"ContactRecorder"}]})");
    }
    w.simulate(0.1, 0.02f);
    // The order takes the last box, then the first, then some from between, leaving 1, 3, 5 and 7.
    // A survivor mixed up with a removed neighbour would stop falling or miss its zone below.
    for (int i : {8, 0, 4, 2, 6}) w->destroy(w->findAny("Box" + std::to_string(i)));
    for (int i : {3, 7, 1, 5}) w->destroy(w->findAny("Zone" + std::to_string(i)));
    w.simulate(0.02, 0.02f);
    // Nine boxes less five; the zones have no Rigidbody and do not count.
    EXPECT_EQ(w->physics().bodyCount(), 4u);

    std::vector<float> before;
    // The order matters: entry k belongs to Box 2k + 1, which is how the loop below finds it
    // again. After six steps of falling, the next 25 add about 1.9 m, comfortably more than the 1
    // m asked for.
    for (int i : {1, 3, 5, 7}) before.push_back(w->findAny("Box" + std::to_string(i))->transform().position().y);
    w.simulate(0.5, 0.02f);
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_LT(w->findAny("Box" + std::to_string(2 * k + 1))->transform().position().y, before[k] - 1) << k;

    // Zone8 also survives but has no box to its right, so it is left where it is.
    for (int i : {0, 2, 4, 6}) {  // each zone onto the box to its right
        tw::GameObject* box = w->findAny("Box" + std::to_string(i + 1));
        w->findAny("Zone" + std::to_string(i))->transform().setPosition(box->transform().position());
    }
    // In these two steps a box falls about a quarter of a metre, far less than the zone's half
    // height of 2, so it is still inside when the contact is judged.
    w.simulate(0.04, 0.02f);
    for (int i : {0, 2, 4, 6}) {
        auto& seen = w->findAny("Zone" + std::to_string(i))->getComponent<ContactRecorder>()->seen;
        ASSERT_FALSE(seen.empty()) << i;
        EXPECT_EQ(seen.front(), "enter:Box" + std::to_string(i + 1));
    }
    for (int i : {1, 3, 5, 7}) w->destroy(w->findAny("Box" + std::to_string(i)));
    w.simulate(0.02, 0.02f);
    // Zones 0, 2, 4, 6 and 8 are still in the scene, so the count reaches zero through the boxes'
    // bodies alone.
    EXPECT_EQ(w->physics().bodyCount(), 0u);
}

}  // namespace
