/*
 * Turns the world's recorded audio events into OpenAL sources and keeps those in step with the
 * game objects behind them. Sound data is synthesised once per clip name and shared by the voices
 * that play it. A voice is either bound to one game source for that source's life or drawn from a
 * pool made when the device opens. Each update applies the new events, brings the voices into line
 * with their owners, then drops the bound voices whose owners are gone.
 */
#include "desktop/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "desktop/SoundSynth.h"
#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "platform/World.h"

// The owner is a Ref that reads as null once the game's source is destroyed, which is how follow()
// and update() notice.
struct AudioDevice::Voice {
    ALuint source = 0;
    tw::Ref<tw::AudioSource> owner;
    bool oneShot = false;
    bool busy = false;
    float volume = 1;  // one-shots: the volume they were started with
    long long started = 0;
};

struct AudioDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    std::map<std::string, ALuint, std::less<>> buffers;
    std::vector<std::unique_ptr<Voice>> own;      // one per source that played its clip
    std::vector<std::unique_ptr<Voice>> oneShots;  // a fixed pool
    // Stamps each start with a rising number, so the lowest stamp marks the voice that began
    // first.
    long long counter = 0;
};

AudioDevice::AudioDevice() : impl_(std::make_unique<Impl>()) {}

AudioDevice::~AudioDevice() { close(); }

// Closes whatever was open first, so it can be called again to change mode. A failure leaves
// error() set and no context, so isOpen() stays false.
bool AudioDevice::open(Mode mode, int rate) {
    close();
    Impl& m = *impl_;
    if (mode == Mode::Loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error_ = "the OpenAL library has no loopback device";
            return false;
        }
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        m.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !m.renderSamples) {
            error_ = "the OpenAL loopback functions are missing";
            return false;
        }
        m.device = openLoopback(nullptr);
        if (!m.device) {
            error_ = "cannot open the OpenAL loopback device";
            return false;
        }
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, rate, 0};
        m.context = alcCreateContext(m.device, attrs);
        m.loopback = true;
    } else {
        m.device = alcOpenDevice(nullptr);
        if (!m.device) {
            error_ = "no audio output device";
            return false;
        }
        m.context = alcCreateContext(m.device, nullptr);
    }
    if (!m.context || !alcMakeContextCurrent(m.context)) {
        error_ = "cannot start OpenAL";
        // The device is already open here, so close() has to give it back.
        close();
        return false;
    }
    alListener3f(AL_POSITION, 0, 0, 0);
    alDistanceModel(AL_NONE);  // the game's sounds are not placed in space
    for (int i = 0; i < kMaxOneShots; ++i) {
        auto v = std::make_unique<Voice>();
        alGenSources(1, &v->source);
        v->oneShot = true;
        alSourcei(v->source, AL_SOURCE_RELATIVE, AL_TRUE);
        m.oneShots.push_back(std::move(v));
    }
    return true;
}

// Sources go before buffers, because OpenAL refuses to delete a buffer that a source still holds,
// and both need the context current. The context is released before it is destroyed, and the
// device closes last.
void AudioDevice::close() {
    Impl& m = *impl_;
    if (m.context) {
        alcMakeContextCurrent(m.context);
        for (auto& v : m.own) alDeleteSources(1, &v->source);
        for (auto& v : m.oneShots) alDeleteSources(1, &v->source);
        for (auto& [n, b] : m.buffers) alDeleteBuffers(1, &b);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m.context);
    }
    if (m.device) alcCloseDevice(m.device);
    m.own.clear();
    m.oneShots.clear();
    m.buffers.clear();
    m.context = nullptr;
    m.device = nullptr;
    m.loopback = false;
}

bool AudioDevice::isOpen() const { return impl_->context != nullptr; }

// Looks the clip up by name alone: the length counts only on the first call for that name.
unsigned AudioDevice::buffer(const std::string& clip, float length) {
    auto it = impl_->buffers.find(clip);
    if (it != impl_->buffers.end()) return it->second;
    SoundSynth::Clip c = SoundSynth::synthesize(clip, length);
    std::vector<ALshort> pcm(c.samples.size());
    // Clamped before scaling, as a sample beyond ±1 would not fit 16 bits: 1.4 becomes 32767, and
    // 0.5 becomes 16383 because the cast drops the fraction.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<ALshort>(std::clamp(c.samples[i], -1.0f, 1.0f) * 32767.0f);
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), c.sampleRate);
    impl_->buffers.emplace(clip, b);
    return b;
}

// Reuses the source's voice if it has one, so a second Play restarts the sound instead of layering
// it. The pointer stays good while the list grows, since the list holds its voices by unique_ptr.
AudioDevice::Voice* AudioDevice::ownVoice(const tw::AudioSource* src) {
    for (auto& v : impl_->own)
        if (v->owner.get() == src) return v.get();
    auto v = std::make_unique<Voice>();
    alGenSources(1, &v->source);
    alSourcei(v->source, AL_SOURCE_RELATIVE, AL_TRUE);
    v->owner = const_cast<tw::AudioSource*>(src);
    impl_->own.push_back(std::move(v));
    return impl_->own.back().get();
}

// Prefers an idle voice, otherwise cuts off the one with the lowest stamp: with 12, 7 and 30 all
// busy, 7 goes. Null comes back only from an empty pool.
AudioDevice::Voice* AudioDevice::freeOneShot() {
    Voice* oldest = nullptr;
    for (auto& v : impl_->oneShots) {
        if (!v->busy) return v.get();
        if (!oldest || v->started < oldest->started) oldest = v.get();
    }
    // All voices busy: the oldest one-shot gives way.
    if (oldest) stopVoice(*oldest);
    return oldest;
}

