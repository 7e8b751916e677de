#pragma once
// Input as data pushed in by a frontend: virtual axes by name, device acceleration, keys,
// the screen size. Pointer events on controls are dispatched by the world.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace tw {

class Input {
public:
    float getAxis(std::string_view name) const;
    void setAxis(std::string_view name, float value);
    /// Device tilt in g along the device axes; the desktop feeds it from keys or a pad.
    Vec3 acceleration() const { return acceleration_; }
    void setAcceleration(Vec3 a) { acceleration_ = a; }
    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 s) { screen_ = s; }
    /// Keys held, by name ("up", "space"); frontends set them.
    bool key(std::string_view name) const { return keys_.count(std::string(name)) > 0; }
    void setKey(std::string_view name, bool down);

private:
    std::map<std::string, float, std::less<>> axes_;
    std::set<std::string> keys_;
    Vec3 acceleration_{0, 0, -1};
    Vec2 screen_{1920, 1080};
};

}  // namespace tw
