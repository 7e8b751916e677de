#pragma once
// A small state machine with named triggers and bools. Each state may pose the object
// (local position and/or local scale) and fire methods by name after some time in it; a
// transition taken by a trigger or a bool tweens the object to the new state's pose, so a
// popup visibly slides in and out. Scene data:
//   {"type": "Animator", "state": "hidden",
//    "states": {"hidden": {"position": [0, -800, 0]},
//               "shown":  {"position": [0, 0, 0], "events": [{"time": 2, "method": "showTarget"}]}},
//    "transitions": [{"trigger": "down", "to": "shown", "duration": 0.4, "ease": "easeOutQuad"},
//                    {"trigger": "up", "from": "shown", "to": "hidden", "duration": 0.4},
//                    {"bool": "open", "value": false, "to": "hidden"}]}
// A trigger no transition takes is dropped (it is not kept for later). A transition into the
// state the animator is already in is not taken. The first state listed is the initial one
// unless "state" names another; its pose is applied when the object is first active.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Arg.h"
#include "platform/Behaviour.h"
#include "platform/Ease.h"
#include "platform/Math.h"

namespace tw {

class Animator : public Behaviour {
public:
    struct Event {
        float time = 0;  ///< seconds after entering the state
        std::string method;
        Arg argument;
    };
    struct State {
        std::string name;
        std::optional<Vec3> position;  ///< local
        std::optional<Vec3> scale;     ///< local
        std::vector<Event> events;     ///< by time
    };
    struct Transition {
        std::string trigger;   ///< taken by setTrigger(trigger) ...
        std::string boolName;  ///< ... or when this bool is set to `boolValue`
        bool boolValue = true;
        std::string from;      ///< only from this state; any state when empty
        std::string to;
        float duration = 0;    ///< 0 snaps to the pose
        Ease ease = Ease::linear;
    };

    std::string_view typeName() const override { return "Animator"; }
    void fields(FieldReader& f) override;
    void dump(Value::Object& out) const override;
    /// "setTrigger" and "play" (string argument), so buttons and messages can drive it.
    const MethodTable& methods() const override;
    void onCreated() override;
    void onUpdate() override;

    void setTrigger(std::string_view name);
    void setTriggerByName(std::string name) { setTrigger(name); }
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    /// Enters the state at once, snapping to its pose; unknown names are ignored (logged).
    void play(std::string_view state);
    void playByName(std::string name) { play(name); }
    /// Gives a state another position; when it is the current state the object goes there at
    /// once (a tween into it stops there).
    void moveState(std::string_view name, Vec3 position);
    const State* findState(std::string_view name) const;

    const std::string& state() const { return state_; }
    bool isInState(std::string_view name) const { return state_ == name; }
    float stateTime() const { return stateTime_; }
    /// Every trigger received, in order, whether or not a transition took it.
    const std::vector<std::string>& triggersReceived() const { return triggers_; }

    std::vector<State> states;
    std::vector<Transition> transitions;
    bool unscaledTime = false;  ///< run tweens and events on real time (animations in a pause)

private:
    void enter(const std::string& name, float duration, Ease ease);

    std::string state_;
    float stateTime_ = 0;
    size_t nextEvent_ = 0;
    unsigned entered_ = 0;  // bumped on each state change
    bool posed_ = false;
    std::vector<std::pair<std::string, bool>> bools_;
    std::vector<std::string> triggers_;
};

}  // namespace tw
