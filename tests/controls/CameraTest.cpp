// The four camera views, the radar's viewport, the follow camera and the sky tint, on a
// small level rig: HUD, sound manager, a ship with its anchors, cabin camera and hull, and
// the scene's cameras.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/CabinCanvasManager.h"
#include "controls/CamSwitchManager.h"
#include "controls/IntroCameraScript.h"
#include "controls/Orbit.h"
#include "controls/mainCam.h"
#include "level/HelpManager.h"
#include "level/IngameUiManager.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Material.h"
#include "platform/Prefs.h"
#include "platform/Renderer.h"
#include "platform/UiLayout.h"
#include "platform/World.h"
#include "support/ClassWideState.h"
#include "support/TestWorld.h"

namespace {

// The ship is part of the scene here (the HUD finds no "Player100" template to copy), so its
// cameras and hull are found on it by name, as on a ship copied from a real template (whose
// cabin camera is off). Another ship built from a template carries parts of the same names.
const char* kRig = R"([
  {"template": "SoundManager"},
  {"name": "HudFuel"}, {"name": "HudWheel"}, {"name": "HudLever", "components": [{"type": "ScrollBar"}]},
  {"name": "HUD", "components": [{"type": "IngameUiManager", "UI_To_Hide": ["@HudFuel", "@HudWheel", "@HudLever"]}]},
  {"name": "Ferry", "tag": "Ai", "position": [60, 0, 0], "children": [
     {"name": "CamPos", "position": [0, 5, -13]}, {"name": "SidePos", "position": [8, 3, 0]},
     {"name": "BodyMesh", "components": [{"type": "Renderer"}]}, {"name": "CabinCam", "components": [{"type": "Camera"}]}
  ]},
  {"name": "Ship", "tag": "Player", "position": [0, 0, 0], "rotation": [0, 30, 0], "children": [
     {"name": "CamPos", "position": [0, 5, -13]},
     {"name": "SidePos", "position": [8, 3, 0]},
     {"name": "BodyMesh", "components": [{"type": "Renderer", "mesh": "hull", "size": [3, 2, 9]}]},
     {"name": "CabinCam", "position": [0, 2.4, 0.3], "components": [{"type": "Camera", "enabled": false}]}
  ]},
  {"name": "OrbitCamera", "position": [0, 8, -20], "components": [
     {"type": "Camera"}, {"type": "Orbit", "enabled": false}]},
  {"name": "TopCam", "active": false, "position": [0, 80, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
  {"name": "RadarCam", "position": [0, 400, 0], "rotation": [90, 0, 0],
   "components": [{"type": "Camera", "cullingMask": ["Radar"], "rect": [0, 0, 0.2, 0.2]}]},
  {"name": "CabinCanvas", "components": [{"type": "Canvas", "renderMode": "camera"}, {"type": "CabinCanvasManager"}]},
  {"name": "CameraSwitch", "components": [{"type": "CamSwitchManager"}]}
])";

// Suites per class share the rig; each test builds it (with or without a running tutorial).
class CameraRig : public ::testing::Test {
protected:
    void build(bool tutorial = false) {
        // Any template the HUD looks for: none, so the rig's own ship is the player's.
        w->prefs().setInt("TruckID", 99);
        if (tutorial) {
            // The tutorial is running while its manager is live; it registers as it is created.
            tw::GameObject* tut = w.spawn(R"({"name": "Tutorial", "children": [{"name": "CameraHint"}]})");
            auto* help = tut->addComponent<HelpManager>();
            help->Camera = tut->findChild("CameraHint");
            HelpManager::instance = help;
        }
        w.spawn(kRig);
        w.stepFrame();
        hud = IngameUiManager::instance.get();
        sw = CamSwitchManager::instance.get();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(sw, nullptr);
    }
    void TearDown() override { twtest::resetClassWideState(); }

    /// A part of the player's ship, else a scene object.
    tw::GameObject* obj(const char* name) {
        if (tw::GameObject* g = w->findAny("Ship")->findChild(name)) return g;
        return w->findAny(name);
    }
    tw::Camera* cam(const char* name) { return obj(name)->getComponent<tw::Camera>(); }
    int buttonClicks() { return w->audio().countPlayed("button_click"); }

