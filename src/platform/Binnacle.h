#pragma once
// The ship's binnacle display: objects registered with a marker, drawn compass-style by the
// frontend around the main camera's heading. A registration lasts until it is removed or
// its object is destroyed; registering an object again replaces its marker.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace tw {

class GameObject;
class Image;
class Transform;

/// One tracked object and its marker (the game's own name for the record).
class RadarObject {
public:
    GameObject* owner() const { return owner_.get(); }
    void setOwner(GameObject* g) { owner_ = g; }
    /// The marker image given at registration; nullptr when none was or it is gone.
    Image* icon() const { return icon_.get(); }
    void setIcon(Image* i);
    /// The marker's sprite name (kept even if the image goes away) and colour.
    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string s) { sprite_ = std::move(s); }
    Color color() const { return color_; }

private:
    Ref<GameObject> owner_;
    Ref<Image> icon_;
    std::string sprite_;
    Color color_ = Color::white();
};

class Binnacle {
public:
    /// Tracks the object with this image's sprite and colour as its marker.
    void registerObject(GameObject* tracked, Image* marker);
    /// Tracks the object with a marker sprite by name.
    void registerObject(GameObject* tracked, std::string sprite);
    void removeObject(GameObject* tracked);
    bool isTracked(const GameObject* tracked) const;
    /// The live registrations, in registration order.
    std::vector<RadarObject> tracked() const;
    size_t size() const { return tracked().size(); }
    /// Bearing of the object from a viewer, degrees in −180 ... 180: 0 dead ahead, positive
    /// to the right (the viewer's heading about the vertical axis only).
    static float bearing(const Transform& viewer, const GameObject& target);

private:
    RadarObject* entryFor(const GameObject* tracked);
    /// The entry of `tracked`, added when it has none.
    RadarObject& addEntry(GameObject* tracked);
    std::vector<RadarObject> objects_;
};

}  // namespace tw
