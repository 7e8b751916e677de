/*
 * Turns a clip name into a mono waveform computed from sines and noise. The name goes to kindFor,
 * whose substring tests pick a Kind, and synthesize runs the branch for it: size the buffer, fill
 * it sample by sample, then scale it to that kind's peak. The peaks, from 0.4 for Tone to 0.9 for
 * Explosion, therefore set how loud the kinds are against each other, while the gains inside a
 * branch only set its mix. Loops mark themselves seamless and skip the closing fades. The name
 * also seeds the noise, so a given name, length and rate repeat the same samples.
 */
#include "desktop/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kHalfTurn = 3.14159265359f;

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// can hold for non-ASCII bytes.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

// Deterministic noise: the same name always sounds the same.
struct Noise {
    uint32_t state;
    explicit Noise(std::string_view seed) : state(2166136261u) {
        // FNV-1a hash of the name as given, not lower-cased, so "Sea" and "sea" are the same kind
        // but get different noise.
        for (char c : seed) state = (state ^ static_cast<unsigned char>(c)) * 16777619u;
        // The xorshift step below maps zero to zero, so a zero seed would give a constant output
        // forever.
        if (!state) state = 1;
    }
    // One xorshift step, scaled from 32 bits to -1 … 1. Every call advances the shared state, so
    // adding or reordering draws within a branch changes all the noise after it.
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Equal temperament around note 69 = 440 Hz: 12 steps double the pitch, so 81 gives 880 Hz and 60
// about 261.6 Hz.
float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12); }

// Band-limited-enough sawtooth from a few harmonics.
float saw(float phase, int harmonics, float rolloff = 1) {
    float s = 0;
    // Harmonic k is weighted by 1/k^rolloff, so a larger rolloff gives a duller tone. The caller
    // keeps harmonics times pitch below half the sample rate; the horn's highest is 14 × 110 =
    // 1540 Hz.
    for (int k = 1; k <= harmonics; ++k) s += std::sin(phase * static_cast<float>(k)) / std::pow(static_cast<float>(k), rolloff);
    return s * 0.6f;
}

// Scales the loudest sample to `peak`. Near-silent input is left alone, which avoids dividing by
// zero.
void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 1e-6f)
        for (float& v : s) v *= peak / m;
}

// Short fades so one-shots start and end without a click.
void fadeEnds(std::vector<float>& s, int rate, float seconds = 0.005f) {
    // At most half the clip, so the two fades never overlap in a very short one. At 44100 Hz the
    // default is 220 samples.
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < n; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
}

// Linear rise over `attack` seconds times a linear fall that reaches zero at `length`; a zero time
// switches that side off. With an attack of 0.12, t = 0.06 gives 0.5. When the two overlap they
// multiply, so the level may never reach 1.
float envelope(float t, float length, float attack, float release) {
    float a = attack > 0 ? std::min(1.0f, t / attack) : 1;
    float r = release > 0 ? std::clamp((length - t) / release, 0.0f, 1.0f) : 1;
    return a * r;
}

}  // namespace

