/*
 * Checks the sound generator through two static calls: one maps a clip name to a kind, the other
 * turns a name and a number into samples. The name table is tested first, then the waveforms are
 * measured for length, peak, loudness and the join between their ends. The last test compares two
 * separate runs of one name.
 */
#include "desktop/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SoundSynth, ClipNamesPickTheirKindOfSound) {
    struct Case {
        const char* name;
        SoundSynth::Kind kind;
    };
    // name, kind
    const Case cases[] = {
        {"ship_horn", SoundSynth::Kind::Horn},
        {"button_click", SoundSynth::Kind::Click},
        {"menu_music", SoundSynth::Kind::Music},
        {"level_music", SoundSynth::Kind::Music},
        {"sea_ambience", SoundSynth::Kind::Sea},
        {"radio_beep", SoundSynth::Kind::Beep},
        {"captain_start_3", SoundSynth::Kind::Radio},  // announcements: a radio tone under the subtitles
        {"storm_warning", SoundSynth::Kind::Radio},
        {"plane_crash", SoundSynth::Kind::Radio},      // the announcement of the crash, not the crash
        {"explosion", SoundSynth::Kind::Explosion},
        {"engine", SoundSynth::Kind::Engine},
        {"something_new", SoundSynth::Kind::Tone},     // unknown names still sound
    };
    for (const Case& c : cases) EXPECT_EQ(SoundSynth::kindFor(c.name), c.kind) << c.name;
}

TEST(SoundSynth, EveryKindSoundsWithinFullScaleAndLoopsJoinSmoothly) {
    const char* names[] = {"ship_horn", "button_click", "menu_music", "sea_ambience", "radio_beep", "explosion",
                           "captain_start_1", "engine", "collectible", "popup_swish", "level_complete", "level_fail",
                           "clapping", "boy_scream", "wheel_rotate", "gear_shift", "other"};
    for (const char* n : names) {
        SoundSynth::Clip c = SoundSynth::synthesize(n, 1.5f);
        // The assertion ends the test on a short clip, so the division by the size and the front
        // and back reads below never meet an empty one.
        ASSERT_GT(c.samples.size(), 1000u) << n;
        double sum = 0;
        float peak = 0;
        for (float s : c.samples) {
            sum += double(s) * s;
            // A NaN sample leaves the peak unchanged, but it turns the sum into NaN and so fails
            // the loudness check.
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_LE(peak, 1.0f) << n;
        EXPECT_GT(std::sqrt(sum / static_cast<double>(c.samples.size())), 0.01) << n << " is audible";
        // One-shots fade in and out; loops run from their end into their start without a step.
        const float jump = std::fabs(c.samples.back() - c.samples.front());
        // Ends at 0.30 and 0.25 differ by 0.05, which passes for a loop and fails for a one-shot.
        EXPECT_LT(jump, c.seamless ? 0.1f : 0.01f) << n;
    }
}

TEST(SoundSynth, SameNameSameSound) {
    // The comparison is exact, sample by sample, so no state may carry over from the first call
    // into the second.
    EXPECT_EQ(SoundSynth::synthesize("explosion", 1).samples, SoundSynth::synthesize("explosion", 1).samples);
}
