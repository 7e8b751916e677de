#include "ship/Boyant.h"

#include "platform/FieldReader.h"
#include "platform/World.h"

void Boyant::fields(tw::FieldReader& f) { f.field("buoyancy", buoyancy); }

void Boyant::onStart() {
    ocean = &world().ocean();
    hasChoppy = ocean->choppinessScale() > 0;
    oldPos = transform().position();
}

void Boyant::onUpdate() {
    if (!ocean) return;
    if (!ocean->canQuery()) {
        transform().setPosition(oldPos);
        return;
    }
    tw::Vec3 p = transform().position();
    // The accurate height under the displaced surface; the ocean solves all props together.
    const float h = ocean->floatingHeight(p.x, p.z, hasChoppy);
    oldPos = {p.x, h + buoyancy, p.z};
    transform().setPosition(oldPos);
}
