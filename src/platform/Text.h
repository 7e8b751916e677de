#pragma once
// A UI text element.
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace tw {

class Text final : public Component {
public:
    std::string_view typeName() const override { return "Text"; }
    void fields(FieldReader& f) override;
    void dump(Value::Object& out) const override;

    std::string text;
    Color color = Color::white();
    float fontSize = 32;
    Vec2 size{300, 60};
    std::string alignment = "center";  ///< "left", "center" or "right"
    /// Canvas point (0 ... 1) its position is measured from; unset: the nearest anchored
    /// ancestor's, else the centre (see UiLayout).
    std::optional<Vec2> anchor;
};

}  // namespace tw
