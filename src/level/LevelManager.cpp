#include "level/LevelManager.h"

#include "audio/SoundManager.h"
#include "controls/CamSwitchManager.h"
#include "platform/AudioSource.h"
#include "platform/FieldReader.h"
#include "platform/Ocean.h"
#include "platform/Rigidbody.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "scenery/hoMove.h"

namespace {

// Tween names: a new storm phase stops the other one, so the waves never answer to two
// tweens at once (which one won would depend on update order).
constexpr const char* kRiseTween = "StormTideOn";
constexpr const char* kFallTween = "StormTideOff";

tw::GameObject* firstChild(tw::GameObject* g) {
    if (!tw::isAlive(g) || g->children().empty()) return nullptr;
    return g->children().front();
}

}  // namespace

void LevelManager::fields(tw::FieldReader& f) {
    f.field("OceanObject", OceanObject);
    f.field("lightSound", lightSound);
    f.field("Plane", Plane);
    f.field("aiBoat", aiBoat);
}

const tw::MethodTable& LevelManager::methods() const {
    static const tw::MethodTable table{
        tw::method<&LevelManager::TurnONLightningEffect>("TurnONLightningEffect"),
        tw::method<&LevelManager::OffLightningEffect>("OffLightningEffect"),
        tw::method<&LevelManager::StormTideOn>("StormTideOn"),
        tw::method<&LevelManager::StormTideOff>("StormTideOff"),
        tw::method<&LevelManager::PlaneTakeOff>("PlaneTakeOff"),
        tw::method<&LevelManager::BlastPlaneHere>("BlastPlaneHere"),
        tw::method<&LevelManager::ingameScoreDisplay>("ingameScoreDisplay"),
        tw::method<&LevelManager::DownTide>("DownTide"),
    };
    return table;
}

void LevelManager::onStart() {
    // Later than the camera switcher's registration, so every view's effect is found; the
    // weather thus always starts off, whatever the scene left active.
    invoke("OffLightningEffect", kWeatherOffDelay);
    instance = this;
}

// --- weather ----------------------------------------------------------------------------------

std::array<tw::GameObject*, 5> LevelManager::weatherObjects() const {
    std::array<tw::GameObject*, 5> out{};
    out[0] = tw::isAlive(lightSound) ? lightSound : nullptr;
    if (CamSwitchManager* sw = CamSwitchManager::instance.get()) {
        out[1] = firstChild(sw->top_camera.get());
        out[2] = firstChild(sw->cabin_camera.get());
        out[3] = firstChild(sw->OrbitCamera.get());
        out[4] = firstChild(sw->CabinCanvas.get());
    }
    return out;
}

void LevelManager::setWeather(bool on) {
    for (tw::GameObject* g : weatherObjects())
        if (g) g->setActive(on);
}

void LevelManager::TurnONLightningEffect() {
    setWeather(true);
    // The rain sound is meant to start whenever it is switched on; the platform's sources
    // play on awake only the first time, and the weather is switched off at start.
    if (tw::isAlive(lightSound))
        for (tw::AudioSource* src : lightSound->getComponents<tw::AudioSource>())
            if (src->playOnAwake && src->isActiveAndEnabled() && !src->isPlaying()) src->play();
}

void LevelManager::OffLightningEffect() { setWeather(false); }

// --- storm ------------------------------------------------------------------------------------

void LevelManager::waves(float from, float to, const char* onUpdate) {
    tw::World& w = world();
    w.tweens().stopByName(gameObject(), kRiseTween);
    w.tweens().stopByName(gameObject(), kFallTween);
    tw::TweenDef t;
    t.target = gameObject();
    t.property = tw::TweenProperty::Value;
    t.fromValue = from;
    t.toValue = to;
    t.duration = kTideSeconds;
    t.ease = tw::Ease::linear;
    t.onUpdate = onUpdate;
    t.name = to > from ? kRiseTween : kFallTween;
    tween(t);
}

void LevelManager::StormTideOn() {
    waves(kCalmWaves, kStormWaves, "ingameScoreDisplay");
    if (SoundManager* sm = SoundManager::instance.get()) {
        tw::AudioClip* warning = sm->otherVoiceClips.empty() ? nullptr : sm->otherVoiceClips[0];
        if (tw::isAlive(sm->OtherSoundSrc) && warning) {
            sm->OtherSoundSrc->clip = warning;
            sm->OtherSoundSrc->play();
        }
    }
    TurnONLightningEffect();
}

void LevelManager::StormTideOff() {
    waves(kStormWaves, kCalmWaves, "DownTide");
    OffLightningEffect();
}

// The world's ocean is the surface the ships float on and the renderer draws.
void LevelManager::ingameScoreDisplay(float newValue) { world().ocean().setWaveScale(newValue); }

void LevelManager::DownTide(float newValue) { world().ocean().setWaveScale(newValue); }

// --- plane ------------------------------------------------------------------------------------

void LevelManager::PlaneTakeOff() {
    if (!tw::isAlive(Plane)) return;
    if (hoMove* mover = Plane->getComponent<hoMove>()) mover->StartPeopleWalk();
}

void LevelManager::BlastPlaneHere() {
    if (!tw::isAlive(Plane)) return;
    if (hoMove* mover = Plane->getComponent<hoMove>()) mover->Stop();
    // A plane that already has a body (kinematic while it flies) gets no second one.
    tw::Rigidbody* rb = Plane->getComponent<tw::Rigidbody>();
    if (!rb) {
        rb = Plane->addComponent<tw::Rigidbody>();
        rb->isKinematic = false;
        rb->useGravity = true;
    }
    rb->setKinematic(false);
    rb->setUseGravity(true);
}
