// The ship's contact rules and named triggers: what the ship does with what it touches.
// Member definitions of BoatController; the driving model is in BoatController.cpp.
//
// Scene data the rules recognise (exact tags and object names):
//   pickups (triggers)   tag "Medal" (star, 100 coins), tag "Fuel" (fuel can)
//   obstacles (solid)    tags "Bouy", "Ai", "smallAi", "ParkingArea"; anything else hurts most;
//                        never the platform the ship rides on
//   parking              trigger "Front" inside the marker "ParkHere" (material with "_TintColor")
//   named triggers       "TideOn", "TideOff", "RainOff", "RainON", "PlaneTakeOff", "PlaneCrash",
//                        "PlaneCrash Sound", "DestinationTrigger", "StartAnimation", "CameraHelp",
//                        "SteerHelp", "RadarHelp", "StarHelp", "FuelHelp", "EyesBlink", "ParkHelp",
//                        "DestinationHelp", "BreakHelp"
#include <string>

#include "audio/SoundManager.h"
#include "controls/CamSwitchManager.h"
#include "controls/ThrottleControl.h"
#include "level/HelpManager.h"
#include "level/IngameUiManager.h"
#include "level/LevelManager.h"
#include "level/PlaneCrashManager.h"
#include "menus/LevelSelectionScript.h"
#include "platform/BoxCollider.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Prefs.h"
#include "platform/Renderer.h"
#include "platform/Tween.h"
#include "platform/UiLayout.h"
#include "platform/World.h"
#include "scenery/BridgeAnimation.h"
#include "ship/BoatController.h"
#include "ship/Buoyancy.h"
#include "ship/CheckCollision.h"

