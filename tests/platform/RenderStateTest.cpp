// Rendering state: which renderers a camera sees (frustum, layers, enabled cameras, the
// viewport's shape), materials shared by name and the renderer's own copy, and the camera
// and light fields scene files set.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/FieldReader.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

using tw::Vec2;
using tw::Vec3;

// A behaviour holding a material from the scene, as the sky tint and the wake do.
class SkyTint : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "SkyTint"; }
    void fields(tw::FieldReader& f) override { f.field("_sky", sky); }
    tw::Material* sky = nullptr;
};

// One camera at the origin looking along +z (60° vertical, 16:9 screen, clip 0.3 ... 1000)
// and one 1 m box whose placement each case sets.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.spawn(R"([{"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]},
                    {"name": "Box", "components": [{"type": "Renderer", "mesh": "box"}]}])");
        cam = w->find("Main")->getComponent<tw::Camera>();
        box = w->find("Box")->getComponent<tw::Renderer>();
    }
    twtest::TestWorld w;
    tw::Camera* cam = nullptr;
    tw::Renderer* box = nullptr;
};

TEST_F(RendererTest, FrustumDecidesAgainstTheCameraPose) {
    // At z = 10 the view reaches x = ±10 tan 30° × 16/9 = ±10.26 and y = ±5.77.
    struct Case {
        Vec3 position;
        Vec3 size;
        bool visible;
    };
    const Case cases[] = {
        // position, box size, visible
        {{0, 0, 10}, {1, 1, 1}, true},        // straight ahead
        {{0, 0, -10}, {1, 1, 1}, false},      // behind the camera
        {{0, 0, 0.1f}, {0.1f, 0.1f, 0.1f}, false},  // closer than the near plane
        {{0, 0, 1200}, {1, 1, 1}, false},     // past the far plane
        {{30, 0, 10}, {1, 1, 1}, false},      // off to the right
        {{0, 9, 10}, {1, 1, 1}, false},       // above the top edge
        {{11.5f, 0, 10}, {4, 1, 1}, true},    // centre outside, one edge inside: still seen
        {{9.9f, 0, 10}, {1, 1, 1}, true},     // just inside the wider horizontal edge
        {{0, 0, 0}, {50, 50, 50}, true},      // the camera inside the box
    };
    for (const Case& c : cases) {
        box->gameObject()->transform().setPosition(c.position);
        box->size = c.size;
        EXPECT_EQ(box->isVisible(), c.visible) << c.position.x << "," << c.position.y << "," << c.position.z;
    }
    // Turning the camera round sees what was behind it.
    box->size = {1, 1, 1};
    box->gameObject()->transform().setPosition({0, 0, -10});
    cam->gameObject()->transform().setEulerAngles({0, 180, 0});
    EXPECT_TRUE(box->isVisible());
}

// The renderer asks a ball round its box first and the corners only where the ball leaves it
// open: the answer must be the corners' answer everywhere, edges of the view included, far from
// the origin, for turned and stretched boxes and for both kinds of camera.
TEST_F(RendererTest, TheBallRoundTheBoxNeverAnswersOtherwiseThanItsCorners) {
    const Vec2 screen = w->input().screenSize();
    tw::Transform& ct = cam->gameObject()->transform();
    ct.setPosition({1500, 4, -800});
    ct.setEulerAngles({10, 35, 0});
    tw::Transform& bt = box->gameObject()->transform();
    bt.setEulerAngles({0, 20, 5});
    bt.setLocalScale({2, 0.5f, 1});
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        cam->orthographicSize = 6;
        int ins = 0, outs = 0, unsure = 0;
        for (int i = -30; i <= 30; ++i)
            for (int j = -12; j <= 12; ++j)
                for (float along : {-2.0f, 0.2f, 0.5f, 3.0f, 20.0f, 999.0f, 1003.0f}) {
                    // A grid across the view at each distance, reaching past its edges.
                    const Vec3 local{static_cast<float>(i) * 0.047f * (along + 1), static_cast<float>(j) * 0.05f * (along + 1), along};
                    bt.setPosition(ct.transformPoint(local));
                    const tw::WorldPose pose = bt.worldPose();
                    const auto ball = cam->seesBall(pose.point(box->center), tw::scale(pose.scale, box->size * 0.5f).length(), screen);
                    (ball == tw::Camera::Ball::In ? ins : ball == tw::Camera::Ball::Out ? outs : unsure)++;
                    ASSERT_EQ(box->isVisible(), cam->sees(box->worldCorners(), screen))
                        << (ortho ? "orthographic " : "perspective ") << local.x << "," << local.y << "," << local.z;
                }
        EXPECT_GT(ins, 0);
        EXPECT_GT(outs, 0);
        EXPECT_GT(unsure, 0) << "the sweep reaches the edges, where only the corners decide";
    }
}

