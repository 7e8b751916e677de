#include "controls/CamSwitchManager.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "controls/CameraHud.h"
#include "controls/Orbit.h"
#include "controls/ThrottleControl.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/FieldReader.h"
#include "platform/Renderer.h"
#include "platform/ScrollBar.h"
#include "platform/UiLayout.h"
#include "platform/World.h"

namespace {

// A part of the player's ship by name (inactive ones too), else any scene object so named.
tw::GameObject* shipPart(tw::World& w, std::string_view name) {
    if (tw::GameObject* ship = w.findWithTag("Player"))
        if (tw::GameObject* g = ship->findChild(name)) return g;
    return w.findAny(name);
}

bool tutorialRunning() { return CamSwitchManager::tutorial.get() != nullptr; }

// A view's camera object on or off; switched on, its camera renders even when the ship's
// template keeps the camera component itself off until needed.
void showCamera(tw::GameObject* g, bool on) {
    if (!g) return;
    g->setActive(on);
    if (on)
        if (auto* cam = g->getComponent<tw::Camera>()) cam->setEnabled(true);
}

}  // namespace

void CamSwitchManager::fields(tw::FieldReader& f) {
    f.field("CabinCanvas", CabinCanvas);
    f.field("RadarCam", RadarCam);
    f.field("cabin_camera", cabin_camera);
    f.field("top_camera", top_camera);
    f.field("BodyMesh", BodyMesh);
    f.field("OrbitCamera", OrbitCamera);
    f.field("radarFrame", radarFrame);
    f.field("radarOff", radarOff);
    f.field("captainPopUp", captainPopUp);
    f.field("cabinPopUpLift", cabinPopUpLift);
    f.field("arrow", arrow);
    f.field("cabinArrowPlace", cabinArrowPlace);
    f.field("cabinArrowScale", cabinArrowScale);
    f.field("sideArrowPlace", sideArrowPlace);
    f.field("sideArrowScale", sideArrowScale);
}

const tw::MethodTable& CamSwitchManager::methods() const {
    static const tw::MethodTable table{
        tw::method<&CamSwitchManager::SwitchCamera>("SwitchCamera"),
        tw::method<&CamSwitchManager::HideMainUI>("HideMainUI"),
    };
    return table;
}

void CamSwitchManager::onCreated() {
    OrbitCamera = find("OrbitCamera");
    if (OrbitCamera)
        if (auto* orbit = OrbitCamera->getComponent<Orbit>()) orbit->setEnabled(true);
    CabinCanvas = find("CabinCanvas");
    if (CabinCanvas) CabinCanvas->setActive(false);
}

void CamSwitchManager::onStart() {
    instance = this;
    resolveShipParts();
    // The HUD is created after this object; by the first frame it is there.
    if (!radarFrame) radarFrame = world().findAny("RadarFrame");
    if (!captainPopUp) captainPopUp = world().findAny("CaptainPopUp");
    if (!arrow) arrow = world().findAny("arrow");
    // During the tutorial the radar appears later, when the tutorial shows it.
    if (RadarCam) RadarCam->gameObject()->setActive(!tutorialRunning());
}

tw::Rect CamSwitchManager::radarCabin(tw::Vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return kRadarCabin;
    const float squeeze = (16.0f / 9.0f) / (screen.x / screen.y);
    if (std::fabs(squeeze - 1) < 1e-4f) return kRadarCabin;
    return {0.5f + (kRadarCabin.x - 0.5f) * squeeze, kRadarCabin.y, kRadarCabin.width * squeeze, kRadarCabin.height};
}

void CamSwitchManager::onLateUpdate() {
    // Every frame, before drawing: the window may have changed its size.
    if (RadarCam && cabinView_) RadarCam->rect = radarCabin(world().input().screenSize());
    if (!RadarCam || !radarFrame) return;
    const bool shown = !cabinView_ && RadarCam->gameObject()->activeInHierarchy();
    if (radarFrame->activeSelf() != shown) radarFrame->setActive(shown);
    if (const bool off = !RadarCam->gameObject()->activeInHierarchy(); radarOff && radarOff->activeSelf() != off)
        radarOff->setActive(off);
    const tw::Vec2 screen = world().input().screenSize();
    if (!shown || screen.x <= 0 || screen.y <= 0) return;
    if (auto r = tw::UiLayout::screenRect(radarFrame.get(), screen))
        RadarCam->rect = {r->x / screen.x, r->y / screen.y, r->width / screen.x, r->height / screen.y};
}

