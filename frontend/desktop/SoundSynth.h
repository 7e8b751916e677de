#pragma once
// The game's sounds, made at start-up from their clip names, so the game needs no sound files:
// "horn" a low sawtooth chord, "button"/"click" a short click, "music" a gentle looping
// arpeggio, "sea" filtered noise, "beep" a sine blip, "explosion"/"crash" a noise burst, the
// captain's and other announcements a radio tone (the subtitles carry the words), "engine"
// a seamless drone. Unknown names get a soft tone of the clip's length.
#include <cstdint>
#include <string_view>
#include <vector>

class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;

    enum class Kind {
        Horn, Click, Music, Sea, Beep, Explosion, Radio, Engine, Chime, Swish, Fanfare, Fail, Clap, Scream,
        Ratchet, Clunk, Tone
    };
    struct Clip {
        std::vector<float> samples;  ///< mono, −1 … 1
        int sampleRate = kSampleRate;
        bool seamless = false;       ///< the end runs into the start without a click
    };

    /// The kind of sound a clip name asks for.
    static Kind kindFor(std::string_view clipName);
    /// Makes the clip. `length` is the clip's nominal length in seconds; loops (music, engine)
    /// are shorter seamless cycles, long ambiences are capped.
    static Clip synthesize(std::string_view clipName, float length, int sampleRate = kSampleRate);
};
