#include "controls/CabinCanvasManager.h"

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/World.h"

void CabinCanvasManager::onStart() {
    // The player's own cabin camera: other ships built from the same templates carry one too.
    if (tw::GameObject* ship = world().findWithTag("Player")) cabin_cams = ship->findChild("CabinCam");
    if (!cabin_cams) cabin_cams = find("CabinCam");
    // The cabin camera may still be switched off when the overlay first shows.
    if (!cabin_cams) cabin_cams = world().findAny("CabinCam");
    auto* canvas = gameObject()->getComponent<tw::Canvas>();
    if (canvas && cabin_cams) canvas->worldCamera = cabin_cams->getComponent<tw::Camera>();
}
