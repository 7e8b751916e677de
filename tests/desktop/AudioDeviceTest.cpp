// The sound rules heard through OpenAL's loopback device: samples are pulled and measured,
// no sound card needed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "desktop/AudioDevice.h"
#include "platform/AudioSource.h"
#include "support/TestWorld.h"

namespace {

constexpr int kRate = 44100;

struct Measure {
    float rms = 0;
    int crossings = 0;  // sign changes, for the dominant frequency
};

}  // namespace

namespace fixture {

class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        if (!device_.open(::AudioDevice::Mode::Loopback, kRate)) GTEST_SKIP() << device_.error();
        w_->audio().setKeepPending(true);
    }
    // A source on its own object: {"name": "...", "length": ...} clip, looping as asked.
    tw::AudioSource* source(const std::string& name, const std::string& clip, float length, bool loop = false) {
        tw::GameObject* g = w_.spawn(R"({"name": ")" + name + R"(", "components": [{"type": "AudioSource", "clip": {"name": ")" +
                                     clip + R"(", "length": )" + std::to_string(length) + R"(}, "loop": )" +
                                     (loop ? "true" : "false") + "}]}");
        return g->getComponent<tw::AudioSource>();
    }
    // Runs the device's frame update, then mixes `seconds` of sound.
    Measure listen(float seconds) {
        device_.update(w_.world());
        std::vector<float> buf(static_cast<size_t>(seconds * kRate));
        device_.render(buf.data(), static_cast<int>(buf.size()));
        Measure m;
        double sum = 0;
        for (size_t i = 0; i < buf.size(); ++i) {
            sum += double(buf[i]) * buf[i];
            if (i && (buf[i - 1] < 0) != (buf[i] < 0)) ++m.crossings;
        }
        m.rms = buf.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(buf.size())));
        return m;
    }

    twtest::TestWorld w_;
    ::AudioDevice device_;
};

TEST_F(AudioDevice, OneShotSoundsAndOverlapsTheNext) {
    tw::AudioSource* s = source("Horn", "ship_horn", 2);
    EXPECT_LT(listen(0.1f).rms, 1e-4f) << "silence before anything plays";
    s->playOneShot(s->clip);
    const float one = listen(0.3f).rms;
    EXPECT_GT(one, 0.05f);
    s->playOneShot(s->clip);
    device_.update(w_.world());
    EXPECT_EQ(device_.activeVoices(), 2) << "one-shots overlap";
}

TEST_F(AudioDevice, MutedSourceIsSilentButKeepsRunning) {
    tw::AudioSource* s = source("Engine", "engine", 2, true);
    s->mute = true;
    s->play();
    EXPECT_LT(listen(0.3f).rms, 1e-4f);
    EXPECT_EQ(device_.activeVoices(), 1);
    s->mute = false;
    EXPECT_GT(listen(0.3f).rms, 0.05f) << "unmuted, it is heard at once";
}

TEST_F(AudioDevice, ListenerOffSilencesEverything) {
    tw::AudioSource* s = source("Music", "menu_music", 60, true);
    s->play();
    EXPECT_GT(listen(0.5f).rms, 0.02f);
    static bool on = false;
    w_->audio().setListenerProvider([](void*) { return on; }, nullptr);
    listen(0.1f);  // OpenAL fades gain changes in over a few milliseconds
    EXPECT_LT(listen(0.3f).rms, 1e-4f);
}

TEST_F(AudioDevice, PlayAgainRestartsTheClipFromItsStart) {
    // A half-second tone: played again after 0.4 s it must still sound 0.25 s later, when the
    // first play would long have ended.
    tw::AudioSource* s = source("Tone", "test_tone", 0.5f);
    s->play();
    listen(0.4f);
    s->play();
    listen(0.25f);
    EXPECT_GT(listen(0.05f).rms, 0.02f);
    listen(0.5f);
    EXPECT_LT(listen(0.1f).rms, 1e-4f) << "and it ends after its length";
}

