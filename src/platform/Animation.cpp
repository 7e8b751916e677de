/*
 * Reads keyframed clips from scene data and poses an object and its children from them frame by
 * frame. play and crossFade choose the current clip and reset its clock; onUpdate advances that
 * clock, wraps it into the clip's length and hands it to apply, which samples the tracks and
 * writes the transforms. During a cross-fade, from_ holds the pose captured when the fade began,
 * and apply blends away from it until the weight reaches 1.
 */
#include "platform/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/FieldReader.h"
#include "platform/Log.h"

namespace tw {

namespace {
// A missing list gives no keys, and an entry with fewer than four numbers is skipped.
std::vector<Animation::Key> readKeys(const Value* v) {
    std::vector<Animation::Key> keys;
    if (!v) return keys;
    for (const Value& k : v->asArray()) {
        auto& a = k.asArray();
        if (a.size() < 4) continue;
        keys.push_back({a[0].asFloat(), {a[1].asFloat(), a[2].asFloat(), a[3].asFloat()}});
    }
    // sample does a binary search and reads the ends as first and last time, so the keys must be
    // in time order. The stable sort keeps keys with equal times in their listed order.
    std::stable_sort(keys.begin(), keys.end(), [](auto& x, auto& y) { return x.time < y.time; });
    return keys;
}

Animation::Track readTrack(const Value& v) {
    Animation::Track t;
    t.path = v["path"].asString();
    t.position = readKeys(v.find("position"));
    t.rotation = readKeys(v.find("rotation"));
    t.scale = readKeys(v.find("scale"));
    return t;
}

float lastKeyTime(const Animation::Track& t) {
    float m = 0;
    for (auto* keys : {&t.position, &t.rotation, &t.scale})
        if (!keys->empty()) m = std::max(m, keys->back().time);
    return m;
}

Animation::WrapMode wrapFromName(const std::string& s) {
    if (s == "loop") return Animation::WrapMode::Loop;
    if (s == "pingPong") return Animation::WrapMode::PingPong;
    if (s == "clampForever") return Animation::WrapMode::ClampForever;
    return Animation::WrapMode::Once;
}

std::string_view wrapName(Animation::WrapMode w) {
    switch (w) {
        case Animation::WrapMode::Loop: return "loop";
        case Animation::WrapMode::PingPong: return "pingPong";
        case Animation::WrapMode::ClampForever: return "clampForever";
        case Animation::WrapMode::Once: break;
    }
    return "once";
}

// The list must not be empty; apply checks that before calling. Times outside the keys hold the
// first or last value.
Vec3 sample(const std::vector<Animation::Key>& k, float t) {
    if (t <= k.front().time) return k.front().value;
    if (t >= k.back().time) return k.back().value;
    // Finds the first key later than t. The two returns above guarantee that it exists and has a
    // predecessor. With keys at 0 and 0.5, t = 0.125 blends a quarter of the way.
    auto it = std::upper_bound(k.begin(), k.end(), t, [](float x, const Animation::Key& key) { return x < key.time; });
    const auto& b = *it;
    const auto& a = *(it - 1);
    float span = b.time - a.time;
    return span > 0 ? lerp(a.value, b.value, (t - a.time) / span) : b.value;
}

// Maps time since the clip began to a time within it. For length 2, Loop turns 5 into 1; PingPong
// turns 3 into 4 - 3 = 1, on the way back. The other modes hold at the end. A length of zero or
// less gives 0, which also keeps fmod from dividing by zero.
float wrapTime(const Animation::Clip& c, float t) {
    const float len = c.length;
    if (len <= 0) return 0;
    switch (c.wrapMode) {
        case Animation::WrapMode::Loop: return std::fmod(t, len);
        case Animation::WrapMode::PingPong: {
            float m = std::fmod(t, 2 * len);
            return m > len ? 2 * len - m : m;
        }
        case Animation::WrapMode::Once:
        case Animation::WrapMode::ClampForever: break;
    }
    return std::min(t, len);
}
}  // namespace

void Animation::fields(FieldReader& f) {
    f.field("clip", defaultClip);
    f.field("playAutomatically", playAutomatically);
    if (const Value* cs = f.get("clips")) {
        // The scene's list replaces the clips already present; without a "clips" entry they stay.
        clips.clear();
        for (const Value& cv : cs->asArray()) {
            Clip c;
            c.name = cv["name"].asString();
            c.wrapMode = wrapFromName(cv["wrapMode"].asString());
            if (const Value* tr = cv.find("tracks"))
                for (const Value& t : tr->asArray()) c.tracks.push_back(readTrack(t));
            // Keys written directly on the clip become one more track, added after any listed
            // ones.
            if (cv.find("position") || cv.find("rotation") || cv.find("scale")) c.tracks.push_back(readTrack(cv));
            float last = 0;
            for (auto& t : c.tracks) last = std::max(last, lastKeyTime(t));
            // An explicit length wins over the latest key time. A last key at 2 with no "length"
            // gives a clip of 2 seconds.
            c.length = cv["length"].asFloat(last);
            clips.push_back(std::move(c));
        }
    }
    if (defaultClip.empty() && !clips.empty()) defaultClip = clips.front().name;
}

void Animation::dump(Value::Object& out) const {
    out.emplace_back("clip", current_);
    out.emplace_back("playing", playing_);
    out.emplace_back("time", time_);
    if (const Clip* c = findClip(current_)) out.emplace_back("wrapMode", std::string(wrapName(c->wrapMode)));
}

const MethodTable& Animation::methods() const {
    static const MethodTable table{
        method<&Animation::playByName>("play"),
        method<&Animation::crossFadeByName>("crossFade"),
        method<&Animation::stop>("stop"),
    };
    return table;
}

// A clip started before this point is left running instead of being replaced by the default.
void Animation::onStart() {
    if (playAutomatically && !defaultClip.empty() && !playing_) play(defaultClip);
}

const Animation::Clip* Animation::findClip(std::string_view name) const {
    for (const Clip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

const Animation::Clip* Animation::begin(std::string_view name) {
    const Clip* c = findClip(name);
    if (!c) {
        // Remembers the names already reported, so a call repeated every frame logs a missing clip
        // once per component.
        if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
            warned_.emplace_back(name);
            log().warning("animation clip not found: " + std::string(name) + " on " + gameObject()->name());
        }
        return nullptr;
    }
    return c;
}

bool Animation::play(std::string_view name) {
    const Clip* c = begin(name);
    if (!c) return false;
    if (playing_ && current_ == name) {
        fadeLength_ = 0;  // a fade into it ends at once
        from_.clear();
        return true;
    }
    current_ = std::string(name);
    time_ = 0;
    playing_ = true;
    fadeLength_ = 0;
    from_.clear();
    // Poses the object right away, so the first pose does not wait for the next onUpdate.
    apply(*c, 0, 1);
    return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
    // Written as a negation so that NaN, like zero and negative lengths, goes to play and never
    // becomes a divisor in onUpdate.
    if (!(fadeLength > 0)) return play(name);
    const Clip* c = begin(name);
    if (!c) return false;
    if (playing_ && current_ == name) return true;
    // Captures the objects the new clip's tracks name, in whatever pose they have now, even one
    // part way through another fade. Tracks whose child is not found are skipped.
    from_.clear();
    for (const Track& t : c->tracks) {
        GameObject* g = t.path.empty() ? gameObject() : gameObject()->findChild(t.path);
        if (!g) continue;
        from_.push_back({g, g->transform().localPosition(), g->transform().localScale(), g->transform().localRotation()});
    }
    current_ = std::string(name);
    time_ = 0;
    playing_ = true;
    fadeLength_ = fadeLength;
    fadeTime_ = 0;
    return true;
}

void Animation::stop() {
    playing_ = false;
    fadeLength_ = 0;
    from_.clear();
}

void Animation::apply(const Clip& c, float t, float weight) {
    for (const Track& tr : c.tracks) {
        GameObject* g = tr.path.empty() ? gameObject() : gameObject()->findChild(tr.path);
        if (!g) continue;
        const Snapshot* from = nullptr;
        // An object without a snapshot gets the sampled pose unblended.
        if (weight < 1)
            for (const Snapshot& s : from_)
                if (s.object.get() == g) from = &s;
        Transform& x = g->transform();
        if (!tr.position.empty()) {
            Vec3 p = sample(tr.position, t);
            x.setLocalPosition(from ? lerp(from->position, p, weight) : p);
        }
        if (!tr.rotation.empty()) {
            // The angles are interpolated per axis first and turned into a quaternion afterwards;
            // slerp serves just the blend from the snapshot.
            Quat q = Quat::euler(sample(tr.rotation, t));
            x.setLocalRotation(from ? Quat::slerp(from->rotation, q, weight) : q);
        }
        if (!tr.scale.empty()) {
            Vec3 s = sample(tr.scale, t);
            x.setLocalScale(from ? lerp(from->scale, s, weight) : s);
        }
    }
}

void Animation::onUpdate() {
    if (!playing_) return;
    const Clip* c = findClip(current_);
    // The clip list is public and can change during playback, so the name is looked up again each
    // frame.
    if (!c) { playing_ = false; return; }
    const float dt = Behaviour::time().deltaTime;
    time_ += dt;
    float weight = 1;
    if (fadeLength_ > 0) {
        fadeTime_ += dt;
        // With a fade of 0.3 seconds, 0.075 seconds in gives a weight of 0.25. The cap keeps a
        // long frame from overshooting the pose.
        weight = std::min(1.0f, fadeTime_ / fadeLength_);
    }
    apply(*c, wrapTime(*c, time_), weight);
    if (weight >= 1) {
        fadeLength_ = 0;
        from_.clear();
    }
    // Checked after apply, so the clip's final pose is written before playback ends. ClampForever
    // holds that pose too but still counts as playing.
    if (c->wrapMode == WrapMode::Once && time_ >= c->length) playing_ = false;
}

}  // namespace tw
