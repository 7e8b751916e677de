// The radar's markers and rim twins, the destination arrow and the binnacle registration.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "controls/CamSwitchManager.h"
#include "level/BinnacleTrackedObjectScript.h"
#include "level/PointerScript.h"
#include "level/Radar.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/World.h"
#include "session/GameSession.h"
#include "support/LevelSession.h"
#include "support/TestWorld.h"

namespace {

// The marker templates live with the test data.
tw::WorldOptions radarOptions() {
    tw::WorldOptions o = twtest::testOptions();
    o.assetDir = TW_TEST_DATA_DIR;
    return o;
}

std::string radarAt(float y) {
    return R"({"name": "Radar", "position": [0, )" + std::to_string(y) + R"(, 0], "components": [{"type": "Radar",
        "radarPrefab": {"template": "RadarParkingMarker"}, "starPrefab": {"template": "RadarStarMarker"},
        "switchDistance": 150, "helpTransform": "@Radar/RadarHelp"}],
      "children": [{"name": "RadarHelp"}]})";
}

class RadarTest : public ::testing::Test {
protected:
    Radar* radar() { return w->findAny("Radar")->getComponent<Radar>(); }
    int layer(const tw::Ref<tw::GameObject>& g) { return g->layer(); }
    int radarLayer() { return w->layerByName("Radar"); }
    int hiddenLayer() { return w->layerByName("Invisible"); }

    twtest::TestWorld w{radarOptions()};
};

TEST_F(RadarTest, StartPlacesTwoFlatMarkersAt320PerStarAndParkingArea) {
    w.spawn(R"([
      {"name": "StarA", "tag": "Medal", "position": [10, 1, 20]},
      {"name": "StarB", "tag": "Medal", "position": [-30, 1, 50]},
      {"name": "Berth", "tag": "Parking", "position": [0, 0, 300]}
    ])");
    w.spawn(radarAt(320));
    w.stepFrame();
    const auto& m = radar()->markers();
    const auto& t = radar()->rimTwins();
    ASSERT_EQ(m.size(), 3u);
    ASSERT_EQ(t.size(), 3u);
    const char* owners[] = {"StarA", "StarB", nullptr};  // parking markers stay in the scene's root
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        tw::GameObject* owner = owners[i] ? w->findAny(owners[i]) : w->findAny("Berth");
        const tw::Vec3 at = owner->transform().position();
        for (const tw::GameObject* g : {m[i].get(), t[i].get()}) {
            EXPECT_EQ(g->parent(), owners[i] ? owner : nullptr);
            EXPECT_NEAR(g->transform().position().x, at.x, 1e-4);
            EXPECT_NEAR(g->transform().position().y, 320, 1e-4);
            EXPECT_NEAR(g->transform().position().z, at.z, 1e-4);
            // Lying flat: it faces straight down the radar camera's view.
            EXPECT_NEAR(g->transform().forward().y, -1, 1e-4);
        }
    }
    EXPECT_EQ(m[0]->name(), "RadarStarMarker(Clone)");
    EXPECT_EQ(m[2]->name(), "RadarParkingMarker(Clone)");
}

TEST_F(RadarTest, WithoutStarsOrParkingThereAreNoMarkers) {
    w.spawn(radarAt(320));
    w.simulate(0.5);
    EXPECT_TRUE(radar()->markers().empty());
    EXPECT_TRUE(radar()->rimTwins().empty());
}

TEST_F(RadarTest, FarMarkersShowOnTheRimPastThe3DDistance670) {
    struct Row {
        float radarY, parkingX;
        bool far;
    };
    const Row rows[] = {
        // radar height, parking x (the markers float at 320), drawn on the rim
        {320, 669.9f, false},  // just inside
        {320, 670, false},     // exactly 670 still counts as near
        {320, 670.5f, true},   // just outside
        {0, 600, true},        // horizontally inside, but 680 away counting the height
        {0, 580, false},       // 662 away with the height
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.parkingX);
        twtest::TestWorld rw{radarOptions()};  // a fresh scene per row
        rw.spawn(R"({"name": "Berth", "tag": "Parking", "position": [)" + std::to_string(r.parkingX) + R"(, 0, 0]})");
        rw.spawn(radarAt(r.radarY));
        rw.stepFrame();
        Radar* radar = rw->findAny("Radar")->getComponent<Radar>();
        ASSERT_EQ(radar->markers().size(), 1u);
        tw::GameObject* marker = radar->markers()[0].get();
        tw::GameObject* twin = radar->rimTwins()[0].get();
        const int shown = rw->layerByName("Radar"), hidden = rw->layerByName("Invisible");
        EXPECT_EQ(marker->layer(), r.far ? hidden : shown);
        EXPECT_EQ(twin->layer(), r.far ? shown : hidden);
        if (r.far) {
            // On the rim: switchDistance from (radar.x, 320, radar.z) towards the marker.
            const tw::Vec3 dir = (marker->transform().position() - tw::Vec3{0, r.radarY, 0}).normalized();
            const tw::Vec3 expected = tw::Vec3{0, 320, 0} + dir * 150;
            EXPECT_NEAR(tw::distance(twin->transform().position(), expected), 0, 1e-3);
        }
    }
}

