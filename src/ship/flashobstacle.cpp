/*
 * Activates the child at start and again at a fixed period, so a marker hidden in between comes
 * back.
 */
#include "ship/flashobstacle.h"

#include "platform/FieldReader.h"

void flashobstacle::fields(tw::FieldReader& f) { f.field("child", child); }

const tw::MethodTable& flashobstacle::methods() const {
    static const tw::MethodTable table{
        tw::method<&flashobstacle::Active>("Active"),
        tw::method<&flashobstacle::Deactive>("Deactive"),
    };
    return table;
}

void flashobstacle::onStart() {
    Active();
    // The first repeat waits a full period; the direct call above covers time 0.
    invokeRepeating("Active", kPeriod, kPeriod);
}

void flashobstacle::Active() {
    if (child) child->setActive(true);
}

void flashobstacle::Deactive() {
    if (child) child->setActive(false);
}
