/*
 * Enters the scenery behaviours into a type registry, pairing each class with the name that scene
 * data gives in "type".
 */
#include "platform/TypeRegistry.h"
#include "scenery/Animation2.h"
#include "scenery/Animation2_3.h"
#include "scenery/Animation3.h"
#include "scenery/Animation4.h"
#include "scenery/Animation5.h"
#include "scenery/Animation6.h"
#include "scenery/Animation8.h"
#include "scenery/Animation8_1.h"
#include "scenery/Animation8_2.h"
#include "scenery/Animation8_3.h"
#include "scenery/AutoRotate.h"
#include "scenery/AutoRotator.h"
#include "scenery/BridgeAnimation.h"
#include "scenery/Fallbridge.h"
#include "scenery/Falloncollision.h"
#include "scenery/GearRotate.h"
#include "scenery/Grouprotater.h"
#include "scenery/Loopmove.h"
#include "scenery/Moveto.h"
#include "scenery/PathManager.h"
#include "scenery/RopeJarAnimScript.h"
#include "scenery/Rotateto.h"
#include "scenery/enabellift.h"
#include "scenery/hoMove.h"
#include "scenery/sun.h"

// The names are written out apart from the classes, so a class can be renamed without touching
// level files as long as its string stays. A changed string must also be changed in the scenes and
// in the class's typeName().
void registerSceneryTypes(tw::TypeRegistry& r) {
    // Waypoint mover
    r.add<hoMove>("hoMove");
    // hoMove takes its waypoints from a PathManager, so a scene with a mover needs both names.
    r.add<PathManager>("PathManager");
    // Looping and falling props
    r.add<Loopmove>("Loopmove");
    r.add<AutoRotate>("AutoRotate");
    r.add<AutoRotator>("AutoRotator");
    r.add<GearRotate>("GearRotate");
    r.add<sun>("sun");
    r.add<BridgeAnimation>("BridgeAnimation");
    // Works on the Loopmove component of another object and has no effect where that component is
    // absent.
    r.add<enabellift>("enabellift");
    r.add<Fallbridge>("Fallbridge");
    r.add<Falloncollision>("Falloncollision");
    // Trigger-driven set pieces
    r.add<Animation2>("Animation2");
    r.add<Animation2_3>("Animation2_3");
    r.add<Animation3>("Animation3");
    r.add<Animation4>("Animation4");
    r.add<Animation5>("Animation5");
    r.add<Animation6>("Animation6");
    r.add<Animation8>("Animation8");
    r.add<Animation8_1>("Animation8_1");
    r.add<Animation8_2>("Animation8_2");
    r.add<Animation8_3>("Animation8_3");
    r.add<Rotateto>("Rotateto");
    r.add<Moveto>("Moveto");
    r.add<Grouprotater>("Grouprotater");
    r.add<RopeJarAnimScript>("RopeJarAnimScript");
}
