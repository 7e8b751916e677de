// What the shipped scene and template files hold, read as the game reads them: every
// behaviour the game registers has a place in them, and the set pieces start as their rules
// expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "platform/Camera.h"
#include "platform/Http.h"
#include "platform/Light.h"
#include "level/IngameUiManager.h"
#include "platform/TypeRegistry.h"
#include "platform/Value.h"
#include "ship/BlinkingLight.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Every component type named anywhere in a scene or template file.
void collectTypes(const tw::Value& v, std::set<std::string>& out) {
    if (v.isObject()) {
        if (const tw::Value* t = v.find("type"); t && t->isString()) out.insert(t->asString());
        for (const auto& [key, child] : v.asObject()) collectTypes(child, out);
    } else if (v.isArray()) {
        for (const tw::Value& child : v.asArray()) collectTypes(child, out);
    }
}

std::vector<std::string> levelScenes() {
    std::vector<std::string> out;
    for (int n = 1; n <= 9; ++n) out.push_back("Level" + std::to_string(n));
    return out;
}

TEST(ShippedScenes, EveryRegisteredBehaviourHasAPlaceInASceneOrTemplate) {
    std::set<std::string> used;
    for (const char* folder : {"scenes", "templates", "bundles"}) {
        const fs::path dir = fs::path(TW_ASSET_DIR) / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            std::string err;
            const tw::Value v = tw::Value::loadJsonFile(entry.path().string(), &err);
            ASSERT_TRUE(err.empty()) << entry.path() << ": " << err;
            collectTypes(v, used);
        }
    }
    tw::TypeRegistry platform, game;
    tw::registerPlatformTypes(platform);
    registerGameTypes(game);
    const std::vector<std::string> platformNames = platform.names();
    std::vector<std::string> unused;
    for (const std::string& name : game.names()) {
        const bool isPlatform = std::find(platformNames.begin(), platformNames.end(), name) != platformNames.end();
        if (!isPlatform && !used.count(name)) unused.push_back(name);
    }
    std::string list;
    for (const std::string& name : unused) list += " " + name;
    EXPECT_TRUE(unused.empty()) << "registered but in no shipped scene or template:" << list;
}

// Odd-phase lights flash first, at once; the others wait 5 s in the dark, including those
// under objects that the level switches on later (the storm's lightning).
TEST(ShippedScenes, BlinkingLightsStartInTheirPhase) {
    for (const std::string& scene : levelScenes()) {
        SCOPED_TRACE(scene);
        twtest::TestWorld w;
        ASSERT_TRUE(w->loadSceneNow(scene));
        w.stepFrame();
        int lights = 0;
        for (const auto& o : w->objects()) {
            auto* blink = o->getComponent<BlinkingLight>();
            if (!blink) continue;
            auto* light = o->getComponent<tw::Light>();
            ASSERT_NE(light, nullptr) << o->name();
            if (o->activeInHierarchy()) {
                EXPECT_EQ(light->enabled(), blink->is_Odd) << o->name();
            } else if (!blink->is_Odd) {
                EXPECT_FALSE(light->enabled()) << o->name();
            }
            ++lights;
        }
        EXPECT_GT(lights, 0);
    }
}

// The complete screen's BONUS is the level's own, larger for the later voyages.
TEST(ShippedScenes, EveryLevelGivesACompletionBonusThatGrowsWithTheLevels) {
    int previous = 0;
    for (const std::string& scene : levelScenes()) {
        SCOPED_TRACE(scene);
        twtest::TestWorld w;
        ASSERT_TRUE(w->loadSceneNow(scene));
        w.stepFrame();
        IngameUiManager* hud = w->findObjectOfType<IngameUiManager>();
        ASSERT_NE(hud, nullptr);
        EXPECT_GT(hud->bonus_coins, previous);
        previous = hud->bonus_coins;
    }
}