TEST_F(AudioDevice, StopSilencesTheOwnClip) {
    tw::AudioSource* s = source("Engine", "engine", 2, true);
    s->play();
    EXPECT_GT(listen(0.2f).rms, 0.05f);
    s->stop();
    listen(0.05f);
    EXPECT_LT(listen(0.2f).rms, 1e-4f);
}

TEST_F(AudioDevice, PitchFollowsTheSourceEveryFrame) {
    // The engine's pitch follows the throttle: doubling it doubles every frequency.
    tw::AudioSource* s = source("Engine", "engine", 2, true);
    s->play();
    listen(0.1f);
    const int base = listen(1.0f).crossings;
    s->pitch = 2;
    listen(0.1f);
    const int doubled = listen(1.0f).crossings;
    ASSERT_GT(base, 50);
    EXPECT_NEAR(static_cast<double>(doubled) / base, 2.0, 0.2);
}

TEST_F(AudioDevice, DestroyedSourceTakesItsSoundWithIt) {
    tw::AudioSource* s = source("Sea", "sea_ambience", 30, true);
    s->play();
    EXPECT_GT(listen(0.3f).rms, 0.01f);
    s->playOneShot(w_->audio().clip("ship_horn", 2));
    w_->destroy(s->gameObject());
    w_.stepFrame();
    listen(0.02f);
    EXPECT_LT(listen(0.2f).rms, 1e-4f);
    EXPECT_EQ(device_.activeVoices(), 0);
}

TEST_F(AudioDevice, PlayFromASourceDestroyedInTheSameFrameIsIgnored) {
    // The event outlives its source by the end of the frame; the device must not touch it.
    tw::AudioSource* s = source("Blip", "radio_beep", 0.5f);
    s->play();
    w_->destroy(s->gameObject());
    w_.stepFrame();
    EXPECT_LT(listen(0.2f).rms, 1e-4f);
    EXPECT_EQ(device_.activeVoices(), 0);
}

TEST_F(AudioDevice, PlayerVolumesScaleMusicAndEffectsApart) {
    // The shipped sound manager marks its two music loops; every other source is an effect.
    tw::GameObject* sm = w_->instantiate("SoundManager", {0, 0, 0}, tw::Quat{});
    ASSERT_TRUE(sm);
    auto src = [&](const char* name) { return w_->find(std::string(sm->name()) + "/" + name)->getComponent<tw::AudioSource>(); };
    tw::AudioSource* music = src("BgSound");
    tw::AudioSource* effect = src("SeaSound");
    ASSERT_TRUE(music && effect);
    EXPECT_TRUE(music->music);
    EXPECT_TRUE(src("ingameBgSound")->music);
    EXPECT_FALSE(effect->music);
    auto heard = [&](tw::AudioSource* s, float musicVolume, float effectsVolume) {
        device_.setVolumes(musicVolume, effectsVolume);
        s->play();
        listen(0.1f);  // OpenAL fades gain changes in over a few milliseconds
        const float rms = listen(0.4f).rms;
        s->stop();
        listen(0.1f);
        return rms;
    };
    const float musicFull = heard(music, 1, 1), effectFull = heard(effect, 1, 1);
    ASSERT_GT(musicFull, 0.01f);
    ASSERT_GT(effectFull, 0.001f);
    struct Row {
        float musicVolume, effectsVolume;  // what the player set
        float musicHeard, effectHeard;     // of the full level
    } rows[] = {
        {0.5f, 1, 0.5f, 1},  // the music slider moves only the music
        {1, 0.25f, 1, 0.25f},  // the effects slider moves only the effects
        {0, 1, 0, 1},        // music at 0 is silent, the sea still heard
        {1, 0, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "music " << r.musicVolume << ", effects " << r.effectsVolume);
        EXPECT_NEAR(heard(music, r.musicVolume, r.effectsVolume) / musicFull, r.musicHeard, 0.08f);
        EXPECT_NEAR(heard(effect, r.musicVolume, r.effectsVolume) / effectFull, r.effectHeard, 0.08f);
    }
}

}  // namespace fixture
