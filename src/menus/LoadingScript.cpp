/*
 * Plays a timed loading display with two value tweens that start together, 7 s for the truck and 8
 * s for the bar. The times are fixed and do not measure real loading. The truck's callback also
 * requests the level, so LevelSelectionScript::levelIndexNo must be set before then.
 */
#include "menus/LoadingScript.h"

#include "menus/LevelSelectionScript.h"
#include "platform/FieldReader.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "shell/GameManager.h"

void LoadingScript::fields(tw::FieldReader& f) {
    f.field("fillBar", fillBar);
    f.field("truck", truck);
    f.field("loadingPercentage", loadingPercentage);
    f.field("tempTruckPos", tempTruckPos);
}

const tw::MethodTable& LoadingScript::methods() const {
    static const tw::MethodTable table{
        tw::method<&LoadingScript::loaderFilling>("loaderFilling"),
        tw::method<&LoadingScript::truckRunning>("truckRunning"),
    };
    return table;
}

void LoadingScript::onStart() {
    tw::TweenDef t;
    t.target = gameObject();
    t.property = tw::TweenProperty::Value;
    t.fromValue = 0;
    t.toValue = 1;
    t.ease = tw::Ease::easeOutQuad;
    t.duration = 7;
    t.onUpdate = "truckRunning";
    tween(t);
    t.duration = 8;
    t.onUpdate = "loaderFilling";
    tween(t);
}

void LoadingScript::loaderFilling(float newValue) {
    if (fillBar)
        if (auto* img = fillBar->getComponent<tw::Image>()) img->setFillAmount(newValue);
    // The cast cuts off the fraction: 0.999 shows 99%, and 100% appears only at the full value.
    temp = static_cast<int>(newValue * 100);
    if (loadingPercentage) loadingPercentage->text = std::to_string(temp) + "%";
}

void LoadingScript::truckRunning(float newValue) {
    temp1 = static_cast<int>(newValue * 100);
    if (truck) {
        tw::Vec3 p = truck->transform().localPosition();
        // Moves in whole percent steps of 3.7 units: 0.5 gives 50, which is 185 units past the
        // start offset.
        truck->transform().setLocalPosition({tempTruckPos + temp1 * 3.7f, p.y, p.z});
    }
    // Tests for 91 or more because a frame may jump past 91. The latch is needed as later updates
    // up to 100 pass the same test and would request the scene again.
    if (temp1 >= 91 && !onlyOnce) {
        if (GameManager* gm = GameManager::instance.get())
            gm->startRoutine(gm->changeScene("Level" + std::to_string(LevelSelectionScript::levelIndexNo)));
        onlyOnce = true;
    }
}
