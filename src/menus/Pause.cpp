#include "menus/Pause.h"

#include "platform/FieldReader.h"
#include "platform/Tween.h"
#include "platform/World.h"

void Pause::fields(tw::FieldReader& f) {
    f.field("PauseMenu", PauseMenu);
    f.field("homeBtn", homeBtn);
    f.field("retryBtn", retryBtn);
    f.field("resumeBtn", resumeBtn);
}

const tw::MethodTable& Pause::methods() const {
    static const tw::MethodTable table{
        tw::method<&Pause::Resume>("Resume"),
        tw::method<&Pause::Retry>("Retry"),
        tw::method<&Pause::Exit>("Exit"),
        tw::method<&Pause::pauseGame>("pauseGame"),
        tw::method<&Pause::resumeGame>("resumeGame"),
    };
    return table;
}

void Pause::scaleTo(tw::GameObject* target, float to, float delay, const char* onComplete, bool unscaled) {
    if (!target) return;
    tw::TweenDef t;
    t.target = target;
    t.property = tw::TweenProperty::Scale;
    t.to = {to, to, to};
    t.speed = 3;
    t.delay = delay;
    t.ease = tw::Ease::easeOutElastic;
    t.ignoreTimeScale = unscaled;
    if (onComplete) {
        t.onComplete = onComplete;
        t.onCompleteTarget = gameObject();
    }
    tween(t);
}

void Pause::onEnabled() {
    // The pause button has already slowed the game to 0.01; in game time the opening would
    // take over two minutes, so it runs on real time and freezes the game once it is done.
    scaleTo(PauseMenu, 1, 0.3f, nullptr, true);
    scaleTo(homeBtn, 1, 0.6f, nullptr, true);
    scaleTo(retryBtn, 1, 0.8f, nullptr, true);
    scaleTo(resumeBtn, 1, 1.0f, "pauseGame", true);
}

void Pause::pauseGame() { world().time().timeScale = 0; }

void Pause::Resume() {
    world().time().timeScale = 1;
    // A resume tapped while the panel is still opening: the opening must not finish later
    // and freeze the game behind a closing panel.
    for (tw::GameObject* g : {PauseMenu, homeBtn, retryBtn, resumeBtn})
        if (g) world().tweens().stopAll(g);
    scaleTo(PauseMenu, 0, 0.1f, nullptr, false);
    scaleTo(homeBtn, 0, 0.1f, nullptr, false);
    scaleTo(retryBtn, 0, 0.1f, nullptr, false);
    scaleTo(resumeBtn, 0, 0.1f, "resumeGame", false);
}

void Pause::resumeGame() { gameObject()->setActive(false); }

void Pause::Retry() {
    world().time().timeScale = 1;
    world().loadScene(world().sceneName());
}

void Pause::Exit() {
    world().time().timeScale = 1;
    world().loadScene("Menu");
}
