#pragma once
// Runs the live tweens once per frame, after routines and timed calls.
#include <string_view>
#include <vector>

#include "platform/Tween.h"

namespace tw {

class TweenSystem {
public:
    /// Starts a tween; returns its id.
    int add(const TweenDef& def);
    /// Stops every tween on the object (no completion calls).
    void stopAll(const GameObject* target);
    void stopByName(const GameObject* target, std::string_view name);
    void stop(int id);
    size_t count() const { return tweens_.size(); }
    size_t countOn(const GameObject* target) const;
    /// Advances all tweens by `dt` game seconds (`realDt` for the unscaled ones).
    void update(float dt, float realDt);
    void clear() { tweens_.clear(); }

private:
    struct Live {
        TweenDef def;
        Ref<GameObject> target, updateTarget, completeTarget;
        int id = 0;
        float elapsed = 0;
        bool started = false;
        Vec3 start{}, end{};
        bool stopped = false;
    };
    void begin(Live& t);
    void apply(Live& t, float progress);

    std::vector<Live> tweens_;
    int nextId_ = 1;
};

}  // namespace tw
