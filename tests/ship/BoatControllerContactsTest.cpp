// The ship's contact rules with real Bullet contacts in a small level with the real HUD:
// stars and their slots, fuel cans, hits by tag, the heavy-drag window, the wreck of a
// computer-driven ship, and the parking window.
#include <gtest/gtest.h>

#include <string>

#include "ContactScene.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/ScrollBar.h"
#include "platform/UiLayout.h"
#include "platform/World.h"
#include "ship/Buoyancy.h"

namespace {

using shiptest::ContactScene;

bool shown(tw::GameObject* g) { return g && g->activeInHierarchy(); }
bool enabledImage(ContactScene& s, const char* name) {
    tw::GameObject* g = s.run.any(name);
    return g && g->getComponent<tw::Image>()->enabled();
}
// Where the HUD part is drawn (pixels), shown or not: the flying icons are hidden as they land.
tw::Vec2 drawnCentre(ContactScene& s, const char* name) {
    tw::GameObject* g = s.run.any(name);
    auto* image = g ? g->getComponent<tw::Image>() : nullptr;
    if (!image) return {-1, -1};
    const bool was = image->enabled();
    image->setEnabled(true);
    const auto r = tw::UiLayout::screenRect(g, s.run.w->input().screenSize());
    image->setEnabled(was);
    return r ? tw::Vec2{r->x + r->width * 0.5f, r->y + r->height * 0.5f} : tw::Vec2{-1, -1};
}
void expectOver(ContactScene& s, const char* icon, const char* part) {
    const tw::Vec2 a = drawnCentre(s, icon), b = drawnCentre(s, part);
    EXPECT_GE(b.x, 0) << part << " is drawn";
    EXPECT_NEAR(a.x, b.x, 1.0f) << icon << " over " << part;
    EXPECT_NEAR(a.y, b.y, 1.0f) << icon << " over " << part;
}
const tw::Color kCyan{0, 1, 1, 0.3f};
const tw::Color kGreen{0, 1, 0, 0.3f};

// --- stars -----------------------------------------------------------------------------------

TEST(BoatControllerContacts, StarAddsHundredCoinsThenFlashesAndLightsTheFirstSlotOnTime) {
    ContactScene s;
    s.startLevel();
    s.boat()->_crackers = s.run.any("Spark");
    const int chung = s.sounds(SoundManager::CHUNG);
    s.around("Star1", "Medal");
    const double taken = s.stepUntil([&] { return s.hud()->coins != 0; });
    ASSERT_GT(taken, 0) << "the star was never taken";

    EXPECT_EQ(s.hud()->coins, 100);
    EXPECT_EQ(s.run.any("Star1"), nullptr);
    EXPECT_NE(s.ship()->findChild("Spark(Clone)"), nullptr);  // the star effect rides with the ship
    EXPECT_EQ(s.sounds(SoundManager::CHUNG), chung + 1);
    EXPECT_TRUE(enabledImage(s, "FlyingStar"));

    // step: time after the pickup, then what the tray shows
    s.advanceTo(taken + 0.58);
    EXPECT_TRUE(enabledImage(s, "FlyingStar"));
    EXPECT_FALSE(enabledImage(s, "StarFlash1"));
    s.advanceTo(taken + 0.62);  // onflashstar at 0.6 s
    EXPECT_FALSE(enabledImage(s, "FlyingStar"));
    EXPECT_TRUE(enabledImage(s, "StarFlash1"));
    EXPECT_FALSE(shown(s.run.any("StarLit1")));
    s.advanceTo(taken + 0.73);
    EXPECT_FALSE(shown(s.run.any("StarLit1")));
    s.advanceTo(taken + 0.77);  // offstar at 0.75 s
    EXPECT_FALSE(enabledImage(s, "StarFlash1"));
    EXPECT_TRUE(shown(s.run.any("StarLit1")));
    EXPECT_FALSE(shown(s.run.any("StarLit2")));
    EXPECT_EQ(s.boat()->starCount, 1);

    // The icon grew to 3, shrank to 0.1 and flew onto slot 1 as it is drawn.
    s.advanceTo(taken + 1.1);
    const tw::Transform& star = s.run.any("FlyingStar")->transform();
    EXPECT_NEAR(star.localScale().x, 0.1f, 1e-3f);
    EXPECT_NEAR(star.localScale().y, 0.1f, 1e-3f);
    expectOver(s, "FlyingStar", "StarSlot1");
}

TEST(BoatControllerContacts, StarAndFuelIconsLandOnTheirHudPartsFrom4x3To21x9) {
    // The tray and the bars are anchored to the screen's top edge and corner, the icons start
    // from the centre: only on one screen shape would their local positions meet.
    for (tw::Vec2 screen : {tw::Vec2{1024, 768}, tw::Vec2{1280, 720}, tw::Vec2{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        ContactScene s;
        s.startLevel();
        s.run.w->input().setScreenSize(screen);
        s.around("Star1", "Medal");
        s.around("Can1", "Fuel");
        const double taken = s.stepUntil([&] { return s.run.any("Can1") == nullptr; });
        ASSERT_GT(taken, 0);
        s.advanceTo(taken + 1.1);
        expectOver(s, "FlyingStar", "StarSlot1");
        expectOver(s, "FlyingFuel", "FuelBar");
    }
}

TEST(BoatControllerContacts, SecondStarInFlightPaysAtOnceAndTheSlotsLightInTurn) {
    ContactScene s;
    s.startLevel();
    s.around("StarA", "Medal");
    const double first = s.stepUntil([&] { return s.hud()->coins == 100; });
    ASSERT_GT(first, 0);
    s.advanceTo(first + 0.3);
    s.around("StarB", "Medal");
    const double second = s.stepUntil([&] { return s.hud()->coins == 200; });
    ASSERT_GT(second, 0);
    EXPECT_LT(second - first, 0.4);  // paid on contact, not when the first star lands

    s.advanceTo(first + 0.77);
    EXPECT_TRUE(shown(s.run.any("StarLit1")));
    EXPECT_FALSE(shown(s.run.any("StarLit2")));
    s.advanceTo(second + 0.77);
    EXPECT_TRUE(shown(s.run.any("StarLit2")));
    EXPECT_FALSE(shown(s.run.any("StarLit3")));
    EXPECT_EQ(s.boat()->starCount, 2);
}

TEST(BoatControllerContacts, StarEnteredByTwoOfTheShipsCollidersAtOncePaysOnce) {
    // A hull made of two boxes reports the pickup twice in one step; the medal is already
    // taken (its removal waits for the end of the frame) when the second report comes.
    ContactScene s;
    s.startLevel();
    std::string err;
    s.run.w->spawn(tw::Value::parseJson(R"({"name": "Bridgehouse", "position": [0, 2, 0],
        "components": [{"type": "BoxCollider", "size": [2, 1, 2]}]})", &err), s.ship());
    ASSERT_TRUE(err.empty()) << err;
    s.around("Star1", "Medal");
    s.advance(0.5);
    EXPECT_EQ(s.hud()->coins, 100);
    s.advance(0.5);
    EXPECT_EQ(s.boat()->starCount, 1);
}

TEST(BoatControllerContacts, StarBeyondTheTraySlotsStillPaysAndLightsNothing) {
    // Scene data may hold more medals than the HUD has slots: the star counts and pops, but
    // has no slot to fly to, flash or light.
    ContactScene s;
    s.startLevel();
    s.boat()->starCount = 3;
    s.around("Star4", "Medal");
    const double taken = s.stepUntil([&] { return s.hud()->coins != 0; });
    ASSERT_GT(taken, 0);
    EXPECT_EQ(s.hud()->coins, 100);
    s.advanceTo(taken + 1.1);
    EXPECT_EQ(s.boat()->starCount, 4);
    for (const char* name : {"StarLit1", "StarLit2", "StarLit3"}) EXPECT_FALSE(shown(s.run.any(name))) << name;
    for (const char* name : {"StarFlash1", "StarFlash2", "StarFlash3"}) EXPECT_FALSE(enabledImage(s, name)) << name;
    EXPECT_FALSE(enabledImage(s, "FlyingStar"));
    const tw::Vec3 at = s.run.any("FlyingStar")->transform().localPosition();
    EXPECT_EQ(at, tw::Vec3(0, 0, 0));
}

// --- fuel ------------------------------------------------------------------------------------

TEST(BoatControllerContacts, FuelCanRefillsTheTankWhenTheIconReachesTheBar) {
    ContactScene s;
    s.startLevel();
    s.advance(10);
    ASSERT_LT(s.hud()->fuelLevel(), 0.96f);
    s.boat()->_fuelParticle = s.run.any("Spark");
    const int collectible = s.sounds(SoundManager::COLLECTIBLE);
    s.around("Can1", "Fuel");
    const double taken = s.stepUntil([&] { return s.run.any("Can1") == nullptr; });
    ASSERT_GT(taken, 0) << "the can was never taken";
    EXPECT_TRUE(enabledImage(s, "FlyingFuel"));
    EXPECT_EQ(s.run.any("FlyingFuel")->transform().localPosition(), tw::Vec3(398, 306.5f, 0));
    EXPECT_EQ(s.sounds(SoundManager::COLLECTIBLE), collectible + 1);
    EXPECT_NE(s.ship()->findChild("Spark(Clone)"), nullptr);  // the fuel effect rides with the ship

    s.advanceTo(taken + 0.55);
    EXPECT_LT(s.hud()->fuelLevel(), 0.96f);  // not before the icon arrives
    s.advanceTo(taken + 0.65);
    EXPECT_GT(s.hud()->fuelLevel(), 0.999f);
    EXPECT_FALSE(enabledImage(s, "FlyingFuel"));
    s.advanceTo(taken + 1.0);
    expectOver(s, "FlyingFuel", "FuelBar");
}

TEST(BoatControllerContacts, ComputerDrivenShipLeavesPickupsAndNamedTriggersAlone) {
    ContactScene s;
    s.startLevel(R"(, {"name": "Tug", "position": [40, 0, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [3, 2, 8]},
        {"type": "BoatController", "isPlayer": false}]})");
    const tw::Vec3 tug = s.run.any("Tug")->transform().position();
    s.box("Can9", "Fuel", tug, true);
    s.box("Star9", "Medal", tug, true);
    tw::GameObject* tide = s.box("TideOn", "", tug, true, {8, 8, 14});
    s.advance(0.3);
    EXPECT_NE(s.run.any("Can9"), nullptr);
    EXPECT_NE(s.run.any("Star9"), nullptr);
    EXPECT_EQ(s.hud()->coins, 0);
    EXPECT_TRUE(tide->getComponent<tw::BoxCollider>()->enabled());  // the player's ship would switch it off
}

// --- hits ------------------------------------------------------------------------------------

TEST(BoatControllerContacts, HitsCostTheHullAndActByTheObstaclesTag) {
    struct Case {
        const char* tag;
        float hullLeft;      // after one hit on an intact hull
        bool obstacleGone;
        bool leversReset;    // both throttle levers back to the middle
        float dragAfterHit;  // the ship's drag right after the hit (2 is normal)
        float dragLater;     // 2.1 s later
        int sound;
    };
    const Case cases[] = {
        // tag            hull  gone   reset  drag  later  sound
        {"Bouy",          0.8f, true,  false, 2,    2,     SoundManager::BOXFALL},  // buoys are knocked away
        {"Ai",            0.4f, false, true,  5,    2,     SoundManager::DASH},     // another ship: heavy for 2 s
        {"smallAi",       0.6f, false, false, 2,    2,     SoundManager::DASH},     // small craft: damage only
        {"ParkingArea",   0.7f, false, false, 2,    2,     SoundManager::BOXFALL},  // the berth's borders
        {"",              0.0f, false, true,  10,   10,    SoundManager::DASH},     // untagged: the whole hull, stuck
        {"Rock",          0.0f, false, true,  10,   10,    SoundManager::DASH},     // a tag outside the table is "any other"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tag \"") + c.tag + "\"");
        ContactScene s;
        s.startLevel();
        s.boat()->_Particle = s.run.any("Spark");
        // Levers off-centre without moving the ship, so a reset shows.
        s.hud()->MainViewScroll->setValueWithoutNotify(0.9f);
        s.hud()->CabinViewScroll->setValueWithoutNotify(0.9f);
        const int sound = s.sounds(c.sound);
        const tw::Vec3 hitAt = s.bow(4.5f);
        s.box("Obstacle", c.tag, hitAt, false);
        const double hit = s.stepUntil([&] { return s.hud()->hullLevel() < 1; });
        ASSERT_GT(hit, 0) << "no hit";
        EXPECT_NEAR(s.hud()->hullLevel(), c.hullLeft, 1e-5f);
        EXPECT_EQ(s.run.any("Obstacle") == nullptr, c.obstacleGone);
        EXPECT_EQ(s.hud()->MainViewScroll->value(), c.leversReset ? 0.5f : 0.9f);
        EXPECT_EQ(s.hud()->CabinViewScroll->value(), c.leversReset ? 0.5f : 0.9f);
        EXPECT_EQ(s.body()->getDrag(), c.dragAfterHit);
        EXPECT_EQ(s.sounds(c.sound), sound + 1);
        tw::GameObject* spark = s.ship()->findChild("Spark(Clone)");
        ASSERT_NE(spark, nullptr);  // the spark effect at the contact, riding with the ship
        EXPECT_LT(tw::distance(spark->transform().position(), hitAt), 3.0f);
        s.advanceTo(hit + 2.1);
        EXPECT_EQ(s.body()->getDrag(), c.dragLater);
        EXPECT_NEAR(s.hud()->hullLevel(), c.hullLeft, 1e-5f);  // one hit, counted once
    }
}

TEST(BoatControllerContacts, AnAiHitMakesTheShipHeavyForExactlyTwoSeconds) {
    ContactScene s;
    s.startLevel();
    s.box("Trawler", "Ai", s.bow(4.5f), false);
    const double hit = s.stepUntil([&] { return s.hud()->hullLevel() < 1; });
    ASSERT_GT(hit, 0);
    s.advanceTo(hit + 1.95);
    EXPECT_EQ(s.body()->getDrag(), 5);
    s.advanceTo(hit + 2.05);
    EXPECT_EQ(s.body()->getDrag(), 2);
}

TEST(BoatControllerContacts, ComputerDrivenShipWrecksOnAHitButABuoyDoesNot) {
    struct Case {
        bool isBuoy;
        bool wrecks;
    };
    const Case cases[] = {
        // isBuoy  wrecks
        {false, true},   // a computer-driven ship that hits anything sinks and blows up
        {true, false},   // a buoy carrying the controller only drifts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isBuoy ? "buoy" : "ship");
        ContactScene s;
        s.startLevel(std::string(R"(, {"name": "Ferry", "position": [40, 0, 0], "components": [
            {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [3, 2, 8]},
            {"type": "Buoyancy"},
            {"type": "BoatController", "isPlayer": false, "isBuoy": )") + (c.isBuoy ? "true" : "false") + R"(,
             "_Particle": "@FerrySmoke", "_crackers": "@FerryBoom"}],
            "children": [{"name": "FerrySmoke"}, {"name": "FerryBoom", "active": false}]})");
        tw::GameObject* ferry = s.run.any("Ferry");
        auto* bc = ferry->getComponent<BoatController>();
        s.box("Reef", "", ferry->transform().position() + tw::Vec3(0, 0, 4.5f), false);
        const double hit = s.stepUntil([&] { return !bc->enabled(); }, 0.5);
        if (!c.wrecks) {
            EXPECT_LT(hit, 0);
            EXPECT_TRUE(ferry->getComponent<Buoyancy>()->enabled());
            EXPECT_TRUE(ferry->getComponent<tw::BoxCollider>()->enabled());
            EXPECT_TRUE(shown(s.run.any("FerrySmoke")));
            s.advance(1.5);
            EXPECT_FALSE(shown(s.run.any("FerryBoom")));
            continue;
        }
        ASSERT_GT(hit, 0) << "never wrecked";
        EXPECT_FALSE(ferry->getComponent<Buoyancy>()->enabled());
        EXPECT_FALSE(ferry->getComponent<tw::BoxCollider>()->enabled());
        EXPECT_FALSE(shown(s.run.any("FerrySmoke")));
        s.advanceTo(hit + 0.95);
        EXPECT_FALSE(shown(s.run.any("FerryBoom")));
        s.advanceTo(hit + 1.05);
        EXPECT_TRUE(shown(s.run.any("FerryBoom")));
        EXPECT_EQ(s.hud()->hullLevel(), 1);  // the player's hull is not its business
    }
}

