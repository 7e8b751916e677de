#include "platform/TypeRegistry.h"
#include "ship/AIBoatController.h"
#include "ship/AiTrigger.h"
#include "ship/BoatController.h"
#include "ship/Boyant.h"
#include "ship/Buoyancy.h"

void registerShipTypes(tw::TypeRegistry& r) {
    r.add<BoatController>("BoatController");
    r.add<Buoyancy>("Buoyancy");
    r.add<Boyant>("Boyant");
    r.add<AiTrigger>("AiTrigger");
    r.add<AIBoatController>("AIBoatController");
}
