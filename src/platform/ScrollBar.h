#pragma once
// A UI scroll bar (the throttle levers are two): a value 0 ... 1, a handle size, a direction,
// and a value-changed handler bound by name — `method` on the behaviours of `target` (its
// own object when none is set), called with the new value as a float.
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace tw {

class ScrollBar final : public Component {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    std::string_view typeName() const override { return "ScrollBar"; }
    /// {"value": 0.5, "handleSize": 0.2, "direction": "bottomToTop", "size": [w, h],
    ///  "anchor": [x, y], "target": "@Object", "method": "name", "interactable": true}
    void fields(FieldReader& f) override;
    void dump(Value::Object& out) const override;

    float value() const { return value_; }
    /// Sets the value (clamped to 0 ... 1) and calls the handler when it changed.
    void setValue(float v);
    /// Sets the value without calling the handler.
    void setValueWithoutNotify(float v) { value_ = clamp01(v); }
    /// Calls the handler with `v` as a move of the lever would, leaving the value alone.
    void notify(float v);

    /// The value a pointer at that screen point gives (the handle centred under it), or
    /// nothing when the bar is not laid out on screen.
    std::optional<float> valueAt(Vec2 screenPos, Vec2 screenSize) const;
    /// A drag on the bar: moves the handle under the pointer and calls the handler.
    void dragTo(Vec2 screenPos, Vec2 screenSize);
    /// The handle inside a track rectangle (for drawing).
    Rect handleRect(Rect track) const;

    float handleSize = 0.2f;  ///< fraction of the track the handle covers, 0 ... 1
    Direction direction = Direction::LeftToRight;
    Vec2 size{200, 40};        ///< canvas units
    std::optional<Vec2> anchor;  ///< canvas point, 0 ... 1 (see UiLayout)
    Ref<GameObject> target;
    std::string method;
    bool interactable = true;

private:
    float value_ = 0;
};

}  // namespace tw