TEST_F(RendererTest, OnlyActiveEnabledCamerasThatDrawTheLayerSeeIt) {
    box->gameObject()->transform().setPosition({0, 0, 10});
    ASSERT_TRUE(box->isVisible());

    cam->setEnabled(false);
    EXPECT_FALSE(box->isVisible());  // no enabled camera: nothing is seen

    // A radar camera high above, looking down, drawing only "Radar".
    w.spawn(R"({"name": "RadarCam", "position": [0, 320, 10], "rotation": [90, 0, 0],
                "components": [{"type": "Camera", "cullingMask": ["Radar"], "rect": [0.8, 0.6, 1, 0.3]}]})");
    EXPECT_FALSE(box->isVisible());  // Default layer: not drawn by the radar
    box->gameObject()->setLayer(w->layerByName("Radar"));
    EXPECT_TRUE(box->isVisible());
    box->gameObject()->setLayer(w->layerByName("Invisible"));
    EXPECT_FALSE(box->isVisible());
    box->gameObject()->setLayer(w->layerByName("Radar"));

    w->find("RadarCam")->setActive(false);
    EXPECT_FALSE(box->isVisible());
    w->findAny("RadarCam")->setActive(true);
    box->setEnabled(false);  // a hidden hull is seen by nobody
    EXPECT_FALSE(box->isVisible());
}

