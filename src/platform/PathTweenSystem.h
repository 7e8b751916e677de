#pragma once
// Runs the live path tweens once per frame, right after the plain tweens (see World.h).
// A tween ends when it is killed, when its object is destroyed, or, with autoKill, when it
// completes; a kept tween waits for its next part.
#include <memory>
#include <vector>

#include "platform/PathTween.h"

namespace tw {

class PathTweenSystem {
public:
    /// Makes a tween; it starts (placing a relative path) at its first play or, when not
    /// created paused, at its first frame.
    std::shared_ptr<PathTween> add(PathTweenDef def);
    /// Every path tween of the object, by target.
    void kill(const GameObject* target);
    void pause(const GameObject* target);
    void play(const GameObject* target);
    /// Live (not killed) tweens on the object.
    std::vector<std::shared_ptr<PathTween>> tweensOf(const GameObject* target) const;
    size_t count() const;
    size_t countOn(const GameObject* target) const { return tweensOf(target).size(); }
    /// Advances every playing tween by `dt` game seconds.
    void update(float dt);
    void clear();

private:
    std::vector<std::shared_ptr<PathTween>> tweens_;
};

}  // namespace tw
