#include "session/LevelStaging.h"

#include <cmath>

#include "controls/CamSwitchManager.h"
#include "controls/Orbit.h"
#include "level/IngameUiManager.h"
#include "platform/World.h"
#include "scenery/BridgeAnimation.h"

namespace {

IngameUiManager* hudOf(tw::World& w) {
    IngameUiManager* hud = IngameUiManager::instance.get();
    return hud && &hud->world() == &w ? hud : nullptr;
}

}  // namespace

bool LevelStaging::showView(tw::World& w, int view) {
    IngameUiManager* hud = hudOf(w);
    CamSwitchManager* cams = CamSwitchManager::instance.get();
    if (!hud || !cams) return false;
    hud->camCount = view;
    cams->SwitchCamera();
    return true;
}

bool LevelStaging::lookOverTheShipAt(tw::World& w, tw::Vec3 spot) {
    Orbit* orbit = Orbit::instance.get();
    tw::GameObject* ship = w.findWithTag("Player");
    if (!orbit || &orbit->world() != &w || !ship) return false;
    const tw::Vec3 at = ship->transform().position();
    tw::Vec3 away{at.x - spot.x, 0, at.z - spot.z};
    if (away.sqrLength() < 1e-6f) away = -ship->transform().forward();
    away = tw::Vec3{away.x, 0, away.z}.normalized();
    // Aimed halfway to the spot, high enough that a column rising there (the crash's smoke
    // reaches ~50 m) stays under the star tray, and far enough back that the ship still sits
    // low in the picture and the spot in its middle, clear of the HUD's corners; looking down
    // as steeply as the follow camera, which the sky's tint goes by.
    constexpr float kBack = 100, kLookHeight = 22, kPitch = 19 * tw::kDeg2Rad;
    orbit->setEnabled(false);
    tw::Transform& cam = orbit->transform();
    const tw::Vec3 look = tw::lerp(at, spot, 0.5f) + tw::Vec3{0, kLookHeight, 0};
    cam.setPosition(look + away * (kBack * std::cos(kPitch)) + tw::Vec3{0, kBack * std::sin(kPitch), 0});
    cam.lookAt(look);
    // The route arrow hangs on this camera, right in front of the spot: put away for the picture.
    if (tw::GameObject* arrow = w.findAny("arrow")) arrow->setActive(false);
    return true;
}

bool LevelStaging::wreckHull(tw::World& w) {
    IngameUiManager* hud = hudOf(w);
    if (hud) hud->damageControl(1.0f);
    return hud;
}

bool LevelStaging::bridgeOpening() { return BridgeAnimation::is_animating; }

void LevelStaging::forgetBridge() { BridgeAnimation::is_animating = false; }
