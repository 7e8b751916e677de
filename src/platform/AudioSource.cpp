/*
 * Turns calls on a source into events for the world's AudioSystem and works out from game time
 * whether the own clip still sounds. No samples are handled here: each event carries the settings
 * of that moment. A change to volume or pitch records nothing by itself.
 */
#include "platform/AudioSource.h"

#include "platform/FieldReader.h"
#include "platform/World.h"

namespace tw {

void AudioSource::fields(FieldReader& f) {
    f.field("clip", clip);
    f.field("volume", volume);
    f.field("pitch", pitch);
    f.field("loop", loop);
    f.field("mute", mute);
    f.field("playOnAwake", playOnAwake);
    f.field("music", music);
}

void AudioSource::dump(Value::Object& out) const {
    out.emplace_back("clip", clip ? Value(clip->name) : Value());
    out.emplace_back("mute", mute);
    out.emplace_back("playing", isPlaying());
    out.emplace_back("pitch", pitch);
}

void AudioSource::play() {
    playing_ = true;
    startedAt_ = world().time().time;
    world().audio().record({AudioEvent::Kind::Play, gameObject()->name(), clip ? clip->name : "", mute, true, pitch,
                            volume, world().time().frameCount, this});
}

void AudioSource::stop() {
    if (!playing_ && !oneShots_) return;
    playing_ = false;
    oneShots_ = false;
    world().audio().record({AudioEvent::Kind::Stop, gameObject()->name(), clip ? clip->name : "", mute, true, pitch,
                            volume, world().time().frameCount, this});
}

// A one-shot sets only its own flag, so isPlaying ignores it while stop still records an event for
// it.
void AudioSource::playOneShot(AudioClip* c, float volumeScale) {
    if (!c) return;
    oneShots_ = true;
    world().audio().record({AudioEvent::Kind::OneShot, gameObject()->name(), c->name, mute, true, pitch,
                            volume * volumeScale, world().time().frameCount, this});
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (loop || !clip) return true;
    // A 3 s clip at pitch 1.5 counts as playing for 2 s. The floor of 0.01 keeps a zero or
    // negative pitch from giving a division by zero or a negative length.
    return world().time().time - startedAt_ < clip->length / (pitch > 0.01f ? pitch : 0.01f);
}

void AudioSource::onActivation(bool active) {
    if (active && playOnAwake && !awoken_) {
        // Never reset, so playOnAwake works on the first activation only.
        awoken_ = true;
        play();
    } else if (!active) {
        playing_ = false;
    }
}

}  // namespace tw
