/*
 * Ties the control components to the type names that scene data uses for them.
 */
#include "controls/AccelerometerMovement.h"
#include "controls/CabinCanvasManager.h"
#include "controls/CamSwitchManager.h"
#include "controls/ControlMode.h"
#include "controls/IntroCameraScript.h"
#include "controls/JoystickMobile.h"
#include "controls/Orbit.h"
#include "controls/ScrollBarAxis.h"
#include "controls/SteeringWheel.h"
#include "controls/mainCam.h"
#include "platform/TypeRegistry.h"

void registerControlsTypes(tw::TypeRegistry& r) {
    // The string is what a scene writes under "type", as in {"type": "ScrollBarAxis"}; changing it
    // here alone leaves such scenes naming a type that is no longer registered.
    r.add<ScrollBarAxis>("ScrollBarAxis");
    r.add<SteeringWheel>("SteeringWheel");
    r.add<JoystickMobile>("JoystickMobile");
    r.add<AccelerometerMovement>("AccelerometerMovement");
    r.add<CamSwitchManager>("CamSwitchManager");
    r.add<Orbit>("Orbit");
    r.add<CabinCanvasManager>("CabinCanvasManager");
    r.add<IntroCameraScript>("IntroCameraScript");
    r.add<mainCam>("mainCam");
    r.add<ControlMode>("ControlMode");
}
