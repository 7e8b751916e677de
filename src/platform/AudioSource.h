#pragma once
// An audio source on a scene object: its own clip, volume, pitch, loop and mute flag.
#include "platform/AudioClip.h"
#include "platform/Component.h"

namespace tw {

class AudioSource final : public Component {
public:
    std::string_view typeName() const override { return "AudioSource"; }
    void fields(FieldReader& f) override;
    void dump(Value::Object& out) const override;

    AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    /// Follows the player's music volume rather than the effects volume.
    bool music = false;

    /// Starts the own clip from the beginning (looping as set).
    void play();
    /// Ends the own clip and the one-shots still sounding on this source.
    void stop();
    /// Plays `c` once on top of whatever the source plays; one-shots overlap.
    void playOneShot(AudioClip* c, float volumeScale = 1);
    bool isPlaying() const;
    /// Game time the last play() started, for isPlaying of non-looping clips.
    double startedAt() const { return startedAt_; }

protected:
    void onActivation(bool active) override;

private:
    bool playing_ = false;
    bool oneShots_ = false;  ///< a one-shot was played since the last stop
    double startedAt_ = -1;
    bool awoken_ = false;
};

}  // namespace tw
