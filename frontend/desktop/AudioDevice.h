#pragma once
// The sound card side of the audio model (OpenAL Soft). Each frame it takes the events the
// world recorded since the last frame — Play restarts a source's own clip (looping as the
// source says), OneShot adds an overlapping voice, Stop stops the own clip — and then follows
// every voice's source: its volume and mute (gain 0, still running), its pitch (the engine's
// pitch follows the throttle) and whether it still exists and is active. The listener's gain
// is 0 while AudioSystem::listenerOn() is false. Clips are synthesised from their names on
// first use (SoundSynth). The loopback mode renders into memory, for tests.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ref.h"

namespace tw {
class World;
class AudioSource;
}  // namespace tw

class AudioDevice {
public:
    enum class Mode {
        Default,   ///< the system's default output
        Loopback,  ///< no output: render() pulls mono float samples
    };
    static constexpr int kMaxOneShots = 48;

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Opens the device; false with `error()` when there is none (the game then plays silent).
    bool open(Mode mode = Mode::Default, int loopbackRate = 44100);
    void close();
    bool isOpen() const;
    const std::string& error() const { return error_; }

    /// Consumes the world's pending audio events and follows the sources. Call once per
    /// frame, after World::frame.
    void update(tw::World& world);
    /// Makes the buffers of every clip the scene's sources name now, so the first play of
    /// each does not wait for synthesis.
    void prepare(tw::World& world);
    /// Loopback only: mixes `frames` mono samples into `out`.
    bool render(float* out, int frames);

    /// Voices sounding now (own clips and one-shots).
    int activeVoices() const;
    /// The player's volumes, 0 … 1: music sources (AudioSource::music) and everything else.
    /// They scale each source's own volume; the next update() applies them.
    void setVolumes(float music, float effects);

private:
    struct Voice;
    struct Impl;
    unsigned buffer(const std::string& clip, float length);
    Voice* ownVoice(const tw::AudioSource* src);
    Voice* freeOneShot();
    void follow(Voice& v);
    void stopVoice(Voice& v);
    float gain(const tw::AudioSource& src, float volume) const;

    std::unique_ptr<Impl> impl_;
    std::string error_;
    float music_ = 1, effects_ = 1;
};
