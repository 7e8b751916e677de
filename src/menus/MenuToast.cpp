#include "menus/MenuToast.h"

#include "audio/SoundManager.h"
#include "menus/PopInOnShow.h"
#include "platform/FieldReader.h"
#include "platform/Text.h"
#include "platform/World.h"

void MenuToast::fields(tw::FieldReader& f) {
    f.field("panel", panel);
    f.field("message", message);
    f.field("seconds", seconds, 0.1f, 60.0f);
    f.field("sound", sound);
}

const tw::MethodTable& MenuToast::methods() const {
    static const tw::MethodTable table{tw::method<&MenuToast::show>("show")};
    return table;
}

void MenuToast::onStart() {
    if (panel && left_ <= 0) panel->setActive(false);
}

bool MenuToast::shown() const { return panel && panel->activeSelf() && left_ > 0; }

void MenuToast::show(std::string text) {
    if (message) message->text = std::move(text);
    if (sound >= 0) SoundManager::play(sound);
    if (!panel) return;
    // Pops in only from hidden: growing again mid-pop would settle at the scale reached so far.
    if (!shown()) {
        panel->setActive(true);
        PopInOnShow::popIn(panel);
    }
    left_ = seconds;
}

void MenuToast::onUpdate() {
    if (left_ <= 0) return;
    // Real time: a message is for the eyes, whatever the time scale does.
    left_ -= time().unscaledDeltaTime;
    if (left_ <= 0 && panel) panel->setActive(false);
}
