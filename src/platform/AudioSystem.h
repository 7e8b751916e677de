#pragma once
// The audio model: what sources played, as events. Headless this is the null backend that
// records every play so tests can assert on sounds; the desktop backend consumes the same
// events and mixes for real.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AudioClip.h"

namespace tw {

class AudioSource;

struct AudioEvent {
    enum class Kind { Play, OneShot, Stop };
    Kind kind;
    std::string object;  ///< name of the source's object
    std::string clip;
    bool muted = false;           ///< the source's mute flag at that moment
    bool listenerOn = true;       ///< whether the main camera's listener was enabled
    float pitch = 1, volume = 1;
    long long frame = 0;
    const AudioSource* source = nullptr;  ///< for backends; do not keep past the frame
    /// Heard by the player: not muted and the listener on.
    bool audible() const { return !muted && listenerOn; }
};

class AudioSystem {
public:
    /// The clip of that name, created on first use.
    AudioClip* clip(std::string_view name, float length = 1);
    void record(AudioEvent e);
    /// Every event since the last clear (a bounded history).
    const std::deque<AudioEvent>& events() const { return events_; }
    /// Events a real backend has not consumed yet; it takes them each frame.
    std::vector<AudioEvent> takePending();
    void clearEvents() { events_.clear(); pending_.clear(); }
    /// Number of events that played the clip (`Play` or `OneShot`) and were audible.
    int countAudible(std::string_view clipName) const;
    int countPlayed(std::string_view clipName) const;
    void setListenerProvider(bool (*fn)(void*), void* ctx) { listenerFn_ = fn; listenerCtx_ = ctx; }
    bool listenerOn() const { return listenerFn_ ? listenerFn_(listenerCtx_) : true; }
    void setKeepPending(bool keep) { keepPending_ = keep; }

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::deque<AudioEvent> events_;
    std::vector<AudioEvent> pending_;
    bool keepPending_ = false;
    bool (*listenerFn_)(void*) = nullptr;
    void* listenerCtx_ = nullptr;
};

}  // namespace tw