// The first match wins, so the order of the tests is part of the behaviour: "warning_horn" is
// Radio, "popup_button" is Click, and "wind" has to be caught by Sea before Fanfare looks for
// "win". A new word must be checked against the lines above and below it.
SoundSynth::Kind SoundSynth::kindFor(std::string_view clipName) {
    const std::string n = lower(clipName);
    // Announcements first: "plane_crash" is a voice, not a crash.
    if (has(n, "captain") || has(n, "warning") || has(n, "voice") || has(n, "announce") || n == "plane_crash") return Kind::Radio;
    if (has(n, "horn")) return Kind::Horn;
    // "bg" must be the whole name, since two letters could turn up inside many others.
    if (has(n, "music") || has(n, "theme") || n == "bg") return Kind::Music;
    if (has(n, "engine") || has(n, "motor")) return Kind::Engine;
    if (has(n, "sea") || has(n, "ocean") || has(n, "wave") || has(n, "ambience") || has(n, "rain") || has(n, "wind")) return Kind::Sea;
    if (has(n, "beep")) return Kind::Beep;
    if (has(n, "explo") || has(n, "crash") || has(n, "blast") || has(n, "thunder") || has(n, "firework")) return Kind::Explosion;
    if (has(n, "button") || has(n, "click") || has(n, "tap")) return Kind::Click;
    if (has(n, "coin") || has(n, "buy") || has(n, "collect") || has(n, "chung") || has(n, "notif") || has(n, "star")) return Kind::Chime;
    if (has(n, "popup") || has(n, "swish") || has(n, "whoosh") || has(n, "transition")) return Kind::Swish;
    if (has(n, "complete") || has(n, "bugle") || has(n, "fanfare") || has(n, "win")) return Kind::Fanfare;
    if (has(n, "fail") || has(n, "not_enough") || has(n, "lose")) return Kind::Fail;
    if (has(n, "clap") || has(n, "applause")) return Kind::Clap;
    if (has(n, "scream") || has(n, "shout")) return Kind::Scream;
    if (has(n, "wheel") || has(n, "ratchet")) return Kind::Ratchet;
    if (has(n, "gear") || has(n, "box") || has(n, "dash") || has(n, "hit") || has(n, "fall") || has(n, "thud")) return Kind::Clunk;
    return Kind::Tone;
}