TEST_F(RadarTest, CollectedStarsDropTheirPairsAndTheOthersKeepTheirPairing) {
    w.spawn(R"([
      {"name": "Star0", "tag": "Medal", "position": [0, 1, 10]},
      {"name": "Star1", "tag": "Medal", "position": [0, 1, 20]},
      {"name": "Star2", "tag": "Medal", "position": [0, 1, 30]},
      {"name": "Star3", "tag": "Medal", "position": [0, 1, 40]},
      {"name": "Berth", "tag": "Parking", "position": [0, 0, 900]}
    ])");
    w.spawn(radarAt(320));
    w.stepFrame();
    ASSERT_EQ(radar()->markers().size(), 5u);
    // Pairs stay together: a star's marker and twin share their star; a parking area's have none.
    auto pairedWell = [&] {
        const auto& m = radar()->markers();
        const auto& t = radar()->rimTwins();
        if (m.size() != t.size()) return false;
        for (size_t i = 0; i < m.size(); ++i)
            if (!m[i] || !t[i] || m[i]->parent() != t[i]->parent()) return false;
        return true;
    };

    // One star collected: its pair goes in the next frame.
    w->destroy(w->findAny("Star2"));
    w.stepFrame();  // destroyed at the end of this frame
    w.stepFrame();
    EXPECT_EQ(radar()->markers().size(), 4u);
    EXPECT_TRUE(pairedWell());
    EXPECT_EQ(radar()->markers()[2]->parent(), w->findAny("Star3"));

    // Two neighbours collected together: a pass stops at a second gone pair, so they go one
    // frame after the other.
    w->destroy(w->findAny("Star0"));
    w->destroy(w->findAny("Star1"));
    w.stepFrame();
    w.stepFrame();
    EXPECT_EQ(radar()->markers().size(), 3u);
    w.stepFrame();
    EXPECT_EQ(radar()->markers().size(), 2u);
    EXPECT_TRUE(pairedWell());
    EXPECT_EQ(radar()->markers()[0]->parent(), w->findAny("Star3"));
    // The far parking area is still switched every frame.
    EXPECT_EQ(radar()->markers()[1]->layer(), hiddenLayer());
    EXPECT_EQ(radar()->rimTwins()[1]->layer(), radarLayer());
}

// --- centred on the player's ship -----------------------------------------------------------

TEST_F(RadarTest, FollowsTheShipSoNearAndFarAreMeasuredFromIt) {
    w.spawn(R"([
      {"name": "Ship", "tag": "Player", "position": [0, 0, 0]},
      {"name": "Berth", "tag": "Parking", "position": [1500, 0, 0]}
    ])");
    w.spawn(radarAt(320));
    w.stepFrame();
    tw::GameObject* radarObj = w->findAny("Radar");
    EXPECT_NEAR(tw::distance(radarObj->transform().position(), {0, 320, 0}), 0, 1e-4);
    tw::GameObject* marker = radar()->markers()[0].get();
    tw::GameObject* twin = radar()->rimTwins()[0].get();
    EXPECT_EQ(marker->layer(), hiddenLayer());  // 1500 away from the ship: on the rim
    EXPECT_NEAR(twin->transform().position().x, 150, 1e-3);

    // The ship sails to within 670 of the berth: the radar comes along, its height kept, and
    // the berth shows as itself.
    w->findAny("Ship")->transform().setPosition({1000, 2, 30});
    w.stepFrame();
    EXPECT_NEAR(tw::distance(radarObj->transform().position(), {1000, 320, 30}), 0, 1e-3);
    EXPECT_EQ(marker->layer(), radarLayer());
    EXPECT_EQ(twin->layer(), hiddenLayer());

    // Past the berth the rim twin sits on the far side of the ship's new position.
    w->findAny("Ship")->transform().setPosition({2400, 0, 0});
    w.stepFrame();
    EXPECT_EQ(marker->layer(), hiddenLayer());
    EXPECT_NEAR(tw::distance(twin->transform().position(), {2250, 320, 0}), 0, 1e-3);
}

