/*
 * A hit by the object named "front wheel" starts up to two independent rotation tweens of equal
 * duration.
 */
#include "scenery/Falloncollision.h"

#include "platform/FieldReader.h"
#include "platform/Tween.h"
#include "scenery/SceneryData.h"

void Falloncollision::fields(tw::FieldReader& f) {
    f.field("Fallobj", Fallobj);
    f.field("Gear", Gear);
    f.field("Axis", Axis);
    f.field("Value", Value);
    f.field("timetofinish", timetofinish);
}

void Falloncollision::onCollisionEnter(const tw::Collision& c) {
    if (!c.gameObject || c.gameObject->name() != "front wheel") return;
    if (Fallobj) {
        const int axis = scenery::axisIndex(Axis);
        // A negative index means Axis names no axis; Fallobj then stays put, while Gear below
        // still turns.
        if (axis >= 0) {
            tw::TweenDef d;
            d.target = Fallobj.get();
            d.property = tw::TweenProperty::Rotation;
            // The target keeps the other two current angles, so only the chosen axis is driven to
            // Value.
            d.to = scenery::withAxis(Fallobj->transform().eulerAngles(), axis, Value);
            d.duration = timetofinish;
            d.ease = tw::Ease::easeOutBounce;
            tween(d);
        }
    }
    if (Gear) {
        tw::TweenDef d;
        d.target = Gear.get();
        d.property = tw::TweenProperty::Rotation;
        // Index 1 is y, whatever Axis says.
        d.to = scenery::withAxis(Gear->transform().eulerAngles(), 1, -90);
        d.duration = timetofinish;
        d.ease = tw::Ease::easeOutExpo;
        tween(d);
    }
}
