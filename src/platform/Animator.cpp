/*
 * Runs a state machine whose states carry a pose and timed method calls. setTrigger and setBool
 * search the transitions in list order and pass the first that fits to enter, which resets the
 * state's clock and either snaps to the pose or starts tweens towards it. onUpdate then advances
 * the clock and sends the events that have come due. state_, stateTime_, nextEvent_ and entered_
 * belong together and change as a group in enter.
 */
#include "platform/Animator.h"

#include <algorithm>

#include "platform/FieldReader.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/TweenSystem.h"
#include "platform/World.h"

namespace tw {

namespace {
// Tag shared by this component's tweens, so that they can be stopped by name on the object.
constexpr std::string_view kTweenName = "animator";

// No value means the state leaves that part of the pose alone; fewer than three numbers count as
// none.
std::optional<Vec3> vec3(const Value& v) {
    auto& a = v.asArray();
    if (a.size() < 3) return std::nullopt;
    return Vec3{a[0].asFloat(), a[1].asFloat(), a[2].asFloat()};
}

Arg argOf(const Value& a) {
    if (a.isString()) return a.asString();
    if (a.isBool()) return a.asBool();
    if (a.isNumber()) {
        double d = a.asNumber();
        // Whole numbers travel as int and others as float: 2 becomes int 2, 2.5 becomes float 2.5.
        // Null, arrays and objects fall through to an empty argument.
        if (d == static_cast<int>(d)) return static_cast<int>(d);
        return static_cast<float>(d);
    }
    return {};
}
}  // namespace

void Animator::fields(FieldReader& f) {
    if (const Value* s = f.get("states")) {
        states.clear();
        for (const auto& [name, v] : s->asObject()) {
            State st;
            st.name = name;
            st.position = vec3(v["position"]);
            st.scale = vec3(v["scale"]);
            for (const auto& e : v["events"].asArray())
                st.events.push_back({e["time"].asFloat(), e["method"].asString(), argOf(e["argument"])});
            // onUpdate steps through the events with a single index, so they must be in time
            // order; equal times keep their listed order.
            std::stable_sort(st.events.begin(), st.events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
            states.push_back(std::move(st));
        }
    }
    if (const Value* t = f.get("transitions")) {
        transitions.clear();
        for (const auto& v : t->asArray()) {
            Transition tr;
            tr.trigger = v["trigger"].asString();
            tr.boolName = v["bool"].asString();
            tr.boolValue = v["value"].asBool(true);
            tr.from = v["from"].asString();
            tr.to = v["to"].asString();
            tr.duration = v["duration"].asFloat(0);
            if (auto e = easeFromName(v["ease"].asString())) tr.ease = *e;
            transitions.push_back(std::move(tr));
        }
    }
    f.field("unscaledTime", unscaledTime);
    std::string initial;
    f.field("state", initial);
    // A name that matches no state is ignored, and the first state is used if none is set yet.
    if (!initial.empty() && findState(initial)) state_ = initial;
    else if (state_.empty() && !states.empty()) state_ = states.front().name;
}

void Animator::dump(Value::Object& out) const { out.emplace_back("state", state_); }

const MethodTable& Animator::methods() const {
    static const MethodTable table{
        method<&Animator::setTriggerByName>("setTrigger"),
        method<&Animator::playByName>("play"),
    };
    return table;
}

const Animator::State* Animator::findState(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// posed_ keeps the initial pose from overwriting one that enter has already applied or begun.
void Animator::onCreated() {
    if (posed_) return;
    posed_ = true;
    if (const State* s = findState(state_)) {
        if (s->position) transform().setLocalPosition(*s->position);
        if (s->scale) transform().setLocalScale(*s->scale);
    }
}

void Animator::enter(const std::string& name, float duration, Ease ease) {
    const State* s = findState(name);
    // An unknown target changes nothing: the old state, its clock and its tweens go on.
    if (!s) return;
    state_ = name;
    stateTime_ = 0;
    nextEvent_ = 0;
    ++entered_;
    posed_ = true;
    GameObject* g = gameObject();
    TweenSystem& tw = world().tweens();
    // Must come before the new tweens are added, since they carry the same name. It also ends a
    // tween towards the previous state's pose, which would otherwise compete with this one.
    tw.stopByName(g, kTweenName);
    auto pose = [&](TweenProperty prop, Vec3 to) {
        if (duration <= 0) {
            if (prop == TweenProperty::Position) transform().setLocalPosition(to);
            else transform().setLocalScale(to);
            return;
        }
        TweenDef d;
        d.target = g;
        d.property = prop;
        d.to = to;
        d.duration = duration;
        d.ease = ease;
        d.local = true;
        d.ignoreTimeScale = unscaledTime;
        d.name = std::string(kTweenName);
        tw.add(d);
    };
    if (s->position) pose(TweenProperty::Position, *s->position);
    if (s->scale) pose(TweenProperty::Scale, *s->scale);
}

// The name is recorded even if nothing matches. A transition into the current state is passed over
// and the search goes on, so a later entry for the same trigger can still be taken.
void Animator::setTrigger(std::string_view name) {
    triggers_.emplace_back(name);
    for (const auto& t : transitions) {
        if (t.trigger.empty() || t.trigger != name) continue;
        if (!t.from.empty() && t.from != state_) continue;
        if (t.to == state_) continue;
        enter(t.to, t.duration, t.ease);
        return;
    }
}

void Animator::setBool(std::string_view name, bool value) {
    auto it = std::find_if(bools_.begin(), bools_.end(), [&](const auto& b) { return b.first == name; });
    if (it == bools_.end())
        bools_.emplace_back(std::string(name), value);
    else
        it->second = value;
    // The search runs on every call, even when the value is unchanged. A transition held back
    // earlier by its "from" state can therefore be taken by setting the same value again.
    for (const auto& t : transitions) {
        if (t.boolName.empty() || t.boolName != name || t.boolValue != value) continue;
        if (!t.from.empty() && t.from != state_) continue;
        if (t.to == state_) continue;
        enter(t.to, t.duration, t.ease);
        return;
    }
}

bool Animator::getBool(std::string_view name) const {
    for (const auto& [n, v] : bools_)
        if (n == name) return v;
    return false;
}

void Animator::play(std::string_view name) {
    if (!findState(name)) {
        world().log().warning("animator on " + gameObject()->name() + " has no state " + std::string(name));
        return;
    }
    enter(std::string(name), 0, Ease::linear);
}

void Animator::moveState(std::string_view name, Vec3 position) {
    for (State& s : states)
        if (s.name == name) s.position = position;
    // Before the first pose, storing the position is enough, because onCreated will apply it.
    if (state_ != name || !posed_) return;
    world().tweens().stopByName(gameObject(), kTweenName);
    transform().setLocalPosition(position);
}

void Animator::onUpdate() {
    // A long frame can make several events due: with events at 0.5 and 1, a step from 0.4 to 1.1
    // sends both, in order.
    stateTime_ += unscaledTime ? time().unscaledDeltaTime : time().deltaTime;
    const State* s = findState(state_);
    if (!s) return;
    // Compares a counter and not the state's name, so entering the same state again through play
    // also ends this loop.
    const unsigned generation = entered_;
    // A handler may change the state; the events of the old state then stop.
    while (nextEvent_ < s->events.size() && s->events[nextEvent_].time <= stateTime_ && generation == entered_) {
        // The index moves on before the call. If the handler enters a state, enter sets it to 0,
        // and an increment after the call would skip that state's first event.
        const Event e = s->events[nextEvent_++];
        gameObject()->sendMessage(e.method, e.argument);
    }
}

}  // namespace tw