TEST_F(RadarTest, TheShipsMarkPointsWhereTheShipHeadsAndLiesFlat) {
    w.spawn(R"({"name": "Ship", "tag": "Player", "position": [0, 0, 0]})");
    w.spawn(R"({"name": "Radar", "position": [0, 320, 0], "components": [{"type": "Radar",
        "radarPrefab": {"template": "RadarParkingMarker"}, "starPrefab": {"template": "RadarStarMarker"},
        "switchDistance": 150, "helpTransform": "@Radar/RadarHelp", "shipMarker": "@Radar/ShipMark"}],
        "children": [{"name": "RadarHelp"}, {"name": "ShipMark", "position": [0, 1, 0]}]})");
    const tw::Vec3 rotations[] = {{0, 0, 0}, {0, 90, 0}, {0, 225, 0}, {8, 300, -12}};  // the last pitched and rolled
    for (tw::Vec3 r : rotations) {
        SCOPED_TRACE(std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.z));
        tw::GameObject* ship = w->findAny("Ship");
        ship->transform().setRotation(tw::Quat::euler(r));
        w.stepFrame();
        const tw::Transform& mark = w->findAny("ShipMark")->transform();
        tw::Vec3 heading = ship->transform().forward();
        heading.y = 0;
        heading = heading.normalized();
        EXPECT_NEAR(tw::distance(mark.forward(), heading), 0, 1e-3) << "points along the ship's heading";
        EXPECT_NEAR(mark.up().y, 1, 1e-4) << "lies flat for the camera looking down";
    }
}

TEST_F(RadarTest, RadarCameraMovesWithTheRadarKeepingItsOffset) {
    struct Row {
        const char* name;
        const char* objects;  // the camera and, where it names it, the camera switcher
        const char* camera;   // the camera's object
        tw::Vec3 expected;    // its position once the ship is at (300, 0, -80)
    };
    const Row rows[] = {
        // name, scene objects, camera, expected position
        {"by name, inactive (tutorial)",  // found although the tutorial keeps it switched off
         R"([{"name": "RadarCam", "active": false, "position": [25, 420, 340], "components": [{"type": "Camera"}]}])",
         "RadarCam", {305, 420, -80}},
        {"the switcher's radar camera",  // another name, given to the camera switcher
         R"([{"name": "MapCam", "position": [20, 420, 340], "components": [{"type": "Camera"}]},
             {"name": "RadarCam", "position": [20, 420, 340]},
             {"name": "Cams", "components": [{"type": "CamSwitchManager", "RadarCam": "@MapCam"}]}])",
         "MapCam", {300, 420, -80}},
        {"child of the radar",  // carried by the radar already, not moved twice
         nullptr, "RadarCam", {300, 420, -80}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        twtest::TestWorld rw{radarOptions()};
        rw.spawn(R"({"name": "Ship", "tag": "Player", "position": [0, 0, 0]})");
        if (r.objects) {
            rw.spawn(r.objects);
            rw.spawn(R"({"name": "Radar", "position": [20, 320, 340], "components": [{"type": "Radar",
                "radarPrefab": {"template": "RadarParkingMarker"}, "starPrefab": {"template": "RadarStarMarker"},
                "switchDistance": 150, "helpTransform": "@Radar/RadarHelp"}], "children": [{"name": "RadarHelp"}]})");
        } else {
            rw.spawn(R"({"name": "Radar", "position": [20, 320, 340], "components": [{"type": "Radar",
                "radarPrefab": {"template": "RadarParkingMarker"}, "starPrefab": {"template": "RadarStarMarker"},
                "switchDistance": 150, "helpTransform": "@Radar/RadarHelp"}],
                "children": [{"name": "RadarHelp"}, {"name": "RadarCam", "position": [0, 100, 0], "components": [{"type": "Camera"}]}]})");
        }
        rw.stepFrame();
        rw->findAny("Ship")->transform().setPosition({300, 0, -80});
        rw.stepFrame();
        rw.stepFrame();
        EXPECT_NEAR(tw::distance(rw->findAny(r.camera)->transform().position(), r.expected), 0, 1e-3);
        CamSwitchManager::instance = nullptr;
    }
}

// --- the destination arrow ------------------------------------------------------------------

