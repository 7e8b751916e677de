#pragma once
// A UI image: sprite by name, colour, and a fill amount kept in 0 ... 1.
#include <memory>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace tw {

class Image : public Component {
public:
    std::string_view typeName() const override { return "Image"; }
    void fields(FieldReader& f) override;
    void dump(Value::Object& out) const override;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v) { fillAmount_ = clamp01(v); }

    std::string sprite;       ///< sprite name; empty draws a plain rectangle
    /// A sprite cut at run time (a downloaded picture); null for the scene's named sprites.
    /// Drawn instead of the named one when set.
    std::shared_ptr<const Sprite> spriteData;
    /// Shows a run-time sprite; `sprite` takes its name, so the dump tells what is shown.
    void setSprite(std::shared_ptr<const Sprite> s) {
        if (s) sprite = s->name;
        spriteData = std::move(s);
    }
    Color color = Color::white();
    Vec2 size{100, 100};      ///< width and height in canvas units
    bool raycastTarget = true;
    /// Canvas point (0 ... 1) its position is measured from; unset: the nearest anchored
    /// ancestor's, else the centre (see UiLayout).
    std::optional<Vec2> anchor;
    /// Covers the whole canvas along an axis, whatever the screen's shape (backdrops, dims):
    /// {"stretch": "both" | "width" | "height"}; its size then only counts along the other.
    bool stretchWidth = false, stretchHeight = false;

private:
    float fillAmount_ = 1;
};

}  // namespace tw
