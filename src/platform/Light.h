#pragma once
// A light as rendering state: type, colour, intensity, range; on and off is the component's
// enabled flag (the warning lights blink by enabling it).
#include "platform/Component.h"
#include "platform/Math.h"

namespace tw {

class Light final : public Component {
public:
    enum class Type { Directional, Point, Spot };

    std::string_view typeName() const override { return "Light"; }
    /// {"lightType": "directional" | "point" | "spot", "color", "intensity", "range", "spotAngle"}
    void fields(FieldReader& f) override;
    void dump(Value::Object& out) const override;

    Type type = Type::Point;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;      ///< point and spot lights, world units
    float spotAngle = 30;  ///< spot lights, degrees
};

}  // namespace tw
