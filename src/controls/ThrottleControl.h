#pragma once
// The operations other parts of the game perform on the throttle levers: the throttle reset
// (collision with a ship, level complete, level failed), full ahead (the tutorial), and the
// scripted or computer-driven lever move, and one setting shown on every lever.
namespace tw {
class GameObject;
class ScrollBar;
class World;
}  // namespace tw

class ThrottleControl {
public:
    /// Calls the handler of `mainViewScroll` with 0.5 (the axis becomes 0), then sets both
    /// levers to the middle. Either lever may be missing.
    static void throttleReset(tw::ScrollBar* mainViewScroll, tw::ScrollBar* cabinViewScroll);
    /// Calls the handler of the tutorial's `Throttle` lever with 1 (the axis becomes +1);
    /// the lever's position is left as it is.
    static void fullAhead(tw::GameObject* throttle);

    /// The first active lever whose handler drives the "Vertical" axis, or nullptr.
    static tw::ScrollBar* activeLever(const tw::World& w);
    /// Every lever that drives the "Vertical" axis, shown or hidden, moves to where the axis
    /// stands, without calling its handler: the views' levers are one throttle, whichever
    /// of them the player moved last.
    static void showSetting(tw::World& w);
    /// Puts the active lever at `position` (0 … 1) and calls its handler, as a hand on the
    /// lever would; without a lever sets the "Vertical" axis to 2p − 1 directly.
    static void setThrottle(tw::World& w, float position);
};
