#pragma once
// Tween requests, always given in full where they are used: target, property, end value,
// duration or speed, delay, ease, space, and the per-update / completion methods by name.
#include <string>

#include "platform/Arg.h"
#include "platform/Ease.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace tw {

class GameObject;

enum class TweenProperty {
    Position,  ///< the object's position (world, or local when `local` is set)
    Rotation,  ///< Euler angles (degrees), shortest way per axis
    Scale,     ///< local scale
    Value,     ///< a plain float from `fromValue` to `toValue`, reported to `onUpdate`
};

struct TweenDef {
    GameObject* target = nullptr;
    TweenProperty property = TweenProperty::Position;
    Vec3 to{};                 ///< end value for position, rotation and scale
    /// The "... from" form: start at `to` and return to the value the target has when the
    /// tween begins (scale from, move from).
    bool from = false;
    float fromValue = 0, toValue = 1;  ///< for TweenProperty::Value
    float duration = 1;        ///< seconds of game time
    float speed = 0;           ///< units per second; when > 0 the duration is distance / speed
    float delay = 0;           ///< seconds before it starts
    Ease ease = Ease::easeOutExpo;  ///< the facility's default when a request names none
    bool local = false;        ///< position/rotation in the parent's frame
    bool ignoreTimeScale = false;
    std::string onUpdate;      ///< method called with the current value (float, or Vec3 for vectors)
    GameObject* onUpdateTarget = nullptr;   ///< receiver of onUpdate; the target when empty
    std::string onComplete;    ///< method called once at the end
    GameObject* onCompleteTarget = nullptr; ///< receiver of onComplete; the target when empty
    Arg onCompleteParams;
    std::string name;          ///< optional, for stopping by name
};

}  // namespace tw