// A ship that comes up to a shipped pontoon ferry crossing its route rides with it while it
// touches it, and the ride costs no hull: a platform made to carry ships is no obstacle to them.
TEST(ShippedScenes, APontoonFerryCarriesTheShipThatComesAgainstItUnharmed) {
    twtest::TestWorld w;
    ASSERT_TRUE(w->loadSceneNow("Level7"));
    w.stepFrame(0.02f);
    IngameUiManager* hud = w->findObjectOfType<IngameUiManager>();
    ASSERT_NE(hud, nullptr);
    tw::GameObject* ship = hud->playerObj.get();
    tw::GameObject* pontoon = w->findAny("Pontoon1");
    ASSERT_TRUE(ship && pontoon);
    // Just short of the ferry's south side as it leaves the west jetty, coming on slow ahead.
    const tw::Vec3 p = pontoon->transform().position();
    ship->transform().setPosition({p.x + 4, 0, p.z - 5 - 4.5f - 1});
    w->input().setAxis("Vertical", 0.3f);
    for (int i = 0; i < 200 && ship->parent() != pontoon; ++i) w.simulate(0.02, 0.02f);
    ASSERT_EQ(ship->parent(), pontoon) << "the ferry never took the ship";
    const tw::Vec3 from = pontoon->transform().position(), shipFrom = ship->transform().position();
    w.simulate(2, 0.02f);
    EXPECT_EQ(ship->parent(), pontoon) << "pushed off the ferry";
    const float travelled = pontoon->transform().position().x - from.x;
    EXPECT_GT(travelled, 4);
    EXPECT_GT(ship->transform().position().x - shipFrom.x, 0.8f * travelled) << "left behind";
    EXPECT_FLOAT_EQ(hud->hullLevel(), 1) << "riding the ferry cost hull";
}

// The river's shipyard gantry sets its pieces moving as the ship comes in from the sea, far
// enough out that the chase camera shows each piece at work: a piece that moves, turns, comes
// out or goes is on screen at some moment after it changed.
TEST(ShippedScenes, TheShipyardGantryPlaysInViewOfTheChaseCamera) {
    twtest::TestWorld w;
    ASSERT_TRUE(w->loadSceneNow("Level6"));
    w.stepFrame(0.02f);
    struct Piece {
        const char* name;
        tw::GameObject* obj;
        tw::Vec3 start;
        tw::Quat startRotation;
        bool shownAtStart;
        bool seen;
    };
    std::vector<Piece> pieces;
    for (const char* name : {"curveleft2", "curverot", "curveanim", "curveRight2", "curveRot", "cubemove", "platform2",
                             "platform3", "platform4", "platform5", "rotateplanks", "platform1_1", "platform1_2",
                             "rotateplanks2", "platform2_1", "platform2_2", "curve2_1", "circleround", "PinkCurve1_2",
                             "ramp", "platform3_anim", "circleround2"}) {
        tw::GameObject* g = w->findAny(name);
        ASSERT_NE(g, nullptr) << name;
        pieces.push_back({name, g, g->transform().position(), g->transform().rotation(), g->activeInHierarchy(), false});
    }
    const tw::Vec2 screen{1280, 720};
    w->input().setAxis("Vertical", 1);
    for (int frame = 0; frame < 600; ++frame) {
        w.stepFrame(0.02f);
        const tw::GameObject* camObj = w->mainCamera();
        ASSERT_NE(camObj, nullptr);
        const tw::Camera* cam = camObj->getComponent<tw::Camera>();
        for (Piece& p : pieces) {
            const tw::Transform& t = p.obj->transform();
            const bool atWork = t.position() != p.start || t.rotation() != p.startRotation ||
                                p.obj->activeInHierarchy() != p.shownAtStart;
            const tw::Vec3 at = cam->worldToScreenPoint(p.obj->transform().position(), screen);
            if (atWork && at.z > 0 && at.x >= 0 && at.x <= screen.x && at.y >= 0 && at.y <= screen.y) p.seen = true;
        }
    }
    for (const Piece& p : pieces) EXPECT_TRUE(p.seen) << p.name << " never at work in view";
}

// The long haul's harbour craft comes as a downloadable bundle; while it cannot come (no
// such server here) the craft the game ships with stays at its berth.
TEST(ShippedScenes, WithoutItsBundleTheHarbourKeepsTheBuiltInCraft) {
    twtest::TestWorld w;
    ASSERT_TRUE(w->loadSceneNow("Level8"));
    tw::GameObject* builtIn = w->findAny("HarbourCraftBuiltIn");
    ASSERT_NE(builtIn, nullptr);
    for (int i = 0; i < 30; ++i) {
        w.stepFrame();
        w->finishFetches();
    }
    EXPECT_TRUE(w->log().contains("nothing placed"));
    EXPECT_TRUE(builtIn->activeInHierarchy());
}

}  // namespace
