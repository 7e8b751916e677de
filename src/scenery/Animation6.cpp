/*
 * Runs a two-stage plank and platform sequence. A front wheel entering the trigger turns the first
 * plank at once and queues three named calls for one second later. Those calls move two pairs of
 * platforms and turn the second plank.
 */
#include "scenery/Animation6.h"

#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"
#include "scenery/SceneryData.h"
#include "scenery/SceneryTweens.h"

void Animation6::fields(tw::FieldReader& f) {
    f.field("rotateplanks", rotateplanks);
    f.field("platform1_1", platform1_1);
    f.field("platform1_2", platform1_2);
    f.field("rotateplanks2", rotateplanks2);
    f.field("platform2_1", platform2_1);
    f.field("platform2_2", platform2_2);
}

const tw::MethodTable& Animation6::methods() const {
    // These strings are the names onTriggerEnter passes to invoke, so a renamed entry must be
    // changed in both places.
    static const tw::MethodTable table{
        tw::method<&Animation6::RotatePlanks>("RotatePlanks"),
        tw::method<&Animation6::RotatePlanks2Rotate>("RotatePlanks2Rotate"),
        tw::method<&Animation6::RotatePlanks2Move>("RotatePlanks2Move"),
    };
    return table;
}

namespace {
// Replaces only the z angle; x and y are taken from the object's rotation at the moment of the
// call.
void turnZ(const tw::Behaviour& by, tw::GameObject* g, float z, float duration) {
    if (!g) return;
    scenery::rotateTo(by, g, scenery::withAxis(g->transform().eulerAngles(), 2, z), duration, 0, tw::Ease::easeOutExpo);
}
}  // namespace

void Animation6::onTriggerEnter(tw::BoxCollider& other) {
    if (!scenery::isFrontwheelTag(other.gameObject())) return;
    // This turn lasts 1.5 seconds, so it is still running when the calls queued below fire at 1
    // second.
    turnZ(*this, rotateplanks, 120, 1.5f);
    invoke("RotatePlanks", 1);
    invoke("RotatePlanks2Rotate", 1);
    invoke("RotatePlanks2Move", 1);
}

// Both platforms share x and y and differ only in z, so they end up side by side.
void Animation6::RotatePlanks() {
    scenery::moveTo(*this, platform1_1, {-74.77985f, 93.3774f, -4.252806f}, 1, 0, tw::Ease::easeOutExpo);
    scenery::moveTo(*this, platform1_2, {-74.77985f, 93.3774f, -5.790123f}, 1, 0, tw::Ease::easeOutExpo);
}

void Animation6::RotatePlanks2Rotate() { turnZ(*this, rotateplanks2, 120, 2); }

void Animation6::RotatePlanks2Move() {
    scenery::moveTo(*this, platform2_1, {-65, 95, -4.252806f}, 1, 0, tw::Ease::easeOutExpo);
    scenery::moveTo(*this, platform2_2, {-65, 95, -5.790123f}, 1, 0, tw::Ease::easeOutExpo);
}
