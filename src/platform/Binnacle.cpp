/*
 * Keeps one record for each tracked object and computes compass bearings to targets. Registration
 * finds or adds the record and then sets its marker, so registering again keeps the object's place
 * in the order. Records whose object is gone stay in the list, hidden by tracked(), until a
 * removal sweeps them out.
 */
#include "platform/Binnacle.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Image.h"

namespace tw {

void RadarObject::setIcon(Image* i) {
    icon_ = i;
    // A null image clears only the icon; sprite and colour keep their last values.
    if (i) {
        sprite_ = i->sprite;
        color_ = i->color;
    }
}

// A null argument would match a record whose object is gone, so registerObject checks isAlive
// first.
RadarObject* Binnacle::entryFor(const GameObject* tracked) {
    for (auto& r : objects_)
        if (r.owner() == tracked) return &r;
    return nullptr;
}

RadarObject& Binnacle::addEntry(GameObject* tracked) {
    if (RadarObject* r = entryFor(tracked)) return *r;
    objects_.emplace_back();
    objects_.back().setOwner(tracked);
    return objects_.back();
}

void Binnacle::registerObject(GameObject* tracked, Image* marker) {
    if (isAlive(tracked)) addEntry(tracked).setIcon(marker);
}

void Binnacle::registerObject(GameObject* tracked, std::string sprite) {
    if (!isAlive(tracked)) return;
    RadarObject& r = addEntry(tracked);
    r.setIcon(nullptr);
    r.setSprite(std::move(sprite));
}

void Binnacle::removeObject(GameObject* tracked) {
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const RadarObject& r) { return !r.owner() || r.owner() == tracked; }),
                   objects_.end());
}

bool Binnacle::isTracked(const GameObject* tracked) const {
    return tracked && std::any_of(objects_.begin(), objects_.end(), [&](const RadarObject& r) { return r.owner() == tracked; });
}

std::vector<RadarObject> Binnacle::tracked() const {
    std::vector<RadarObject> out;
    for (const auto& r : objects_)
        if (r.owner()) out.push_back(r);
    return out;
}

float Binnacle::bearing(const Transform& viewer, const GameObject& target) {
    Vec3 d = target.transform().position() - viewer.position();
    Vec3 f = viewer.forward();
    const float heading = std::atan2(f.x, f.z), to = std::atan2(d.x, d.z);
    // The difference of two angles can leave the half circle. Heading 170 and target direction
    // -170 give -340, which wraps to 20, slightly to the right.
    float b = (to - heading) * kRad2Deg;
    while (b > 180) b -= 360;
    while (b <= -180) b += 360;
    return b;
}

}  // namespace tw
