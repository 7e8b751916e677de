#include "session/LevelStaging.h"

#include "controls/CamSwitchManager.h"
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

bool LevelStaging::wreckHull(tw::World& w) {
    IngameUiManager* hud = hudOf(w);
    if (hud) hud->damageControl(1.0f);
    return hud;
}

bool LevelStaging::bridgeOpening() { return BridgeAnimation::is_animating; }

void LevelStaging::forgetBridge() { BridgeAnimation::is_animating = false; }
