#include "menus/PopInOnShow.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/World.h"

void PopInOnShow::onEnabled() { popIn(gameObject()); }

void PopInOnShow::popIn(tw::GameObject* page) {
    if (!page) return;
    tw::TweenDef t;
    t.target = page;
    t.property = tw::TweenProperty::Scale;
    t.from = true;  // from x 0, y 0 back to the scale it has now
    t.to = {0, 0, page->transform().localScale().z};
    t.duration = 0.6f;
    t.ease = tw::Ease::spring;
    page->world().tweens().add(t);
}
