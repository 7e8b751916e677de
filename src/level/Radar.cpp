#include "level/Radar.h"

#include <cmath>

#include "controls/CamSwitchManager.h"
#include "level/IngameUiManager.h"
#include "platform/Camera.h"
#include "platform/FieldReader.h"
#include "platform/World.h"

void Radar::fields(tw::FieldReader& f) {
    f.field("radarPrefab", radarPrefab);
    f.field("starPrefab", starPrefab);
    f.field("enemyPrefab", enemyPrefab);
    f.field("switchDistance", switchDistance);
    f.field("helpTransform", helpTransform);
    f.field("shipMarker", shipMarker);
}

void Radar::onStart() {
    radarLayer_ = world().layerByName("Radar");
    hiddenLayer_ = world().layerByName("Invisible");
    createRadarObjects();
}

tw::GameObject* Radar::makeMarker(tw::GameObject* prefab, tw::Vec3 at, tw::GameObject* parent) {
    // Lying flat, face up, for the camera looking straight down.
    return world().instantiate(prefab, {at.x, kMarkerHeight, at.z}, tw::Quat::euler(90, 0, 0), parent);
}

void Radar::createRadarObjects() {
    radarObjects.clear();
    borderObjects.clear();
    tw::World& w = world();
    // Star markers are children of their star, so they go when it is collected.
    for (tw::GameObject* m : w.findAllWithTag("Medal")) {
        radarObjects.emplace_back(makeMarker(starPrefab, m->transform().position(), m));
        borderObjects.emplace_back(makeMarker(starPrefab, m->transform().position(), m));
    }
    for (tw::GameObject* p : w.findAllWithTag("Parking")) {
        radarObjects.emplace_back(makeMarker(radarPrefab, p->transform().position(), nullptr));
        borderObjects.emplace_back(makeMarker(radarPrefab, p->transform().position(), nullptr));
    }
}

namespace {

// `g` is `root` or inside it, so it moves with it already.
bool carriedBy(const tw::GameObject* g, const tw::GameObject* root) {
    for (; g; g = g->parent())
        if (g == root) return true;
    return false;
}

}  // namespace

void Radar::followShip() {
    tw::World& w = world();
    if (!cameraLooked_) {
        // By the first frame every start has run, so the camera switcher knows its radar
        // camera; the camera may still be inactive (the tutorial shows it later).
        cameraLooked_ = true;
        CamSwitchManager* cams = CamSwitchManager::instance.get();
        if (cams && cams->RadarCam) camera_ = cams->RadarCam->gameObject();
        else camera_ = w.findAny("RadarCam");
    }
    if (!ship_) {
        IngameUiManager* hud = IngameUiManager::instance.get();
        ship_ = hud && hud->playerObj ? hud->playerObj.get() : w.findWithTag("Player");
        if (!ship_) return;
    }
    // The ship has moved in this frame's physics steps already, so the pass below measures
    // from where it is now.
    const tw::Vec3 at = ship_->transform().position();
    const tw::Vec3 from = transform().position();
    const tw::Vec3 shift{at.x - from.x, 0, at.z - from.z};
    transform().setPosition(from + shift);
    if (camera_ && !carriedBy(camera_.get(), gameObject()))
        camera_->transform().setPosition(camera_->transform().position() + shift);
    if (shipMarker) {
        // Heading only: the ship's pitch and roll would tip the mark out of the map's plane.
        const tw::Vec3 f = ship_->transform().forward();
        if (f.x != 0 || f.z != 0)
            shipMarker->transform().setRotation(tw::Quat::euler(0, std::atan2(f.x, f.z) / tw::kDeg2Rad, 0));
    }
}

void Radar::onUpdate() {
    followShip();
    const int radarLayer = radarLayer_, hiddenLayer = hiddenLayer_;
    const tw::Vec3 centre = transform().position();
    for (size_t i = 0; i < radarObjects.size(); ++i) {
        if (!radarObjects[i]) {
            radarObjects.erase(radarObjects.begin() + static_cast<long>(i));
            borderObjects.erase(borderObjects.begin() + static_cast<long>(i));
            // The pair that moved up is handled in this same step; when there is none, or it
            // is gone too, the pass ends for this frame.
            if (i >= radarObjects.size() || !radarObjects[i]) return;
        }
        tw::GameObject* marker = radarObjects[i].get();
        tw::GameObject* twin = borderObjects[i].get();
        const tw::Vec3 at = marker->transform().position();
        if (tw::distance(at, centre) > kFarDistance) {
            if (helpTransform) {
                helpTransform->transform().lookAt(at);
                if (twin)
                    twin->transform().setPosition(tw::Vec3{centre.x, kMarkerHeight, centre.z} +
                                                  helpTransform->transform().forward() * switchDistance);
            }
            if (twin) twin->setLayer(radarLayer);
            marker->setLayer(hiddenLayer);
        } else {
            if (twin) twin->setLayer(hiddenLayer);
            marker->setLayer(radarLayer);
        }
    }
}
