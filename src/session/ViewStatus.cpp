/*
 * Takes the sky from the first active object whose enabled camera has one, then the shake and
 * flash from the HUD.
 */
#include "session/ViewStatus.h"

#include "controls/mainCam.h"
#include "level/HudFeedback.h"
#include "platform/World.h"

ViewStatus ViewStatus::read(const tw::World& w) {
    ViewStatus s;
    for (const auto& o : w.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (mainCam* m : o->getComponents<mainCam>())
            if (m->isActiveAndEnabled() && m->_sky) {
                s.sky = m->_sky;
                break;
            }
        if (s.sky) break;
    }
    // The instance is static, so one belonging to a different world must not shake this view.
    if (HudFeedback* fb = HudFeedback::instance.get(); fb && &fb->world() == &w) {
        s.shake = fb->shake();
        s.hit = fb->hitFlash();
    }
    return s;
}