TEST(PointerScriptTest, ArrowTurnsToTheFirstPointAndToTheNextOnceItIsRemoved) {
    twtest::TestWorld w;
    w.spawn(R"([
      {"name": "P1", "position": [100, 0, 0]}, {"name": "P2", "position": [0, 0, -100]}, {"name": "Elsewhere"},
      {"name": "arrow", "components": [{"type": "PointerScript", "_pos": ["@P1", "@P2"]}]}
    ])");
    w.stepFrame();
    PointerScript* p = PointerScript::instance.get();
    ASSERT_NE(p, nullptr);
    tw::Transform& t = w->findAny("arrow")->transform();
    EXPECT_NEAR(t.forward().x, 1, 1e-4);

    // A point that is not in the list changes nothing.
    p->call("RemovePos", w->findAny("Elsewhere"));
    w.stepFrame();
    EXPECT_EQ(p->_pos.size(), 2u);
    EXPECT_NEAR(t.forward().x, 1, 1e-4);

    p->call("RemovePos", w->findAny("P1"));
    w.stepFrame();
    ASSERT_EQ(p->_pos.size(), 1u);
    EXPECT_NEAR(t.forward().z, -1, 1e-4);

    // With no points left the arrow stays as it is.
    p->RemovePos(w->findAny("P2"));
    w.stepFrame();
    EXPECT_TRUE(p->_pos.empty());
    EXPECT_NEAR(t.forward().z, -1, 1e-4);
}

TEST(PointerScriptTest, InALevelTheArrowShowsItsFaceToTheViewAtEveryBearing) {
    twtest::TempDir dir;
    GameSession session(twtest::levelOptions(dir, 2));
    ASSERT_TRUE(session.start()) << session.error();
    for (int i = 0; i < 30; ++i) session.step(1.0f / 60);
    PointerScript* p = PointerScript::instance.get();
    ASSERT_TRUE(p && !p->_pos.empty() && p->_pos.front());
    tw::GameObject* arrow = p->gameObject();
    ASSERT_TRUE(arrow->parent() && !arrow->children().empty()) << "the arrow hangs in the view, its shape a child";
    tw::Transform& shape = arrow->children().front()->transform();
    tw::GameObject* berth = p->_pos.front().get();
    // Ahead, abeam either side and astern of the view: the berth where it was gave an edge
    // or the dark underside for every bearing but ahead.
    for (int deg = 0; deg < 360; deg += 45) {
        SCOPED_TRACE("bearing " + std::to_string(deg));
        const tw::Transform& view = arrow->parent()->transform();
        tw::Vec3 ahead = view.forward();
        ahead.y = 0;
        ahead = ahead.normalized();
        const tw::Vec3 side = tw::cross(tw::Vec3{0, 1, 0}, ahead);
        const float a = static_cast<float>(deg) * tw::kPi / 180;
        const tw::Vec3 bearing = ahead * std::cos(a) + side * std::sin(a);
        berth->transform().setPosition(arrow->transform().position() + bearing * 300 - tw::Vec3{0, 6, 0});
        session.step(1.0f / 60);
        tw::Vec3 toView = view.position() - arrow->transform().position();
        toView.y = 0;
        const tw::Vec3 face = shape.up();
        EXPECT_GT(face.y, 0.5f) << "face up";
        EXPECT_GT(tw::dot(face, toView.normalized()), 0.6f) << "and leaning to the view";
        // Read on the face as on a chart: ahead of the view is up the face, abeam across it.
        const tw::Vec3 tip = shape.forward();
        const float shown = std::atan2(tw::dot(tip, side), tw::dot(tip, tw::cross(side, face))) * 180 / tw::kPi;
        EXPECT_NEAR(std::remainder(shown - static_cast<float>(deg), 360.0f), 0, 3) << "pointing at the berth";
    }
}

// --- the binnacle ----------------------------------------------------------------------------

TEST(BinnacleTrackedObjectScriptTest, RegistersItsObjectAtStartUntilItIsDestroyed) {
    twtest::TestWorld w;
    w.spawn(R"([
      {"name": "BuoyIcon", "components": [{"type": "Image", "sprite": "buoyMarker"}]},
      {"name": "Buoy7", "components": [{"type": "BinnacleTrackedObjectScript", "radarMarkerImage": "@BuoyIcon"}]}
    ])");
    tw::GameObject* buoy = w->findAny("Buoy7");
    EXPECT_FALSE(w->binnacle().isTracked(buoy));  // not before its start
    w.stepFrame();
    ASSERT_TRUE(w->binnacle().isTracked(buoy));
    const auto tracked = w->binnacle().tracked();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].owner(), buoy);
    EXPECT_EQ(tracked[0].icon(), w->findAny("BuoyIcon")->getComponent<tw::Image>());
    EXPECT_EQ(tracked[0].sprite(), "buoyMarker");

    w->destroy(buoy);
    w.stepFrame();
    EXPECT_EQ(w->binnacle().size(), 0u);
}

}  // namespace
