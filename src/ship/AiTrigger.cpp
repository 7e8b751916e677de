#include "ship/AiTrigger.h"

#include "platform/BoxCollider.h"
#include "ship/BoatController.h"

void AiTrigger::onTriggerEnter(tw::BoxCollider& other) {
    // Copies of the ship templates are named "Player1(Clone)" and so on.
    if (other.gameObject()->name().find("Player") == std::string::npos) return;
    tw::GameObject* ai = find("AIShip");
    if (!ai) return;
    if (auto* bc = ai->getComponent<BoatController>()) bc->setEnabled(true);
}
