/*
 * Turns pointer positions into a 0 to 1 value and the value back into a handle rectangle. A drag
 * goes from dragTo() through valueAt() to setValue(), which stores the value and lets notify()
 * message the target. valueAt() and handleRect() are inverses and must change together.
 */
#include "platform/ScrollBar.h"

#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/UiLayout.h"

namespace tw {

void ScrollBar::fields(FieldReader& f) {
    float v = value_;
    f.field("value", v);
    // Stored directly, so loading scene data does not call the handler.
    value_ = clamp01(v);
    f.field("handleSize", handleSize);
    handleSize = clamp01(handleSize);
    // An unknown name leaves the direction as it was.
    if (const Value* d = f.get("direction")) {
        const std::string& s = d->asString();
        if (s == "leftToRight") direction = Direction::LeftToRight;
        else if (s == "rightToLeft") direction = Direction::RightToLeft;
        else if (s == "bottomToTop") direction = Direction::BottomToTop;
        else if (s == "topToBottom") direction = Direction::TopToBottom;
    }
    f.field("size", size);
    if (const Value* a = f.get("anchor")) {
        Vec2 v2{0.5f, 0.5f};
        f.assign(*a, v2);
        anchor = v2;
    }
    f.field("target", target);
    f.field("method", method);
    f.field("interactable", interactable);
}

void ScrollBar::dump(Value::Object& out) const {
    out.emplace_back("value", value_);
    out.emplace_back("method", method);
}

void ScrollBar::setValue(float v) {
    v = clamp01(v);
    // Dragging without a change does not call the handler again.
    if (v == value_) return;
    // Stored before notifying, so a handler that reads value() sees the new one.
    value_ = v;
    notify(v);
}

void ScrollBar::notify(float v) {
    if (method.empty()) return;
    // A destroyed target tests false, so the message then goes to the bar's own object.
    GameObject* t = target ? target.get() : gameObject();
    t->sendMessage(method, v);
}

std::optional<float> ScrollBar::valueAt(Vec2 p, Vec2 screen) const {
    auto r = UiLayout::screenRect(gameObject(), screen);
    if (!r) return std::nullopt;
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float length = horizontal ? r->width : r->height;
    const float travel = length * (1 - handleSize);
    // A handle that fills the track cannot move; returning here also avoids dividing by zero.
    if (travel <= 0) return 0.0f;
    const float along = horizontal ? p.x - r->x : p.y - r->y;
    // The handle's centre travels from half a handle in. With length 200 and handleSize 0.2, a
    // pointer at 60 gives (60 - 20) / 160 = 0.25, or 0.75 when reversed.
    float v = clamp01((along - length * handleSize * 0.5f) / travel);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) v = 1 - v;
    return v;
}

void ScrollBar::dragTo(Vec2 p, Vec2 screen) {
    if (!interactable || !isActiveAndEnabled()) return;
    if (auto v = valueAt(p, screen)) setValue(*v);
}

Rect ScrollBar::handleRect(Rect t) const {
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float pos = reversed ? 1 - value_ : value_;
    if (horizontal) {
        const float w = t.width * handleSize;
        // For width 200, handleSize 0.2 and value 0.25, the handle starts at 40 and is centred on
        // 60.
        return {t.x + (t.width - w) * pos, t.y, w, t.height};
    }
    const float h = t.height * handleSize;
    return {t.x, t.y + (t.height - h) * pos, t.width, h};
}

}  // namespace tw