TEST_F(RendererTest, ViewportRectIsClippedToTheScreenAndShapesTheView) {
    const Vec2 screen{1920, 1080};
    struct Case {
        tw::Rect rect;
        tw::Rect pixels;
    };
    const Case cases[] = {
        // viewport (x, y, w, h), pixel rect
        {{0, 0, 1, 1}, {0, 0, 1920, 1080}},            // full screen
        {{0.8f, 0.6f, 1, 0.3f}, {1536, 648, 384, 324}},  // the radar in outside views: past the right edge, clipped
        {{0, 0.04f, 1, 0.3f}, {0, 43.2f, 1920, 324}},  // the radar strip of the cabin view
        {{1.2f, 0, 0.5f, 1}, {1920, 0, 0, 1080}},      // wholly off screen: empty
    };
    for (const Case& c : cases) {
        cam->rect = c.rect;
        tw::Rect p = cam->pixelRect(screen);
        EXPECT_NEAR(p.x, c.pixels.x, 1e-2f);
        EXPECT_NEAR(p.y, c.pixels.y, 1e-2f);
        EXPECT_NEAR(p.width, c.pixels.width, 1e-2f);
        EXPECT_NEAR(p.height, c.pixels.height, 1e-2f);
    }
    // The narrow radar rectangle (aspect 1.19) sees less to the side than the full screen.
    box->gameObject()->transform().setPosition({8.5f, 0, 10});
    cam->rect = {0, 0, 1, 1};
    EXPECT_TRUE(box->isVisible());
    cam->rect = {0.8f, 0.6f, 1, 0.3f};
    EXPECT_FALSE(box->isVisible());
    cam->rect = {1.2f, 0, 0.5f, 1};  // an empty viewport sees nothing
    box->gameObject()->transform().setPosition({0, 0, 10});
    EXPECT_FALSE(box->isVisible());

    // A point straight ahead lands in the middle of the viewport.
    cam->rect = {0.8f, 0.6f, 1, 0.3f};
    Vec3 s = cam->worldToScreenPoint({0, 0, 10}, screen);
    EXPECT_NEAR(s.x, 1536 + 192, 1e-2f);
    EXPECT_NEAR(s.y, 648 + 162, 1e-2f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
}

// isVisible answers from the box's bounding sphere where that settles it; it must give the
// corner by corner answer of Camera::sees for every box, most of all the ones lying across a
// plane of the view. Cameras and boxes sit under turned and scaled parents, with perspective
// and orthographic views of many shapes on screens of many shapes.
TEST(RendererVisibility, AnswersAsTheCornersDoForRandomBoxesAndCameras) {
    twtest::TestWorld w;
    w.spawn(R"([{"name": "Rig", "children": [{"name": "Eye", "components": [{"type": "Camera"}]}]}, {"name": "Rig2"},
                {"name": "Holder", "children": [{"name": "Box", "components": [{"type": "Renderer"}]}]}])");
    tw::Camera* cam = w->find("Eye")->getComponent<tw::Camera>();
    tw::Renderer* box = w->find("Box")->getComponent<tw::Renderer>();
    tw::GameObject* rigs[] = {w->find("Rig"), w->find("Rig2")};
    tw::Transform& eye = cam->gameObject()->transform();
    tw::Transform& holder = w->find("Holder")->transform();
    tw::Transform& boxT = box->gameObject()->transform();

    std::mt19937 rng(20261226);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto vec = [&](float a, float b) { return Vec3{uni(a, b), uni(a, b), uni(a, b)}; };
    auto angles = [&] { return vec(-180, 180); };
    auto chance = [&](float p) { return uni(0, 1) < p; };

    // The camera's pose, shape and screen, each drawn alone or all together; often nothing
    // changes, so boxes meet a camera that was asked before.
    Vec2 screen{1920, 1080};
    enum Change { kNothing, kRig, kEye, kParent, kFov, kOrthoSize, kOrtho, kRect, kScreen, kClip, kAll, kChanges };
    auto change = [&](int what) {
        tw::Transform& rig = cam->gameObject()->parent()->transform();
        if (what == kRig || what == kAll) {
            rig.setLocalPosition(vec(-500, 500));
            rig.setLocalEulerAngles(angles());
            rig.setLocalScale(chance(0.5f) ? Vec3{1, 1, 1} : vec(0.2f, 3));
        }
        if (what == kEye || what == kAll) {
            eye.setLocalPosition(vec(-20, 20));
            eye.setLocalEulerAngles(angles());
        }
        if (what == kParent) cam->gameObject()->setParent(rigs[cam->gameObject()->parent() == rigs[0]], chance(0.5f));
        if (what == kOrtho || what == kAll) cam->orthographic = chance(0.2f);
        if (what == kFov || what == kAll) cam->fieldOfView = uni(5, 170);
        if (what == kOrthoSize || what == kAll) cam->orthographicSize = uni(0.5f, 200);
        if (what == kClip || what == kAll) {
            cam->nearClipPlane = chance(0.1f) ? uni(0.5f, 2) * 1000 : uni(0.01f, 5);  // sometimes past the far plane
            cam->farClipPlane = uni(10, 2000);
        }
        if (what == kRect || what == kAll)
            cam->rect = chance(0.7f) ? tw::Rect{0, 0, 1, 1} : tw::Rect{uni(-0.2f, 0.9f), uni(-0.2f, 0.9f), uni(0, 1.2f), uni(0, 1.2f)};
        if (what == kScreen || what == kAll) {
            screen = {uni(100, 4000), uni(100, 3000)};
            w->input().setScreenSize(screen);
        }
    };
    change(kAll);

    int seen = 0, hidden = 0, across = 0;
    for (int i = 0; i < 40000; ++i) {
        change(chance(0.3f) ? kNothing : std::uniform_int_distribution<int>(kNothing, kChanges - 1)(rng));

        // The box: parent, own pose, centre and size.
        holder.setLocalPosition(vec(-50, 50));
        holder.setLocalEulerAngles(angles());
        holder.setLocalScale(chance(0.3f) ? Vec3{1, 1, 1} : vec(-2, 4));
        boxT.setLocalEulerAngles(angles());
        boxT.setLocalScale(chance(0.5f) ? Vec3{1, 1, 1} : vec(0.1f, 3));
        box->center = chance(0.5f) ? Vec3{} : vec(-3, 3);
        box->size = chance(0.1f) ? vec(0, 0.01f) : vec(0.01f, chance(0.2f) ? 100.0f : 10.0f);
        if (chance(0.02f)) box->size = {};  // a point

        // Mostly close to a plane of the view, some anywhere.
        const tw::WorldPose view = eye.worldPose();
        const float far = cam->farClipPlane, asp = std::max(cam->aspect(screen), 0.01f);
        const float z = uni(0, far * 1.1f);
        const float hy = cam->orthographic ? cam->orthographicSize : z * std::tan(cam->fieldOfView * 0.5f * tw::kDeg2Rad);
        const float hx = hy * asp;
        const float reach = box->size.length() * uni(0, 3);
        Vec3 p{uni(-hx, hx), uni(-hy, hy), z};
        switch (i % 7) {
            case 0: p.x = hx + uni(-reach, reach); break;
            case 1: p.x = -hx + uni(-reach, reach); break;
            case 2: p.y = hy + uni(-reach, reach); break;
            case 3: p.y = -hy + uni(-reach, reach); break;
            case 4: p.z = (chance(0.5f) ? cam->nearClipPlane : far) + uni(-reach, reach); break;
            case 5: p = vec(-far, far); break;
            default: break;  // inside
        }
        boxT.setPosition(view.position + view.rotation * p);

        const bool visible = box->isVisible();
        // The camera keeps its view while nothing of it changes: setting its place again, to
        // the same values, makes it work the view out anew for the answer to compare with.
        eye.setLocalPosition(eye.localPosition());
        const bool expected = cam->sees(box->worldCorners(), screen);
        ASSERT_EQ(visible, expected) << "case " << i;
        (expected ? seen : hidden)++;
        std::array<Vec3, 8> middle;
        middle.fill(boxT.transformPoint(box->center));
        if (expected && !cam->sees(middle, screen)) ++across;  // seen, though its centre is not
    }
    // Both answers came up often, and many seen boxes lay across a plane.
    EXPECT_GT(seen, 10000);
    EXPECT_GT(hidden, 10000);
    EXPECT_GT(across, 3000);
}