SoundSynth::Clip SoundSynth::synthesize(std::string_view name, float length, int rate) {
    Clip clip;
    clip.sampleRate = rate;
    const Kind kind = kindFor(name);
    // The finite test comes first because clamp passes NaN through, and converting NaN to a sample
    // count is undefined. Branches may narrow the length further.
    length = std::clamp(std::isfinite(length) ? length : 1.0f, 0.05f, 30.0f);
    Noise noise(name);
    std::vector<float>& s = clip.samples;
    auto resize = [&](float seconds) { s.assign(static_cast<size_t>(seconds * static_cast<float>(rate)), 0.0f); };
    const float fr = static_cast<float>(rate);
    auto T = [&](size_t i) { return static_cast<float>(i) / fr; };

    switch (kind) {
        case Kind::Horn: {
            // A ship's horn: a low chord of sawtooths, a slow swell and a soft release.
            resize(length);
            const float f[3] = {73.4f, 92.5f, 110.0f};
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i), v = 0;
                for (int k = 0; k < 3; ++k) v += saw(kTwoPi * f[k] * t * (1 + 0.002f * std::sin(kTwoPi * 5.5f * t)), 14, 1.2f);
                // A horn shorter than the attack and release never reaches full level here;
                // normalising afterwards restores its loudness.
                s[i] = v * envelope(t, length, 0.12f, 0.35f);
            }
            normalise(s, 0.85f);
            break;
        }
        case Kind::Click: {
            resize(std::min(length, 0.09f));
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                // The noise dies within about a millisecond and gives the tick; the 1400 Hz tone
                // lasts some 14 ms and gives it body.
                s[i] = (noise.next() * std::exp(-t * 900) * 0.6f + std::sin(kTwoPi * 1400 * t) * std::exp(-t * 70));
            }
            normalise(s, 0.7f);
            break;
        }
        case Kind::Music: {
            // A gentle arpeggio over four chords, as a seamless loop of four bars.
            const bool level = has(lower(name), "level") || has(lower(name), "ingame");
            const float bpm = level ? 104 : 92;
            const float eighth = 60 / bpm / 2;
            const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
            const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            const int transpose = level ? 2 : 0;
            // The note length is cut to whole samples and every position is a multiple of it, so
            // the loop is exactly 32 notes. At 92 bpm and 44100 Hz that is 14380 samples a note
            // and about 10.4 seconds in all.
            const size_t noteLen = static_cast<size_t>(eighth * fr);
            s.assign(noteLen * 32, 0.0f);
            for (int bar = 0; bar < 4; ++bar) {
                for (int k = 0; k < 8; ++k) {
                    // The second half of each bar plays an octave up: the first chord runs 60, 64,
                    // 67, 64, then 72, 79, 76, 79.
                    const float f = midi(static_cast<float>(chords[bar][order[k]] + transpose + (k >= 4 ? 12 : 0)));
                    const size_t start = noteLen * static_cast<size_t>(bar * 8 + k);
                    // Each note rings on (with a wrap-around) so the loop joins smoothly.
                    const size_t ring = noteLen * 3;
                    for (size_t j = 0; j < ring; ++j) {
                        float t = static_cast<float>(j) / fr;
                        float v = (std::sin(kTwoPi * f * t) + 0.25f * std::sin(kTwoPi * 2 * f * t)) * std::exp(-t * 3.2f) *
                                  std::min(1.0f, t * 200);
                        // The last two notes ring past the end of the buffer; the modulo adds
                        // their tails to its start, where they sound when the loop comes round.
                        s[(start + j) % s.size()] += v * 0.5f;
                    }
                }
                // A soft pad of the chord's root and fifth under the bar.
                const float root = midi(static_cast<float>(chords[bar][0] + transpose - 12));
                for (size_t j = 0; j < noteLen * 8; ++j) {
                    float t = static_cast<float>(j) / fr;
                    // The pad rises and falls over a quarter second at each end of its bar, so the
                    // root can change between bars, and across the loop point, without a jump.
                    float e = std::min(1.0f, std::min(t, static_cast<float>(noteLen * 8 - j) / fr) * 4);
                    s[noteLen * static_cast<size_t>(bar * 8) + j] +=
                        (std::sin(kTwoPi * root * t) + 0.5f * std::sin(kTwoPi * root * 1.5f * t)) * 0.18f * e;
                }
            }
            normalise(s, 0.6f);
            clip.seamless = true;
            break;
        }
        case Kind::Sea: {
            // Surf: low-passed noise that swells and ebbs, its ends cross-faded into a loop.
            resize(std::min(length, 20.0f));
            float lp = 0, lp2 = 0;
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                // One-pole low-pass filters in series. Their coefficients apply per sample, so the
                // cutoffs (roughly 420 and 140 Hz at 44100) move with the sample rate, as in the
                // other filtered branches.
                lp += 0.06f * (noise.next() - lp);
                lp2 += 0.02f * (lp - lp2);
                float swell = 0.55f + 0.45f * std::sin(kTwoPi * t / 6.5f) * std::sin(kTwoPi * t / 2.9f + 1);
                s[i] = (lp2 * 3 + lp * 0.4f) * swell;
            }
            const size_t fade = std::min(s.size() / 4, static_cast<size_t>(fr));
            for (size_t i = 0; i < fade; ++i) {
                float k = static_cast<float>(i) / static_cast<float>(fade);
                // The start fades in over the tail that is about to be cut off. Sample 0 becomes
                // exactly s[size - fade], the one that followed the last sample kept, so the wrap
                // is continuous. A 20 second buffer leaves a 19 second loop.
                s[i] = s[i] * k + s[s.size() - fade + i] * (1 - k);
            }
            s.resize(s.size() - fade);
            normalise(s, 0.5f);
            clip.seamless = true;
            break;
        }
        case Kind::Beep: {
            // Radio beeps: two short blips.
            resize(std::min(length, 0.45f));
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                // The second blip spans 0.2 to 0.32 s, so a clip of 0.2 s or less holds only the
                // first.
                float blip = (t < 0.12f) ? envelope(t, 0.12f, 0.005f, 0.02f) : (t > 0.2f && t < 0.32f) ? envelope(t - 0.2f, 0.12f, 0.005f, 0.02f) : 0;
                s[i] = std::sin(kTwoPi * 1000 * t) * blip;
            }
            normalise(s, 0.6f);
            break;
        }
        case Kind::Explosion: {
            resize(std::min(std::max(length, 0.8f), 4.0f));
            float lp = 0;
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                // The filter closes as the blast dies, from a bright crack to a dull rumble.
                lp += (0.25f * std::exp(-t * 2) + 0.02f) * (noise.next() - lp);
                // The phase is (48 - 10t)·t, so the heard pitch drops by 20 Hz a second, from 48
                // Hz to 28 Hz after one second.
                s[i] = lp * std::exp(-t * 2.2f) * 3 + std::sin(kTwoPi * (48 - t * 10) * t) * std::exp(-t * 4) * 0.8f;
            }
            normalise(s, 0.9f);
            break;
        }
        case Kind::Radio: {
            // A radio voice: squelch, then syllables of a band-limited buzz, then squelch.
            resize(length);
            float hp = 0, lp = 0, prev = 0;
            float phase = 0;
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                float v;
                // A clip under 0.24 s is squelch from end to end.
                if (t < 0.12f || t > length - 0.12f) {
                    v = noise.next() * 0.5f;
                } else {
                    // Syllables at about 4 a second, with short pauses between phrases.
                    float syl = std::max(0.0f, std::sin(kTwoPi * 4.1f * t)) * (std::sin(kTwoPi * 0.37f * t) > -0.6f ? 1.0f : 0.0f);
                    float pitch = 125 + 18 * std::sin(kTwoPi * 0.9f * t) + 10 * std::sin(kTwoPi * 2.3f * t);
                    // The pitch wanders, so phase is summed step by step. It must not be wrapped
                    // at a full turn: the 6.2 and 11.5 multiples below are not whole and would
                    // jump.
                    phase += kTwoPi * pitch / fr;
                    float buzz = saw(phase, 10, 0.9f) + 0.6f * std::sin(phase * 6.2f) + 0.4f * std::sin(phase * 11.5f);
                    v = (buzz * syl + noise.next() * 0.08f) * 0.7f;
                }
                // Radio band: roughly 300 Hz … 3 kHz.
                lp += 0.35f * (v - lp);
                hp = 0.96f * (hp + lp - prev);
                prev = lp;
                s[i] = hp;
            }
            normalise(s, 0.7f);
            fadeEnds(s, rate);
            break;
        }
        case Kind::Engine: {
            // A diesel drone at 55 Hz firing at 7 Hz; two seconds hold whole cycles of both.
            resize(2.0f);
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                float v = saw(kTwoPi * 55 * t, 8, 1.4f) + 0.5f * std::sin(kTwoPi * 110 * t);
                float pulse = 0.7f + 0.3f * std::sin(kTwoPi * 7 * t);
                s[i] = v * pulse;
            }
            normalise(s, 0.6f);
            clip.seamless = true;
            break;
        }
        case Kind::Chime: {
            resize(std::clamp(length, 0.25f, 1.2f));
            const bool rising = has(lower(name), "collect") || has(lower(name), "buy");
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                float f = rising && t > 0.08f ? 1975.5f : 1318.5f;
                // The second note restarts its own clock at 0.08 s, which gives it a fresh attack
                // and decay.
                float t0 = rising && t > 0.08f ? t - 0.08f : t;
                s[i] = (std::sin(kTwoPi * f * t0) + 0.3f * std::sin(kTwoPi * f * 2.76f * t0)) * std::exp(-t0 * 7) * std::min(1.0f, t0 * 400);
            }
            normalise(s, 0.6f);
            break;
        }
        case Kind::Swish: {
            resize(std::clamp(length, 0.15f, 1.0f));
            float lp = 0;
            for (size_t i = 0; i < s.size(); ++i) {
                // Progress is measured against the real buffer, since `length` may have been
                // clamped. It opens the filter and drives a half sine that is silent at both ends.
                float t = T(i), k = t / (static_cast<float>(s.size()) / fr);
                lp += (0.03f + 0.3f * k) * (noise.next() - lp);
                s[i] = lp * std::sin(kHalfTurn * k);
            }
            normalise(s, 0.5f);
            break;
        }
        case Kind::Fanfare: {
            resize(std::clamp(length, 0.8f, 3.0f));
            const float notes[4] = {60, 64, 67, 72};
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                int k = std::min(3, static_cast<int>(t / 0.16f));
                float t0 = t - 0.16f * static_cast<float>(k);
                // The last note holds for whatever follows the first three (3 × 0.16 = 0.48). In
                // the shortest clip, 0.8 s, that is 0.32 s, less than its release, so it fades
                // from its first sample.
                float len = k == 3 ? static_cast<float>(s.size()) / fr - 0.48f : 0.16f;
                s[i] = saw(kTwoPi * midi(notes[k]) * t0, 8, 1.3f) * envelope(t0, len, 0.01f, k == 3 ? 0.5f : 0.03f);
            }
            normalise(s, 0.7f);
            break;
        }
        case Kind::Fail: {
            resize(std::clamp(length, 0.6f, 3.0f));
            const float notes[4] = {67, 66, 65, 64};
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                int k = std::min(3, static_cast<int>(t / 0.3f));
                float t0 = t - 0.3f * static_cast<float>(k);
                // Note 3 is only reached in clips longer than 0.9 s, so its length is positive
                // whenever it is used; a 0.6 s clip plays just the first two notes.
                float len = k == 3 ? static_cast<float>(s.size()) / fr - 0.9f : 0.3f;
                float ph = kTwoPi * midi(notes[k] - 12) * t0;
                // asin(sin) gives a triangle wave.
                s[i] = (std::asin(std::sin(ph)) + 0.2f * std::sin(2 * ph)) * envelope(t0, len, 0.02f, k == 3 ? 0.6f : 0.05f);
            }
            normalise(s, 0.6f);
            break;
        }
        case Kind::Clap: {
            resize(length);
            float next = 0;
            float env = 0, lp = 0;
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                if (t >= next) {
                    env = 1;
                    // The next clap comes 0.05 to 0.14 s later, at random.
                    next = t + 0.05f + 0.09f * (noise.next() * 0.5f + 0.5f);
                }
                // The decay is per sample, and squaring it below makes each clap halve in about 5
                // ms at 44100 Hz.
                env *= 0.9985f;
                lp += 0.5f * (noise.next() - lp);
                s[i] = lp * env * env * envelope(t, length, 0.05f, 0.4f);
            }
            normalise(s, 0.6f);
            break;
        }
        case Kind::Scream: {
            resize(length);
            float ph = 0;
            const bool high = has(lower(name), "girl");
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                float f = (high ? 900 : 650) + 250 * std::sin(kHalfTurn * t / length) + 20 * std::sin(kTwoPi * 6 * t);
                // Summing the phase keeps the gliding pitch at f; multiplying f by t would also
                // add the glide's own slope to it.
                ph += kTwoPi * f / fr;
                s[i] = (std::sin(ph) + 0.4f * std::sin(2 * ph) + 0.2f * std::sin(3 * ph)) * envelope(t, length, 0.05f, 0.3f);
            }
            normalise(s, 0.5f);
            break;
        }
        case Kind::Ratchet: {
            resize(length);
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                // Time since the latest tooth, 11 a second; each click has died out long before
                // the next.
                float tc = std::fmod(t, 1.0f / 11);
                s[i] = (noise.next() * 0.5f + std::sin(kTwoPi * 2400 * tc)) * std::exp(-tc * 300) * envelope(t, length, 0.02f, 0.2f);
            }
            normalise(s, 0.5f);
            break;
        }
        case Kind::Clunk: {
            resize(std::clamp(length, 0.2f, 1.0f));
            float lp = 0;
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                lp += 0.15f * (noise.next() - lp);
                // The 2 ms ramp softens the onset of the noise.
                s[i] = (std::sin(kTwoPi * 85 * t) + 0.5f * std::sin(kTwoPi * 233 * t) + lp) * std::exp(-t * 12) * std::min(1.0f, t * 500);
            }
            normalise(s, 0.8f);
            break;
        }
        case Kind::Tone: {
            resize(std::min(length, 2.0f));
            for (size_t i = 0; i < s.size(); ++i) {
                float t = T(i);
                s[i] = std::sin(kTwoPi * 660 * t) * envelope(t, static_cast<float>(s.size()) / fr, 0.01f, 0.1f);
            }
            normalise(s, 0.4f);
            break;
        }
    }
    // A fade on a loop would be heard as a dip each time round.
    if (!clip.seamless) fadeEnds(s, rate);
    // A very low rate can round the length down to no samples; callers still get a short silence.
    if (s.empty()) s.assign(16, 0.0f);
    return clip;
}
