/*
 * Reveals the tutorial display in two stages: entry by the named object activates the throttle
 * inside the trigger callback, and a call scheduled by name brings in the rest. Both stages look
 * up the running HelpManager afresh, so the second does nothing if none is running by then.
 */
#include "ship/CheckCollision.h"

#include "audio/SoundManager.h"
#include "controls/CamSwitchManager.h"
#include "level/HelpManager.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Image.h"

namespace {
void activate(tw::GameObject* g) {
    if (tw::isAlive(g)) g->setActive(true);
}
}  // namespace

const tw::MethodTable& CheckCollision::methods() const {
    static const tw::MethodTable table{tw::method<&CheckCollision::displayUI>("displayUI")};
    return table;
}

void CheckCollision::onTriggerEnter(tw::BoxCollider& other) {
    if (other.gameObject()->name() != "SpeedBoat") return;
    if (HelpManager* help = HelpManager::running()) activate(help->Throttle);
    // Scheduled on each entry, tutorial running or not; the text has to match the name registered
    // in methods().
    invoke("displayUI", 2);
}

void CheckCollision::displayUI() { revealTutorialUI(); }

void CheckCollision::revealTutorialUI() {
    HelpManager* help = HelpManager::running();
    if (!help) return;
    if (tw::isAlive(help->faded)) help->faded->setEnabled(true);
    activate(help->starBlankTray);
    activate(help->Camera);
    if (CamSwitchManager* cams = CamSwitchManager::instance.get())
        if (tw::Camera* radar = cams->RadarCam.get()) activate(radar->gameObject());
    activate(help->PauseBtn);
    activate(help->PauseHelp);
    activate(help->DamageHelp);
    if (tw::isAlive(help->Horn))
        if (auto* img = help->Horn->getComponent<tw::Image>()) img->setEnabled(true);
    SoundManager::play(SoundManager::Notification);
}