void CamSwitchManager::hideMainLeverInTheTutorial(bool cabin) {
    // The tutorial shows the main HUD's parts one lesson at a time and keeps them in the cabin
    // view, all but the main lever once shown: the cabin has its own. Leaving the cabin brings
    // back what it hid.
    if (cabin) {
        CameraHud* hud = CameraHud::current.get();
        if (!hud) return;
        for (tw::GameObject* g : hud->UI_To_Hide)
            if (tw::isAlive(g) && g->activeSelf() && g->getComponent<tw::ScrollBar>()) {
                g->setActive(false);
                hiddenInCabin_.emplace_back(g);
            }
        return;
    }
    for (tw::Ref<tw::GameObject>& g : hiddenInCabin_)
        if (g) g->setActive(true);
    hiddenInCabin_.clear();
}

void CamSwitchManager::placeCaptainPopUp(bool cabin) {
    auto* anim = captainPopUp ? captainPopUp->getComponent<tw::Animator>() : nullptr;
    const tw::Animator::State* shown = anim ? anim->findState("shown") : nullptr;
    if (!shown || !shown->position) return;
    if (!popUpShown_) popUpShown_ = shown->position;
    const tw::Vec3 to = *popUpShown_ + tw::Vec3{0, cabin ? cabinPopUpLift : 0, 0};
    if (*shown->position != to) anim->moveState("shown", to);
}

void CamSwitchManager::placeArrow(int view) {
    // Seen from the helm, the arrow where the outside camera holds it stood anywhere in the
    // windows, often by a post; the cabin camera holds it out in a window of its own instead.
    // In the side view the scene's place lies among the ship's upper decks and mast.
    if (!arrow) return;
    tw::Transform& t = arrow->transform();
    if (!arrowHome_) arrowHome_ = ArrowHome{arrow->parent(), t.localPosition(), t.localScale()};
    const bool cabin = view == 1 && cabin_camera;
    tw::GameObject* parent = cabin ? cabin_camera.get() : arrowHome_->parent.get();
    tw::Vec3 place = arrowHome_->position, scale = arrowHome_->scale;
    if (cabin) place = cabinArrowPlace, scale = {cabinArrowScale, cabinArrowScale, cabinArrowScale};
    else if (view == 2) place = sideArrowPlace, scale = scale * sideArrowScale;
    if (arrow->parent() != parent) arrow->setParent(parent, false);
    t.setLocalPosition(place);
    t.setLocalScale(scale);
}

void CamSwitchManager::resolveShipParts() {
    // The ship is copied from its template while the scene is being created, so the scene
    // file cannot point at its cameras and hull; they are found on it by name instead.
    tw::World& w = world();
    if (!cabin_camera) cabin_camera = shipPart(w, "CabinCam");
    if (!BodyMesh) BodyMesh = shipPart(w, "BodyMesh");
    if (!BodyMesh)
        if (tw::GameObject* ship = w.findWithTag("Player")) BodyMesh = ship->findChild("Hull");
    if (!top_camera) top_camera = shipPart(w, "TopCam");
    if (!RadarCam)
        if (tw::GameObject* g = shipPart(w, "RadarCam")) RadarCam = g->getComponent<tw::Camera>();
}

void CamSwitchManager::HideMainUI(bool _wantToHide) {
    CameraHud* hud = CameraHud::current.get();
    if (!hud) return;
    for (tw::GameObject* g : hud->UI_To_Hide)
        if (tw::isAlive(g)) g->setActive(_wantToHide);
}

void CamSwitchManager::SwitchCamera() {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayOneShot(SoundManager::BUTTON);
    CameraHud* hud = CameraHud::current.get();
    const int view = hud ? hud->camCount : 0;
    if (view < 0 || view > 3) return;

    if (view == 3)
        if (tw::Behaviour* help = tutorial.get()) help->call("topViewReached");

    resolveShipParts();
    const bool outside = view == 0 || view == 2;
    const bool cabin = view == 1;
    if (OrbitCamera)
        if (auto* cam = OrbitCamera->getComponent<tw::Camera>()) cam->setEnabled(outside);
    showCamera(cabin_camera.get(), cabin);
    showCamera(top_camera.get(), view == 3);
    if (CabinCanvas) CabinCanvas->setActive(cabin);
    cabinView_ = cabin;
    placeCaptainPopUp(cabin);
    placeArrow(view);
    if (RadarCam) RadarCam->rect = cabin ? radarCabin(world().input().screenSize()) : kRadarOutside;
    if (BodyMesh)
        if (auto* r = BodyMesh->getComponent<tw::Renderer>()) r->setEnabled(!cabin);
    if (!tutorialRunning()) HideMainUI(!cabin);
    else hideMainLeverInTheTutorial(cabin);
    // Each view has its own lever; the one now in reach shows the throttle the ship runs at.
    ThrottleControl::showSetting(world());
}
