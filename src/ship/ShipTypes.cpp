/*
 * Pairs each ship component class with the text name the type registry knows it by. Scene data
 * selects a component by that name in its "type" entry, so renaming one here means changing the
 * scenes that use it too.
 */
#include "platform/TypeRegistry.h"
#include "ship/AIBoatController.h"
#include "ship/AiTrigger.h"
#include "ship/BoatController.h"
#include "ship/Boyant.h"
#include "ship/Buoyancy.h"
#include "ship/CheckCollision.h"
#include "ship/BlinkingLight.h"
#include "ship/DestroyTimed.h"
#include "ship/FPSHUD.h"
#include "ship/ScaleEffectHandler.h"
#include "ship/StarRotation.h"
#include "ship/flashobstacle.h"

void registerShipTypes(tw::TypeRegistry& r) {
    r.add<BoatController>("BoatController");
    r.add<Buoyancy>("Buoyancy");
    r.add<Boyant>("Boyant");
    r.add<AiTrigger>("AiTrigger");
    r.add<AIBoatController>("AIBoatController");
    // Pickup and warning effects
    r.add<DestroyTimed>("DestroyTimed");
    r.add<ScaleEffectHandler>("ScaleEffectHandler");
    r.add<StarRotation>("StarRotation");
    r.add<BlinkingLight>("BlinkingLight");
    r.add<flashobstacle>("flashobstacle");
    r.add<FPSHUD>("FPSHUD");
    // Named triggers: the tutorial's speed-boat check zone
    r.add<CheckCollision>("CheckCollision");
}