    twtest::TestWorld w;
    IngameUiManager* hud = nullptr;
    CamSwitchManager* sw = nullptr;
};

class CamSwitchManagerTest : public CameraRig {};
class CabinCanvasManagerTest : public CameraRig {};
class OrbitTest : public CameraRig {};

TEST_F(CamSwitchManagerTest, CreationEnablesOrbitHidesCabinOverlayAndStartShowsRadar) {
    ASSERT_NO_FATAL_FAILURE(build());
    EXPECT_TRUE(obj("OrbitCamera")->getComponent<Orbit>()->enabled());
    EXPECT_FALSE(obj("CabinCanvas")->activeSelf());
    EXPECT_TRUE(obj("RadarCam")->activeSelf());
    // The ship's parts were found on it by name.
    EXPECT_EQ(sw->cabin_camera.get(), obj("CabinCam"));
    EXPECT_EQ(sw->BodyMesh.get(), obj("BodyMesh"));
    EXPECT_EQ(sw->top_camera.get(), obj("TopCam"));
    EXPECT_EQ(sw->RadarCam.get(), cam("RadarCam"));
}

TEST_F(CamSwitchManagerTest, ViewsTableSetsCamerasOverlayRadarHullAndHud) {
    ASSERT_NO_FATAL_FAILURE(build());
    struct Row {
        int view;
        bool orbitOn, cabinActive, topActive, overlayActive;
        tw::Rect radar;
        bool hullShown, hudShown;
    };
    const Row rows[] = {
        // view, orbit camera, cabin camera, top camera, overlay, radar rect, hull, HUD list; outside,
        // the radar sits wholly on screen, between the lever and the corner buttons
        {1, false, true, false, true, CamSwitchManager::kRadarCabin, false, false},   // cabin: the console's screen, HUD hidden
        {2, true, false, false, false, {0.8f, 0.52f, 0.19f, 0.33f}, true, true},  // side: like behind, other anchor
        {3, false, false, true, false, {0.8f, 0.52f, 0.19f, 0.33f}, true, true},  // top
        {0, true, false, false, false, {0.8f, 0.52f, 0.19f, 0.33f}, true, true},  // behind, and everything undone from the cabin
        {1, false, true, false, true, CamSwitchManager::kRadarCabin, false, false},   // the cabin straight after behind
        {3, false, false, true, false, {0.8f, 0.52f, 0.19f, 0.33f}, true, true},  // cabin to top restores the HUD and hull
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.view);
        hud->camCount = r.view;
        sw->SwitchCamera();
        EXPECT_EQ(cam("OrbitCamera")->enabled(), r.orbitOn);
        EXPECT_EQ(obj("CabinCam")->activeSelf(), r.cabinActive);
        // The ship keeps its cabin camera switched off until the cabin view needs it.
        EXPECT_EQ(cam("CabinCam")->isActiveAndEnabled(), r.cabinActive);
        EXPECT_EQ(obj("TopCam")->activeSelf(), r.topActive);
        EXPECT_EQ(obj("CabinCanvas")->activeSelf(), r.overlayActive);
        EXPECT_EQ(cam("RadarCam")->rect, r.radar);
        EXPECT_EQ(obj("BodyMesh")->getComponent<tw::Renderer>()->enabled(), r.hullShown);
        EXPECT_EQ(obj("HudFuel")->activeSelf(), r.hudShown);
        EXPECT_EQ(obj("HudWheel")->activeSelf(), r.hudShown);
    }
}

TEST_F(CamSwitchManagerTest, CameraButtonCyclesThroughFourViewsWithASoundEach) {
    ASSERT_NO_FATAL_FAILURE(build());
    const int before = buttonClicks();
    const int expected[] = {1, 2, 3, 0};
    for (int v : expected) {
        hud->SwitchCamCount();
        EXPECT_EQ(hud->camCount, v);
    }
    EXPECT_EQ(buttonClicks() - before, 4);
    EXPECT_TRUE(cam("OrbitCamera")->enabled());
    EXPECT_FALSE(obj("TopCam")->activeSelf());
}

TEST_F(CamSwitchManagerTest, ViewNumberOutsideTheTableOnlyPlaysTheSound) {
    ASSERT_NO_FATAL_FAILURE(build());
    hud->camCount = 1;
    sw->SwitchCamera();
    const int before = buttonClicks();
    hud->camCount = 7;
    sw->SwitchCamera();
    EXPECT_EQ(buttonClicks() - before, 1);
    EXPECT_TRUE(obj("CabinCam")->activeSelf());
    EXPECT_EQ(cam("RadarCam")->rect, CamSwitchManager::kRadarCabin);
}