TEST(Material, RenderersShareMaterialsByNameAndTintTheirOwnCopy) {
    twtest::TestWorld w;
    w->types().add<SkyTint>("SkyTint");
    w.spawn(R"([
        {"name": "ParkHere", "components": [{"type": "Renderer", "mesh": "plane",
          "material": {"name": "Parking", "colors": {"_TintColor": [0, 1, 1, 0.3]}, "renderQueue": 3000}}]},
        {"name": "ParkHere2", "components": [{"type": "Renderer", "mesh": "plane",
          "material": {"name": "Parking", "colors": {"_TintColor": [1, 0, 0, 1]}}}]},
        {"name": "Wake", "components": [{"type": "Renderer", "material": "Parking", "color": [0.5, 0.5, 0.5, 1]}]},
        {"name": "Sky", "components": [{"type": "SkyTint", "_sky": "SkyMat"}]}
    ])");
    auto* a = w->find("ParkHere")->getComponent<tw::Renderer>();
    auto* b = w->find("ParkHere2")->getComponent<tw::Renderer>();
    auto* c = w->find("Wake")->getComponent<tw::Renderer>();
    ASSERT_NE(a->sharedMaterial(), nullptr);
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial(), c->sharedMaterial());
    EXPECT_EQ(a->sharedMaterial(), w->materials().find("Parking"));
    // The second definition does not reset the first.
    EXPECT_EQ(a->sharedMaterial()->getColor("_TintColor"), tw::Color(0, 1, 1, 0.3f));
    EXPECT_EQ(a->sharedMaterial()->renderQueue, 3000);

    // A change to the shared material shows on every renderer using it.
    a->sharedMaterial()->setColor("_TintColor", {1, 1, 1, 0.5f});
    EXPECT_EQ(b->drawColor(), tw::Color(1, 1, 1, 0.5f));
    EXPECT_EQ(c->drawColor(), tw::Color(0.5f, 0.5f, 0.5f, 0.5f));  // times the renderer's own colour

    // Tinting one renderer's material copies it first: the others keep the shared colour.
    a->material()->setColor("_TintColor", {0, 1, 0, 0.3f});
    EXPECT_EQ(a->drawColor(), tw::Color(0, 1, 0, 0.3f));
    EXPECT_EQ(b->drawColor(), tw::Color(1, 1, 1, 0.5f));
    EXPECT_EQ(a->material(), a->material());  // one copy, made once
    EXPECT_EQ(a->material()->renderQueue, 3000);

    // A behaviour's material field names the same library.
    auto* sky = w->find("Sky")->getComponent<SkyTint>();
    ASSERT_NE(sky->sky, nullptr);
    EXPECT_EQ(sky->sky, w->materials().get("SkyMat"));
    sky->sky->setColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(w->materials().find("SkyMat")->mainColor(), tw::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(sky->sky->getColor("_Color"), tw::Color::clear());  // never set
}

