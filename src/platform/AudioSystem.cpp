/*
 * Creates clips on demand and keeps the recorded sound events in a bounded history for counting
 * and, when asked, in a queue for a backend.
 */
#include "platform/AudioSystem.h"

namespace tw {

// The length counts only on the call that creates the clip. The map holds clips by pointer, so a
// returned address stays valid as others are added.
AudioClip* AudioSystem::clip(std::string_view name, float length) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second.get();
    auto c = std::make_unique<AudioClip>(AudioClip{std::string(name), length});
    AudioClip* raw = c.get();
    clips_.emplace(std::string(name), std::move(c));
    return raw;
}

void AudioSystem::record(AudioEvent e) {
    // Replaces whatever the caller filled in, so audible() reflects the listener at recording
    // time.
    e.listenerOn = listenerOn();
    constexpr size_t kHistory = 5000;
    if (events_.size() >= kHistory) events_.pop_front();
    if (keepPending_) pending_.push_back(e);
    events_.push_back(std::move(e));
}

std::vector<AudioEvent> AudioSystem::takePending() {
    std::vector<AudioEvent> out;
    out.swap(pending_);
    return out;
}

int AudioSystem::countAudible(std::string_view clipName) const {
    int n = 0;
    for (auto& e : events_)
        if (e.kind != AudioEvent::Kind::Stop && e.clip == clipName && e.audible()) ++n;
    return n;
}

int AudioSystem::countPlayed(std::string_view clipName) const {
    int n = 0;
    for (auto& e : events_)
        if (e.kind != AudioEvent::Kind::Stop && e.clip == clipName) ++n;
    return n;
}

}  // namespace tw