TEST_F(CamSwitchManagerTest, OutsideTheRadarFillsTheHudBezelOnEveryScreenShape) {
    ASSERT_NO_FATAL_FAILURE(build());
    tw::GameObject* canvas = w.spawn(R"({"name": "Hud", "components": [{"type": "Canvas",
        "referenceResolution": [1920, 1080], "screenMatchMode": "shrink"}], "children": [{"name": "RadarFrame",
        "position": [-205, -330, 0], "components": [{"type": "Image", "size": [360, 360], "anchor": [1, 1]}]}]})");
    tw::GameObject* frame = canvas->findChild("RadarFrame");
    sw->radarFrame = frame;
    for (tw::Vec2 screen : {tw::Vec2{1024, 768}, tw::Vec2{1280, 720}, tw::Vec2{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        w->input().setScreenSize(screen);
        hud->camCount = 0;
        sw->SwitchCamera();
        w.stepFrame();
        EXPECT_TRUE(frame->activeSelf());
        const auto want = tw::UiLayout::screenRect(frame, screen);
        ASSERT_TRUE(want);
        const tw::Rect got = cam("RadarCam")->rect;
        EXPECT_NEAR(got.x * screen.x, want->x, 0.5f);
        EXPECT_NEAR(got.y * screen.y, want->y, 0.5f);
        EXPECT_NEAR(got.width * screen.x, got.height * screen.y, 0.5f) << "square, so the bezel's screen is round";
        EXPECT_NEAR((got.x + got.width) * screen.x, screen.x - 25 * want->width / 360, 0.5f) << "at the right edge";

        // The cabin's console screen is its own; the bezel goes with the outside views. It
        // stays where the console's screen is drawn: as far from the middle as at 16:9 in
        // units of the screen's height, the same size in pixels.
        hud->camCount = 1;
        sw->SwitchCamera();
        w.stepFrame();
        const tw::Rect cabin = cam("RadarCam")->rect, wide = CamSwitchManager::kRadarCabin;
        EXPECT_EQ(cabin, CamSwitchManager::radarCabin(screen));
        EXPECT_NEAR((cabin.x - 0.5f) * screen.x / screen.y, (wide.x - 0.5f) * 16 / 9, 1e-4f);
        EXPECT_NEAR(cabin.width * screen.x / screen.y, wide.width * 16 / 9, 1e-4f);
        EXPECT_EQ(cabin.y, wide.y);
        EXPECT_FALSE(frame->activeSelf());
    }
    // No radar (the tutorial has not shown it yet): no empty bezel either.
    obj("RadarCam")->setActive(false);
    hud->camCount = 0;
    sw->SwitchCamera();
    w.stepFrame();
    EXPECT_FALSE(frame->activeSelf());
}

TEST_F(CabinCanvasManagerTest, CabinOverlayBindsToTheCabinCameraWhenFirstShown) {
    ASSERT_NO_FATAL_FAILURE(build());
    hud->camCount = 1;
    sw->SwitchCamera();
    w.stepFrame();  // the overlay's start runs once it is active
    auto* canvas = obj("CabinCanvas")->getComponent<tw::Canvas>();
    EXPECT_EQ(canvas->worldCamera.get(), cam("CabinCam"));
}

TEST(ShipCabinCamera, EveryShipsCabinLooksOutWithoutTheRadarsMarkers) {
    // The radar's markers hang high over the stars on their own layers; from the helm they
    // would float in the sky ahead.
    for (const char* ship : {"Player1", "Player2", "Player3", "Player4", "Player5"}) {
        SCOPED_TRACE(ship);
        twtest::TestWorld w;
        w.spawn(std::string(R"({"template": ")") + ship + R"(", "name": "Ship"})");
        tw::GameObject* cabin = w->findAny("CabinCam");
        ASSERT_NE(cabin, nullptr);
        const auto mask = static_cast<unsigned>(cabin->getComponent<tw::Camera>()->cullingMask);
        for (std::string_view hidden : {"Radar", "Invisible"})
            for (int layer = 0; layer < 32; ++layer) {
                if (w->layerName(layer) != hidden) continue;
                EXPECT_EQ((mask >> layer) & 1u, 0u) << hidden;
            }
        EXPECT_EQ(mask & 1u, 1u) << "the world itself stays in view";
    }
}

TEST_F(CamSwitchManagerTest, DuringTheTutorialRadarWaitsAndTopViewEndsTheCameraLesson) {
    ASSERT_NO_FATAL_FAILURE(build(true));
    EXPECT_FALSE(obj("RadarCam")->activeSelf());

    // The cabin view leaves the HUD to the tutorial, all but the main lever: the cabin has its own.
    hud->camCount = 1;
    sw->SwitchCamera();
    EXPECT_TRUE(obj("HudFuel")->activeSelf());
    EXPECT_FALSE(obj("HudLever")->activeSelf());

    w->time().timeScale = 0.1f;
    hud->camCount = 3;
    sw->SwitchCamera();
    EXPECT_FLOAT_EQ(w->time().timeScale, 1);
    EXPECT_FALSE(obj("CameraHint")->activeSelf());
    EXPECT_TRUE(obj("TopCam")->activeSelf());
    EXPECT_TRUE(obj("HudLever")->activeSelf()) << "back out of the cabin";
}

// --- the follow camera ---------------------------------------------------------------------

float yawOf(const tw::GameObject* g) { return g->transform().eulerAngles().y; }

TEST_F(OrbitTest, TakesTheGameValuesAndTheBehindAnchorBeforeTheFirstFrame) {
    ASSERT_NO_FATAL_FAILURE(build());
    Orbit* o = Orbit::instance.get();
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->height, 3.5f);
    EXPECT_FLOAT_EQ(o->distance, 10);
    EXPECT_FLOAT_EQ(o->damp_height, 10);
    EXPECT_FLOAT_EQ(o->damp_rotation, 3);
    EXPECT_EQ(o->player.get(), obj("CamPos"));
}

TEST_F(OrbitTest, ClosesOneSixthOfTheHeightAndOneTwentiethOfTheYawPerFrameAt60Hz) {
    ASSERT_NO_FATAL_FAILURE(build());
    tw::GameObject* camObj = obj("OrbitCamera");
    tw::GameObject* anchor = obj("CamPos");
    // Ship yaw 30: the anchor's too. Put the camera 20° short of it, 6 units low.
    camObj->transform().setPosition({0, anchor->transform().position().y + 3.5f - 6, -20});
    camObj->transform().setEulerAngles({0, 10, 0});
    const float y0 = camObj->transform().position().y;
    const float wanted = anchor->transform().position().y + 3.5f;
    w.stepFrame(1.0f / 60);
    EXPECT_NEAR(camObj->transform().position().y, y0 + (wanted - y0) / 6, 1e-3);
    EXPECT_NEAR(yawOf(camObj), 10 + 20.0f / 20, 1e-2);
}

TEST_F(OrbitTest, SettlesTenBehindAndThreeAndAHalfAboveInBothOutsideViews) {
    ASSERT_NO_FATAL_FAILURE(build());
    struct Row {
        int view;
        const char* anchor;
        float yawOffset;
    };
    const Row rows[] = {
        // view, anchor, yaw of the camera relative to the anchor's
        {0, "CamPos", 0},    // behind, straight
        {2, "SidePos", 35},  // side: 35° off the line behind the side anchor
        {1, "SidePos", 35},  // cabin: the orbit still follows the side anchor, only its camera is off
        {3, "CamPos", 0},    // top: back to the behind anchor
    };
    tw::GameObject* camObj = obj("OrbitCamera");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.view);
        hud->camCount = r.view;
        w.simulate(8);
        const tw::Transform& a = obj(r.anchor)->transform();
        const tw::Vec3 off = camObj->transform().position() - a.position();
        EXPECT_NEAR(std::hypot(off.x, off.z), 10, 0.05);
        EXPECT_NEAR(off.y, 3.5f, 0.05);
        EXPECT_NEAR(std::remainder(yawOf(camObj) - (a.eulerAngles().y + r.yawOffset), 360.0f), 0, 0.5);
        EXPECT_FLOAT_EQ(Orbit::instance->rot_offset.y, -r.yawOffset);
        EXPECT_EQ(Orbit::instance->player.get(), obj(r.anchor));
        // It looks at the anchor.
        const tw::Vec3 toAnchor = (a.position() - camObj->transform().position()).normalized();
        EXPECT_GT(tw::dot(camObj->transform().forward(), toAnchor), 0.999f);
    }
}