namespace {

constexpr int kStarCoins = 100;
constexpr float kHeavyDrag = 5;           // after hitting another ship, for kHeavySeconds
constexpr float kHeavySeconds = 2;
constexpr float kStuckDrag = 10;          // after hitting anything untagged; nothing resets it
const tw::Color kParkingFree{0, 1, 1, 0.3f};    // cyan: the marker waits for the ship
const tw::Color kParkingTaken{0, 1, 0, 0.3f};   // green: parked, level complete
const tw::Vec3 kFuelIconStart{398, 306.5f, 0};  // the fuel icon's start, in the display's units

// In this order; the first matching tag wins and the empty tag catches the rest.
const BoatController::DamageRow kDamageRows[] = {
    // tag           damage  throttleReset  drag        resetDrag  destroyOther  sound
    {"Bouy",         0.2f,   false,         0,          false,     true,         SoundManager::BOXFALL},
    {"Ai",           0.6f,   true,          kHeavyDrag, true,      false,        SoundManager::DASH},
    {"smallAi",      0.4f,   false,         0,          false,     false,        SoundManager::DASH},
    {"ParkingArea",  0.3f,   false,         0,          false,     false,        SoundManager::BOXFALL},
    {"",             1.0f,   true,          kStuckDrag, false,     false,        SoundManager::DASH},
};


// Scene references may point at objects a scene has already removed. A ship built from a
// player's template holds effect templates in _Particle and _crackers; switching a template
// itself would make every later copy of it start switched the same way, so templates are
// left alone.
void activate(tw::GameObject* g, bool on) {
    if (tw::isAlive(g) && !g->isPrototype()) g->setActive(on);
}
void enable(tw::Component* c, bool on) {
    if (tw::isAlive(c)) c->setEnabled(on);
}

// Entry i of a list the scene fills, or nullptr outside it (more stars than tray slots).
template <class T>
T* slot(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

void tintParking(const tw::Color& c) {
    IngameUiManager* hud = IngameUiManager::instance.get();
    tw::GameObject* marker = hud ? hud->parking.get() : nullptr;
    if (!marker) return;
    tw::Renderer* r = marker->getComponent<tw::Renderer>();
    if (!r) r = marker->getComponentInChildren<tw::Renderer>();
    if (r) r->material()->setColor("_TintColor", c);
}

void scaleTween(tw::GameObject* target, tw::Vec3 to, float delay, float duration) {
    tw::TweenDef t;
    t.target = target;
    t.property = tw::TweenProperty::Scale;
    t.to = to;
    t.delay = delay;
    t.duration = duration;
    t.ease = tw::Ease::spring;
    t.local = true;
    target->world().tweens().add(t);
}

// Local move onto `dest` as it is drawn (default ease), keeping the mover's own z.
void moveTween(tw::GameObject* target, const tw::GameObject& dest, float delay, float duration) {
    // To where the tray or bar is drawn on this screen: the HUD's corners are anchored apart
    // from the centre the icon starts at, so their local positions alone do not meet.
    const tw::Vec3 d = tw::UiLayout::localPositionOver(target, &dest, target->world().input().screenSize())
                           .value_or(dest.transform().localPosition());
    tw::TweenDef t;
    t.target = target;
    t.property = tw::TweenProperty::Position;
    t.to = {d.x, d.y, target->transform().localPosition().z};
    t.delay = delay;
    t.duration = duration;
    t.local = true;
    target->world().tweens().add(t);
}

tw::GameObject* copyAt(BoatController& ship, tw::GameObject* templ, tw::Vec3 position) {
    if (!tw::isAlive(templ)) return nullptr;
    return ship.world().instantiate(templ, position, tw::Quat::identity(), ship.gameObject());
}

// Whether `carrier` holds the ship among its children, as a riding platform does.
bool ridesOn(const tw::GameObject& ship, const tw::GameObject* carrier) {
    for (const tw::GameObject* p = ship.parent(); carrier && p; p = p->parent())
        if (p == carrier) return true;
    return false;
}

}  // namespace

const BoatController::DamageRow& BoatController::damageRowFor(std::string_view tag) {
    for (const DamageRow& row : kDamageRows)
        if (row.tag.empty() || row.tag == tag) return row;
    return kDamageRows[std::size(kDamageRows) - 1];
}

void BoatController::addContactMethods(tw::MethodTable& t) {
    t.push_back(tw::method<&BoatController::onflashstar>("onflashstar"));
    t.push_back(tw::method<&BoatController::offstar>("offstar"));
    t.push_back(tw::method<&BoatController::onFuelFlashBar>("onFuelFlashBar"));
    t.push_back(tw::method<&BoatController::showBlast>("showBlast"));
    t.push_back(tw::method<&BoatController::resumeTimeScale>("resumeTimeScale"));
    t.push_back(tw::method<&BoatController::StopAnimation>("StopAnimation"));
    t.push_back(tw::method<&BoatController::DelayExplosion>("DelayExplosion"));
    t.push_back(tw::method<&BoatController::displayUI>("displayUI"));
    t.push_back(tw::method<&BoatController::CreateParticleOnCollision>("CreateParticleOnCollision"));
    t.push_back(tw::method<&BoatController::CreateParticleOnCollisionCoin>("CreateParticleOnCollisionCoin"));
    t.push_back(tw::method<&BoatController::CreateParticleOnCollisionFuel>("CreateParticleOnCollisionFuel"));
}

// --- effects ------------------------------------------------------------------------------------

void BoatController::CreateParticleOnCollision(tw::Vec3 position) { copyAt(*this, _Particle, position); }

void BoatController::CreateParticleOnCollisionCoin(tw::Vec3 position) {
    copyAt(*this, _crackers, position);
}

void BoatController::CreateParticleOnCollisionFuel(tw::Vec3 position) {
    copyAt(*this, _fuelParticle, position);
}

// --- trigger rules ------------------------------------------------------------------------------

namespace {

void takeStar(BoatController& ship, tw::GameObject& medal) {
    ship.CreateParticleOnCollisionCoin(medal.transform().position());
    IngameUiManager* hud = IngameUiManager::instance.get();
    if (hud) hud->coins += kStarCoins;
    ship.destroy(&medal);
    if (hud && tw::isAlive(hud->star)) {
        tw::GameObject* s = hud->star->gameObject();
        hud->star->setEnabled(true);
        s->transform().setLocalPosition({0, 0, 0});
        const float z = s->transform().localScale().z;
        scaleTween(s, {3, 3, z}, 0, 0.5f);
        scaleTween(s, {0.1f, 0.1f, z}, 0.5f, 0.5f);
        // More stars than tray slots: the star still pops, it has nowhere to fly to.
        if (tw::GameObject* to = slot(hud->starTray, ship.starCount); tw::isAlive(to)) moveTween(s, *to, 0.4f, 0.5f);
    }
    SoundManager::play(SoundManager::CHUNG);
    ship.invoke("onflashstar", 0.6f);
    ship.invoke("offstar", 0.75f);
}

void takeFuel(BoatController& ship, tw::GameObject& can) {
    ship.CreateParticleOnCollisionFuel(can.transform().position());
    ship.destroy(&can);
    IngameUiManager* hud = IngameUiManager::instance.get();
    tw::GameObject* icon = hud && tw::isAlive(hud->fuelObj) ? hud->fuelObj->gameObject() : nullptr;
    if (icon) {
        hud->fuelObj->setEnabled(true);
        icon->transform().setLocalPosition(kFuelIconStart);
        const float z = icon->transform().localScale().z;
        scaleTween(icon, {-0.3f, -0.3f, z}, 0, 0.3f);
        scaleTween(icon, {0.1f, 0.1f, z}, 0.4f, 0.3f);
    }
    SoundManager::play(SoundManager::COLLECTIBLE);
    if (icon && tw::isAlive(hud->fuelBar)) moveTween(icon, *hud->fuelBar->gameObject(), 0.4f, 0.5f);
    ship.invoke("onFuelFlashBar", 0.6f);
}

void showLesson(const char* lesson) {
    if (HelpManager* help = HelpManager::running()) help->call("showTutorial", std::string(lesson));
}

// The level's named trigger volumes, for the player's ship only.
void namedTrigger(BoatController& ship, tw::BoxCollider& other) {
    tw::GameObject* trigger = other.gameObject();
    const std::string& name = trigger->name();
    IngameUiManager* hud = IngameUiManager::instance.get();
    LevelManager* level = LevelManager::instance.get();
    // A trigger that acts once switches its collider off even where the level lacks the
    // manager, so a scene without weather or plane passes it quietly.
    auto once = [&] { other.setEnabled(false); };

    if (name == "TideOn") {
        if (level) level->StormTideOn();
        once();
    }
    if (name == "TideOff") {
        if (level) level->StormTideOff();
        once();
    }
    if (name == "RainOff") {
        if (level) level->OffLightningEffect();
        once();
    }
    if (name == "RainON") {
        if (level) level->TurnONLightningEffect();
        once();
    }
    if (name == "PlaneTakeOff") {
        if (level) level->PlaneTakeOff();
        once();
    }
    if (name == "PlaneCrash") ship.invoke("DelayExplosion", 10);  // stays: every entry counts
    if (name == "PlaneCrash Sound") {
        SoundManager* sm = SoundManager::instance.get();
        tw::AudioClip* clip = sm ? slot(sm->otherVoiceClips, 1) : nullptr;
        if (clip && tw::isAlive(sm->OtherSoundSrc)) {
            sm->OtherSoundSrc->clip = clip;
            sm->OtherSoundSrc->play();
        }
        once();
    }
    if (name == "DestinationTrigger") {
        if (hud) hud->startRoutine("playCaptainsArrivalVoice", LevelSelectionScript::levelIndexNo - 1);
        ship.destroy(trigger);
    }
    if (name == "StartAnimation") {
        BridgeAnimation::is_animating = true;
        ship.invoke("StopAnimation", 5);
    }
    if (name == "CameraHelp") {
        ship.destroy(trigger);
        showLesson("camera");
    }
    if (name == "SteerHelp") {
        ship.destroy(trigger);
        if (hud) hud->camCount = 0;
        if (CamSwitchManager* cams = CamSwitchManager::instance.get()) cams->SwitchCamera();
        showLesson("steer");
    }
    if (name == "RadarHelp") {
        ship.destroy(trigger);
        showLesson("radar");
        ship.invoke("resumeTimeScale", 3);
    }
    if (name == "StarHelp") {
        ship.destroy(trigger);
        showLesson("star");
    }
    if (name == "FuelHelp") {
        ship.destroy(trigger);
        showLesson("fuel");
        ship.invoke("resumeTimeScale", 5);
    }
    if (name == "EyesBlink") {
        ship.destroy(trigger);
        if (hud) hud->screenEyesBlinkEffect();
    }
    if (name == "ParkHelp") {
        ship.destroy(trigger);
        showLesson("parking");
        // Complete from here on, even if the ship never parks (read when the level next loads).
        ship.prefs().setInt(HelpManager::kTutorialCompleteKey, 1);
    }
    if (name == "DestinationHelp") {  // stays
        HelpManager* help = HelpManager::running();
        if (help) enable(help->faded, true);
        SoundManager::play(SoundManager::Notification);
        if (tw::GameObject* arrow = hud ? hud->arrow.get() : nullptr) {
            tw::Renderer* mesh = arrow->getComponent<tw::Renderer>();
            if (!mesh) mesh = arrow->getComponentInChildren<tw::Renderer>();
            enable(mesh, true);
        }
        if (help) activate(help->destinationHelp, true);
    }
    if (name == "BreakHelp") {
        if (tw::GameObject* ai = level && tw::isAlive(level->aiBoat) ? level->aiBoat : nullptr)
            enable(ai->getComponent<BoatController>(), true);
        ship.destroy(trigger);
        showLesson("stop");
    }
}

}  // namespace

void BoatController::onTriggerEnter(tw::BoxCollider& other) {
    tw::GameObject* obj = other.gameObject();
    // Taken already (removal waits for the end of the frame): a second collider of this ship
    // entering the same pickup in the same frame must not count it twice.
    if (!obj || obj->isDestroyed()) return;
    const std::string& tag = obj->tag();
    if (tag == "Medal" && isPlayer) takeStar(*this, *obj);
    if (tag == "Fuel") {
        if (!isPlayer) return;  // a computer-driven ship leaves the can where it is
        takeFuel(*this, *obj);
    }
    if (!isPlayer) return;
    namedTrigger(*this, other);
}

void BoatController::onTriggerStay(tw::BoxCollider& other) {
    if (other.gameObject()->name() != "Front") return;
    IngameUiManager* hud = IngameUiManager::instance.get();
    if (!hud || hud->isGameOver) return;
    if (!thrustParks(accel)) return;
    tintParking(kParkingTaken);
    hud->startRoutine("showLevelCompleteScreen");
    hud->isGameOver = true;
}

void BoatController::onTriggerExit(tw::BoxCollider& other) {
    if (other.gameObject()->name() == "Front") tintParking(kParkingFree);
}

// --- collision rules ----------------------------------------------------------------------------

void BoatController::onCollisionEnter(const tw::Collision& c) {
    if (isPlayer) {
        // A riding platform carries the ship as its child: lying against what carries it is
        // no hit.
        if (ridesOn(*gameObject(), c.gameObject)) return;
        CreateParticleOnCollision(c.contacts.empty() ? transform().position() : c.contacts.front().point);
        const DamageRow& row = damageRowFor(c.gameObject ? std::string_view(c.gameObject->tag()) : std::string_view());
        IngameUiManager* hud = IngameUiManager::instance.get();
        if (hud) hud->damageControl(row.damage);
        if (row.destroyOther && c.gameObject) destroy(c.gameObject);
        if (row.throttleReset && hud) ThrottleControl::throttleReset(hud->MainViewScroll, hud->CabinViewScroll);
        if (row.drag > 0) {
            if (tw::Rigidbody* rb = m_rigidbody ? m_rigidbody : gameObject()->getComponent<tw::Rigidbody>())
                rb->setDrag(row.drag);
        }
        if (row.scheduleResetDrag) invoke("resetDrag", kHeavySeconds);
        SoundManager::play(row.sound);
        return;
    }
    if (isBuoy) return;
    // A computer-driven ship that hits anything wrecks: it blows up a second later and sinks.
    // The wait is a routine, not a timed call: the controller disables itself below, which
    // would end a timed call of its own.
    startRoutine(blastLater());
    if (auto* b = gameObject()->getComponent<Buoyancy>()) b->setEnabled(false);
    setEnabled(false);
    if (auto* box = gameObject()->getComponent<tw::BoxCollider>()) box->setEnabled(false);
    activate(_Particle, false);
}

tw::Routine BoatController::blastLater() {
    co_await tw::WaitSeconds{1};
    showBlast();
}

// --- timed calls ----------------------------------------------------------------------------------

void BoatController::onflashstar() {
    IngameUiManager* hud = IngameUiManager::instance.get();
    if (!hud) return;
    enable(hud->star, false);
    enable(slot(hud->starflash, starCount), true);
}

void BoatController::offstar() {
    IngameUiManager* hud = IngameUiManager::instance.get();
    if (hud) {
        enable(slot(hud->starflash, starCount), false);
        activate(slot(hud->starObj, starCount), true);
    }
    ++starCount;
}

void BoatController::onFuelFlashBar() {
    IngameUiManager* hud = IngameUiManager::instance.get();
    if (!hud) return;
    enable(hud->fuelObj, false);
    hud->Refueling();
}

void BoatController::showBlast() { activate(_crackers, true); }

void BoatController::resumeTimeScale() {
    world().time().timeScale = 1;
    if (HelpManager* help = HelpManager::running()) help->call("HideFaded", std::string());
}

void BoatController::StopAnimation() { BridgeAnimation::is_animating = false; }

void BoatController::DelayExplosion() {
    if (PlaneCrashManager* plane = PlaneCrashManager::instance.get()) activate(plane->Explosion1, true);
}

void BoatController::displayUI() { CheckCollision::revealTutorialUI(); }