TEST(Camera, SceneDataSetsTheCullingMaskByLayerNames) {
    twtest::TestWorld w;
    const int radar = w->layerByName("Radar"), invisible = w->layerByName("Invisible");
    ASSERT_EQ(radar, 8);
    ASSERT_EQ(invisible, 9);
    struct Case {
        const char* mask;
        bool drawsDefault, drawsRadar, drawsInvisible;
    };
    const Case cases[] = {
        // cullingMask JSON, draws Default, Radar, Invisible
        {R"(["Radar"])", false, true, false},            // the radar camera
        {R"({"except": ["Invisible"]})", true, true, false},  // everything but the hidden layer
        {R"("Everything")", true, true, true},
        {R"("Nothing")", false, false, false},
        {"256", false, true, false},                     // a raw bit mask: bit 8
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "Cam" + std::to_string(n++);
        auto* g = w.spawn(R"({"name": ")" + name + R"(", "components": [{"type": "Camera", "cullingMask": )" + c.mask + "}]}");
        auto* cam = g->getComponent<tw::Camera>();
        EXPECT_EQ(cam->drawsLayer(0), c.drawsDefault) << c.mask;
        EXPECT_EQ(cam->drawsLayer(radar), c.drawsRadar) << c.mask;
        EXPECT_EQ(cam->drawsLayer(invisible), c.drawsInvisible) << c.mask;
    }
}

TEST(Light, SceneDataSetsTypeColourAndIntensityAndBlinkingIsTheEnabledFlag) {
    twtest::TestWorld w;
    auto* l = w.spawn(R"({"name": "Warn", "components": [{"type": "Light", "lightType": "spot",
        "color": [1, 0, 0, 1], "intensity": 3, "enabled": false}]})")->getComponent<tw::Light>();
    EXPECT_EQ(l->type, tw::Light::Type::Spot);
    EXPECT_EQ(l->color, tw::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(l->intensity, 3);
    EXPECT_FALSE(l->isActiveAndEnabled());
    l->setEnabled(true);
    EXPECT_TRUE(l->isActiveAndEnabled());
    EXPECT_NE(w->dumpScene().toJson().find("\"lightType\":\"spot\""), std::string::npos);
}

}  // namespace

// A tint the game set (the parking marker turned green on a win) must not outlive the scene:
// the next scene that defines the material starts it as its data says.
TEST(MaterialLibrary, DefinitionAppliesAgainInTheNextSceneButNotTwiceInOne) {
    tw::MaterialLibrary lib;
    tw::Value def = tw::Value::parseJson(R"({"name":"Parking","colors":{"_TintColor":[0,1,1,0.3]}})");
    tw::Material* m = lib.fromData(def);
    m->setColor("_TintColor", {0, 1, 0, 0.3f});
    EXPECT_EQ(lib.fromData(def)->getColor("_TintColor"), tw::Color(0, 1, 0, 0.3f));  // same scene: kept
    lib.beginScene();
    EXPECT_EQ(lib.fromData(def), m);  // still the one shared material
    EXPECT_EQ(m->getColor("_TintColor"), tw::Color(0, 1, 1, 0.3f));
}