TEST_F(OrbitTest, LerpAngleTakesTheShorterWayRound) {
    struct Row {
        float from, to, t, expected;
    };
    const Row rows[] = {
        // from, to, fraction, result
        {350, 10, 0.5f, 360},  // through 0, not through 180
        {10, 350, 0.5f, 0},    // and back the same way
        {0, 90, 0.25f, 22.5f}, // plain
        {0, 90, 2, 90},        // fraction clamped to 1
        {0, 90, -1, 0},        // and to 0
        {170, -170, 0.5f, 180},// across ±180
    };
    for (const Row& r : rows) EXPECT_NEAR(Orbit::lerpAngle(r.from, r.to, r.t), r.expected, 1e-3) << r.from << "→" << r.to;
}

TEST_F(OrbitTest, WithoutCamPosTheCameraStaysWhereItIs) {
    tw::GameObject* c = w.spawn(R"({"name": "OrbitCamera", "position": [1, 2, 3], "components": [{"type": "Orbit"}]})");
    w.simulate(1);
    EXPECT_EQ(c->transform().position(), (tw::Vec3{1, 2, 3}));
}

// --- the opening shot --------------------------------------------------------------------------

TEST(IntroCameraScriptTest, IntroCamHandsOverWhileTheScreenIsBlackOthersSwitchThemselvesOff) {
    twtest::TestWorld w;
    w.spawn(R"([
      {"name": "IntroCam", "components": [{"type": "IntroCameraScript", "camObj": ["@ShotA", "@ShotB"]}]},
      {"name": "ShotA"}, {"name": "ShotB", "active": false},
      {"name": "OtherShot", "components": [{"type": "IntroCameraScript"}]}
    ])");
    w.stepFrame();
    w->findAny("IntroCam")->getComponent<IntroCameraScript>()->showEyesBlink();
    w->findAny("OtherShot")->getComponent<IntroCameraScript>()->showEyesBlink();
    w.simulate(2.9);
    EXPECT_TRUE(w->findAny("ShotA")->activeSelf());
    EXPECT_FALSE(w->findAny("ShotB")->activeSelf());
    EXPECT_TRUE(w->findAny("OtherShot")->activeSelf());
    w.simulate(0.2);
    EXPECT_FALSE(w->findAny("ShotA")->activeSelf());
    EXPECT_TRUE(w->findAny("ShotB")->activeSelf());
    EXPECT_TRUE(w->findAny("IntroCam")->activeSelf());
    EXPECT_FALSE(w->findAny("OtherShot")->activeSelf());
}

