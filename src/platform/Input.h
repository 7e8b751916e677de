#pragma once
// Input as data pushed in by a frontend: virtual axes by name, device acceleration, keys,
// the screen size, and control commands. Pointer events on controls are dispatched by the world.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace tw {

/// What a player's hands, a script or the demo captain do to the ship's controls, as data.
/// The game's control applier turns them into moves of the wheel, the lever and the HUD
/// buttons, at the start of the next frame.
struct ControlCommand {
    enum class Kind {
        Throttle,  ///< the lever to `value`, 0 (full astern) … 1 (full ahead)
        Steer,     ///< the wheel held at `value` of its lock, -1 … 1 (right positive)
        Release,   ///< the wheel let go: it springs back
        Tilt,      ///< the device's acceleration becomes `tilt`
        ThrottleNudge,    ///< a lever on screen moved by `value` of its travel from where it is
        ThrottleRelease,  ///< the lever let go: close to the middle it clicks into it
        // Presses of the on-screen buttons a finger would press.
        Camera,   ///< the next view
        Horn,     ///< the horn
        Back,     ///< resumes an open pause panel, else pauses a level in play, else goes back
        Pause,    ///< a level in play pauses (the hands left the controls)
        Confirm,  ///< outside play, the first button on screen
    };
    Kind kind = Kind::Throttle;
    float value = 0;
    Vec3 tilt{0, 0, -1};
    /// Sent by keys or a game controller standing in for a finger on the on-screen wheel:
    /// it turns the wheel only while the wheel is shown, as a finger could. The demo captain
    /// and scripts steer whatever the screen shows.
    bool fromKeys = false;
};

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

    /// Queues a command for the start of the next frame.
    void push(const ControlCommand& c) { commands_.push_back(c); }
    /// The game's applier; with none the commands of a frame are dropped.
    void setCommandHandler(std::function<void(const ControlCommand&)> h) { handler_ = std::move(h); }
    bool hasCommandHandler() const { return static_cast<bool>(handler_); }
    /// Hands the queued commands to the applier in the order they came (the world calls it
    /// first thing in a frame).
    void applyCommands();

private:
    std::map<std::string, float, std::less<>> axes_;
    std::set<std::string> keys_;
    std::vector<ControlCommand> commands_;
    std::vector<ControlCommand> applying_;  // the frame's commands being applied; its buffer is reused
    std::function<void(const ControlCommand&)> handler_;
    Vec3 acceleration_{0, 0, -1};
    Vec2 screen_{1920, 1080};
};

}  // namespace tw
