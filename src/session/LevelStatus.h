#pragma once
// The running level as everything outside the game's rules sees it: the summary, --until,
// the progress lines, the desktop's keys and the demo captain all read this one read-out
// instead of reaching into the HUD and the end screens.
#include <string>

namespace tw {
class World;
class GameObject;
}  // namespace tw

struct LevelStatus {
    bool inLevel = false;          ///< a level's HUD belongs to this world
    std::string outcome = "none";  ///< "won" once the coins are credited, "lost" once the failed screen shows
    std::string failText;
    float fuel = 0, hull = 0;      ///< 0 … 1
    int coins = 0;                 ///< collected in this run (100 a star)
    int stars = 0;                 ///< awarded by the complete screen
    bool inPlay = false;           ///< being played: not decided, not paused, not slowed down
    bool paused = false;           ///< the pause panel is open
    bool over = false;             ///< the level is decided (won, failed or wrecked)
    /// The ship's lever or wheel is live, so keys drive the ship rather than a menu focus
    /// (also while the level is paused or decided).
    bool controlsLive = false;
    /// The steering wheel's object when there is one: a pointer holding it steers instead of keys.
    const tw::GameObject* wheel = nullptr;

    /// Reads the world's running level; a default read-out outside a level.
    static LevelStatus read(const tw::World& w);
};