// --- the sky tint -----------------------------------------------------------------------------

TEST(mainCamTest, SkyTintFollowsThePitchAndGoesDarkAboveTheHorizon) {
    struct Row {
        float pitch;       // camera Euler x, degrees (positive looks down)
        float tintAfter;   // "_Tint" grey level after one frame
        bool nightAfter;
    };
    const float q25 = 2 * std::asin(0.25f) * tw::kRad2Deg;  // |q.x| = 0.25
    const float q75 = 2 * std::asin(0.75f) * tw::kRad2Deg;  // |q.x| = 0.75
    const Row rows[] = {
        // pitch, tint, night
        {0, 1, false},        // level: the white of the start stays
        {q25, 0.5f, false},   // |q| 0.25 → 0.5 grey
        {0, 0.5f, false},     // level again: the last tint stays
        {q75, 0.5f, false},   // |q| 0.75 → 2 × (1 − 0.75)
        {-20, 2 * std::sin(10 * tw::kDeg2Rad), true},  // looking up: tinted by the pitch once more, night from now
        {30, 0, false},       // the frame after night is dark, whatever the pitch
        {30, 2 * std::sin(15 * tw::kDeg2Rad), false},  // then the pitch counts again
    };
    twtest::TestWorld w;
    tw::GameObject* c = w.spawn(R"({"name": "Main Camera", "components": [{"type": "mainCam", "_sky": {"name": "TestSky"}}]})");
    tw::Material* sky = w->materials().find("TestSky");
    ASSERT_NE(sky, nullptr);
    auto* mc = c->getComponent<mainCam>();
    for (const float heading : {0.0f, 90.0f, 180.0f, 250.0f}) {
        SCOPED_TRACE(heading);  // the sky is as bright whichever way the camera faces
        mc->isNight = false;
        mc->xFactor = 1;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.pitch);
            c->transform().setEulerAngles({r.pitch, heading, 0});
            w.stepFrame();
            const tw::Color t = sky->getColor("_Tint");
            EXPECT_NEAR(t.r, r.tintAfter, 1e-4);
            EXPECT_NEAR(t.g, r.tintAfter, 1e-4);
            EXPECT_FLOAT_EQ(t.a, 1);
            EXPECT_EQ(mc->isNight, r.nightAfter);
        }
    }
}

}  // namespace