// --- effects of the ships' templates -------------------------------------------------------------

// The effect copies the player's ship templates make at a contact: bright primitives at the
// contact point, riding with the ship, gone again within two seconds, also once the tutorial
// is complete (the preference every later level sees).
TEST(BoatControllerContacts, ShipTemplatesEffectsShowAtTheContactAndGoAgain) {
    enum class Contact { Star, Fuel, Hit };
    struct Case {
        int truck;           // TruckID: the ship is "Player" + (truck + 1)
        Contact contact;
        const char* effect;  // the copy's name
        double gone;         // seconds after the contact by which it has removed itself
    };
    const Case cases[] = {
        // truck  contact         effect               gone
        {0, Contact::Star, "StarBurst(Clone)", 1.6},  // the star burst lives 1.5 s
        {1, Contact::Fuel, "FuelBurst(Clone)", 1.3},  // the fuel burst 1.2 s
        {2, Contact::Hit,  "Sparks(Clone)",    1.1},  // sparks 1 s
        {3, Contact::Star, "StarBurst(Clone)", 1.6},
        {4, Contact::Fuel, "FuelBurst(Clone)", 1.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Player" << c.truck + 1 << " " << c.effect);
        ContactScene s;
        s.run.prefs().setInt("TruckID", c.truck);
        s.run.prefs().setInt("TutorialComplete", 1);
        s.startLevel();
        ASSERT_EQ(s.ship()->name(), "Player" + std::to_string(c.truck + 1) + "(Clone)");
        // Every ship carries all three effects as templates.
        BoatController* b = s.boat();
        ASSERT_TRUE(b->_Particle && b->_crackers && b->_fuelParticle);
        EXPECT_EQ(b->_Particle->name(), "Sparks");
        EXPECT_EQ(b->_crackers->name(), "StarBurst");
        EXPECT_EQ(b->_fuelParticle->name(), "FuelBurst");

        tw::Vec3 at;
        if (c.contact == Contact::Hit) {
            at = s.bow(5.5f);
            s.box("Buoy", "Bouy", at, false);  // a light hit: the level goes on
        } else {
            at = s.shipPos();
            s.around("Pickup", c.contact == Contact::Star ? "Medal" : "Fuel");
        }
        const double t = s.stepUntil([&] { return s.ship()->findChild(c.effect) != nullptr; });
        ASSERT_GT(t, 0) << "no effect";
        tw::GameObject* fx = s.ship()->findChild(c.effect);
        EXPECT_LT(tw::distance(fx->transform().position(), at), 3.5f);
        s.advanceTo(t + 0.3);
        ASSERT_TRUE(tw::isAlive(fx));
        EXPECT_TRUE(fx->activeInHierarchy());
        int drawn = 0;
        for (tw::GameObject* part : fx->children())
            if (auto* r = part->getComponent<tw::Renderer>(); r && r->enabled() && part->activeInHierarchy()) ++drawn;
        EXPECT_GE(drawn, 4);
        EXPECT_GT(fx->transform().localScale().x, 0.5f);  // grown out of the contact point
        s.advanceTo(t + c.gone);
        EXPECT_EQ(s.ship()->findChild(c.effect), nullptr);
    }
}

// A computer-driven ship built from a player's template holds the effect templates; its
// wreck switches its running effect off, which must leave the template itself alone.
TEST(BoatControllerContacts, WreckOfAShipFromAPlayersTemplateLeavesTheSparkTemplateOn) {
    ContactScene s;
    s.startLevel(R"(, {"template": "Player2", "name": "Drifter", "tag": "Ai", "position": [60, 0, 0],
        "overrides": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoatController", "enabled": false}]})");
    tw::GameObject* drifter = s.run.any("Drifter");
    ASSERT_NE(drifter, nullptr);
    auto* box = drifter->getComponent<tw::BoxCollider>();
    s.box("Reef", "", drifter->transform().position() + drifter->transform().forward() * 5.5f, false);
    const double wreck = s.stepUntil([&] { return !box->enabled(); }, 0.5);
    ASSERT_GT(wreck, 0) << "never wrecked";
    s.advanceTo(wreck + 1.1);  // its blast time has passed too
    EXPECT_TRUE(s.run.w->prototype("Sparks")->activeSelf());

    s.box("Buoy", "Bouy", s.bow(5.5f), false);
    ASSERT_GT(s.stepUntil([&] { return s.ship()->findChild("Sparks(Clone)") != nullptr; }), 0);
    EXPECT_TRUE(s.ship()->findChild("Sparks(Clone)")->activeInHierarchy());
}

// --- parking -----------------------------------------------------------------------------------

TEST(BoatControllerContacts, ParkingWindowIsStrictlyBetweenMinusTenAndTen) {
    struct Case {
        bool player;
        float thrust;       // held constant while the ship sits in "Front"
        bool alreadyOver;   // the level was decided before
        bool wins;
    };
    const Case cases[] = {
        // player  thrust   over   wins
        {true,     9.9f,    false, true},   // just inside the window
        {true,     10.0f,   false, false},  // the bound itself is outside
        {true,     -10.0f,  false, false},  // ... on the astern side too
        {true,     -9.9f,   false, true},   // creeping astern still parks
        {true,     0.0f,    true,  false},  // the latch: a lost level is not won by parking
        {false,    0.0f,    false, true},   // a computer-driven ship at rest in "Front" completes it too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.player ? "player" : "other ship") << " thrust " << c.thrust
                                        << (c.alreadyOver ? " after the end" : ""));
        ContactScene s;
        s.startLevel(R"(, {"name": "Visitor", "position": [60, 0, 0], "components": [
            {"type": "Rigidbody", "useGravity": false, "drag": 2}, {"type": "BoxCollider", "size": [3, 2, 8]},
            {"type": "BoatController", "isPlayer": false}]})");
        tw::GameObject* parker = c.player ? s.ship() : s.run.any("Visitor");
        auto* bc = parker->getComponent<BoatController>();
        bc->m_InertiaFactor = 0;  // the thrust stays where the test puts it
        bc->accel = c.thrust;
        s.hud()->isGameOver = c.alreadyOver;
        EXPECT_EQ(s.parkingTint(), kCyan);
        parker->transform().setPosition({4, parker->transform().position().y, 200});
        s.advance(0.2);
        EXPECT_EQ(s.hud()->isGameOver, c.wins || c.alreadyOver);
        EXPECT_EQ(s.parkingTint(), c.wins ? kGreen : kCyan);
        s.advance(3.0);
        EXPECT_EQ(shown(s.hud()->levelCompleteScreen), c.wins);
    }
}

TEST(BoatControllerContacts, LeavingFrontTurnsTheMarkerCyanAgainAndTheLevelStaysWon) {
    ContactScene s;
    s.startLevel();
    s.boat()->m_InertiaFactor = 0;
    s.ship()->transform().setPosition({0, s.shipPos().y, 200});
    s.advance(0.2);
    ASSERT_TRUE(s.hud()->isGameOver);
    ASSERT_EQ(s.parkingTint(), kGreen);
    s.ship()->transform().setPosition({0, s.shipPos().y, 0});
    s.advance(0.2);
    EXPECT_EQ(s.parkingTint(), kCyan);
    EXPECT_TRUE(s.hud()->isGameOver);
}

}  // namespace
