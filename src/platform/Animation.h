#pragma once
// Keyframed clips that pose an object and its children: local position, rotation (Euler
// degrees, interpolated per axis so a clip may turn more than half a circle) and scale,
// linear between keys. Play a clip by name, or cross-fade into it from the current pose.
// Scene data:
//   {"type": "Animation", "clip": "idle", "playAutomatically": true,
//    "clips": [{"name": "walk", "length": 1, "wrapMode": "loop",
//               "tracks": [{"path": "LegL", "rotation": [[0, 20,0,0], [0.5, -20,0,0], [1, 20,0,0]]},
//                          {"path": "",     "position": [[0, 0,0,0], [0.5, 0,0.1,0], [1, 0,0,0]]}]},
//              {"name": "open", "length": 2, "rotation": [[0, 0,0,0], [2, 0,0,90]]}]}
// A key is [time, x, y, z]. A clip may give "position"/"rotation"/"scale" directly: one
// track on the object itself. "length" defaults to the last key's time; "wrapMode" is
// "once" (default: stops on its last pose), "loop", "pingPong" or "clampForever".
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace tw {

class Animation : public Behaviour {
public:
    enum class WrapMode { Once, Loop, PingPong, ClampForever };
    struct Key {
        float time = 0;
        Vec3 value;
    };
    struct Track {
        std::string path;  ///< child path ("A/B"); empty: the object itself
        std::vector<Key> position, rotation, scale;
    };
    struct Clip {
        std::string name;
        float length = 0;
        WrapMode wrapMode = WrapMode::Once;
        std::vector<Track> tracks;
    };

    std::string_view typeName() const override { return "Animation"; }
    void fields(FieldReader& f) override;
    void dump(Value::Object& out) const override;
    /// "play", "crossFade" (clip name) and "stop", for messages and scene events.
    const MethodTable& methods() const override;
    void onStart() override;
    void onUpdate() override;

    /// Plays a clip at once from its start; a clip already playing goes on undisturbed.
    /// False (and one warning per name) when there is no such clip.
    bool play(std::string_view clip);
    /// Blends from the current pose into the clip over `fadeLength` seconds.
    bool crossFade(std::string_view clip, float fadeLength = 0.3f);
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPlaying(std::string_view clip) const { return playing_ && current_ == clip; }
    /// The clip last played or faded to.
    const std::string& currentClip() const { return current_; }
    /// Seconds into the current clip.
    float clipTime() const { return time_; }
    const Clip* findClip(std::string_view name) const;
    void addClip(Clip c) { clips.push_back(std::move(c)); }

    std::vector<Clip> clips;
    std::string defaultClip;        ///< "clip": played at start when playAutomatically
    bool playAutomatically = true;

private:
    struct Snapshot {
        Ref<GameObject> object;
        Vec3 position, scale;
        Quat rotation;
    };
    const Clip* begin(std::string_view name);
    void apply(const Clip& c, float t, float weight);
    void playByName(std::string name) { play(name); }
    void crossFadeByName(std::string name) { crossFade(name); }

    std::string current_;
    float time_ = 0;
    bool playing_ = false;
    float fadeLength_ = 0, fadeTime_ = 0;
    std::vector<Snapshot> from_;
    std::vector<std::string> warned_;
};

}  // namespace tw