void AudioDevice::stopVoice(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.busy = false;
}

void AudioDevice::setVolumes(float music, float effects) {
    music_ = std::clamp(music, 0.0f, 1.0f);
    effects_ = std::clamp(effects, 0.0f, 1.0f);
}

// An effect at volume 0.8 with the player's effects at 0.5 gives 0.4; a negative volume counts as
// zero.
float AudioDevice::gain(const tw::AudioSource& src, float volume) const {
    return src.mute ? 0.0f : std::max(0.0f, volume) * (src.music ? music_ : effects_);
}

void AudioDevice::follow(Voice& v) {
    if (!v.busy) return;
    tw::AudioSource* src = v.owner.get();
    // A destroyed or switched-off source takes its sounds with it.
    if (!src || !src->isActiveAndEnabled()) {
        stopVoice(v);
        return;
    }
    // A sound that ran to its end is noticed only here, so its voice stays busy until the next
    // follow().
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
        stopVoice(v);
        return;
    }
    // A one-shot keeps the volume it was played with, while an own clip tracks its source's
    // volume. Pitch, mute and the player's volumes are followed for both.
    const float volume = v.oneShot ? v.volume : src->volume;
    alSourcef(v.source, AL_GAIN, gain(*src, volume));
    alSourcef(v.source, AL_PITCH, std::clamp(src->pitch, 0.05f, 8.0f));
    if (!v.oneShot) alSourcei(v.source, AL_LOOPING, src->loop ? AL_TRUE : AL_FALSE);
}

void AudioDevice::prepare(tw::World& world) {
    if (!isOpen()) return;
    for (const auto& o : world.objects())
        for (tw::AudioSource* s : o->getComponents<tw::AudioSource>())
            if (s->clip && !s->clip->name.empty()) buffer(s->clip->name, s->clip->length);
}

void AudioDevice::update(tw::World& world) {
    // Taken before the open check, so the queue is emptied even when there is no device to play
    // it.
    std::vector<tw::AudioEvent> events = world.audio().takePending();
    if (!isOpen()) return;
    alcMakeContextCurrent(impl_->context);
    Impl& m = *impl_;

    // An event's source pointer is only good while the source lives; one destroyed at the end
    // of the frame that played it is gone by now, and its sound with it.
    for (const tw::AudioEvent& e : events) {
        if (!tw::isAlive(e.source) || e.source->gameObject()->name() != e.object) continue;
        tw::AudioSource* src = const_cast<tw::AudioSource*>(e.source);
        switch (e.kind) {
            case tw::AudioEvent::Kind::Play: {
                if (!src->clip || src->clip->name.empty()) break;
                Voice* v = ownVoice(src);
                // OpenAL rejects a new buffer on a playing source, so the voice is stopped first.
                alSourceStop(v->source);
                alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer(src->clip->name, src->clip->length)));
                alSourcei(v->source, AL_LOOPING, src->loop ? AL_TRUE : AL_FALSE);
                alSourcef(v->source, AL_GAIN, gain(*src, src->volume));
                alSourcef(v->source, AL_PITCH, std::clamp(src->pitch, 0.05f, 8.0f));
                alSourceRewind(v->source);
                alSourcePlay(v->source);
                v->busy = true;
                v->started = ++m.counter;
                break;
            }
            case tw::AudioEvent::Kind::OneShot: {
                Voice* v = freeOneShot();
                if (!v) break;
                tw::AudioClip* clip = world.audio().clip(e.clip);
                // Ownership ties the pool voice to this source's mute, pitch and life from here
                // on.
                v->owner = src;
                v->volume = e.volume;
                alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer(e.clip, clip->length)));
                alSourcei(v->source, AL_LOOPING, AL_FALSE);
                alSourcef(v->source, AL_GAIN, gain(*src, e.volume));
                alSourcef(v->source, AL_PITCH, std::clamp(src->pitch, 0.05f, 8.0f));
                alSourcePlay(v->source);
                v->busy = true;
                v->started = ++m.counter;
                break;
            }
            case tw::AudioEvent::Kind::Stop:
                // Stop ends the source's one-shots as well as its own clip.
                for (auto& v : m.own)
                    if (v->owner.get() == src && v->busy) stopVoice(*v);
                for (auto& v : m.oneShots)
                    if (v->owner.get() == src && v->busy) stopVoice(*v);
                break;
        }
    }
    for (auto& v : m.own) follow(*v);
    for (auto& v : m.oneShots) follow(*v);
    // Voices of sources that are gone are let go.
    m.own.erase(std::remove_if(m.own.begin(), m.own.end(),
                               [](const std::unique_ptr<Voice>& v) {
                                   // Deleting inside the test works because remove_if asks about
                                   // each element exactly once. Pool voices are not erased:
                                   // follow() has already freed those whose owner is gone.
                                   if (v->owner) return false;
                                   alDeleteSources(1, &v->source);
                                   return true;
                               }),
                m.own.end());
    alListenerf(AL_GAIN, world.audio().listenerOn() ? 1.0f : 0.0f);
}

bool AudioDevice::render(float* out, int frames) {
    // The loopback flag is what tells an open loopback device, since close() clears it but leaves
    // the function pointer set.
    if (!impl_->loopback || !impl_->renderSamples) return false;
    alcMakeContextCurrent(impl_->context);
    impl_->renderSamples(impl_->device, out, frames);
    return true;
}

// Counts busy flags, which follow() clears, so a sound that ended since the last update is still
// counted.
int AudioDevice::activeVoices() const {
    int n = 0;
    for (const auto& v : impl_->own) n += v->busy;
    for (const auto& v : impl_->oneShots) n += v->busy;
    return n;
}
