/*
 * Owns the path tweens through shared pointers and advances them in the order they were added.
 * Killing a tween only sets its flag, and update erases flagged tweens after its pass, so lookups
 * and counts have to skip those still listed.
 */
#include "platform/PathTweenSystem.h"

#include <algorithm>

namespace tw {

std::shared_ptr<PathTween> PathTweenSystem::add(PathTweenDef def) {
    tweens_.push_back(std::make_shared<PathTween>(std::move(def)));
    return tweens_.back();
}

void PathTweenSystem::kill(const GameObject* target) {
    for (auto& t : tweens_)
        if (t->target_.get() == target) t->kill();
}

void PathTweenSystem::pause(const GameObject* target) {
    for (auto& t : tweens_)
        if (!t->killed_ && t->target_.get() == target) t->pause();
}

void PathTweenSystem::play(const GameObject* target) {
    for (auto& t : tweens_)
        if (!t->killed_ && t->target_.get() == target) t->play();
}

std::vector<std::shared_ptr<PathTween>> PathTweenSystem::tweensOf(const GameObject* target) const {
    std::vector<std::shared_ptr<PathTween>> out;
    // The test of target_ itself keeps a null argument from matching tweens whose object is gone.
    for (auto& t : tweens_)
        if (!t->killed_ && t->target_ && t->target_.get() == target) out.push_back(t);
    return out;
}

size_t PathTweenSystem::count() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->killed_; }));
}

void PathTweenSystem::update(float dt) {
    // Indexing with the size read anew each time stays valid if the list grows during the pass.
    for (size_t i = 0; i < tweens_.size(); ++i) tweens_[i]->advance(dt);
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](auto& t) { return t->killed_; }), tweens_.end());
}

void PathTweenSystem::clear() {
    // Dropping the list's references alone would leave routines waiting on tweens they still hold;
    // the flag releases them.
    for (auto& t : tweens_) t->kill();
    tweens_.clear();
}

}  // namespace tw
