/*
 * Reads a light's settings from scene fields and writes type, intensity and colour to a dump,
 * using the same type words both ways.
 */
#include "platform/Light.h"

#include "platform/FieldReader.h"

namespace tw {

namespace {
const char* lightTypeName(Light::Type t) {
    switch (t) {
        case Light::Type::Directional: return "directional";
        case Light::Type::Spot: return "spot";
        // Leaves the switch for the shared return below, so the function has a result on every
        // path.
        case Light::Type::Point: break;
    }
    return "point";
}
}  // namespace

void Light::fields(FieldReader& f) {
    // An unknown word matches no branch and leaves the type as it was.
    if (const Value* t = f.get("lightType")) {
        const std::string& s = t->asString();
        if (s == "directional") type = Type::Directional;
        else if (s == "spot") type = Type::Spot;
        else if (s == "point") type = Type::Point;
    }
    f.field("color", color);
    f.field("intensity", intensity);
    f.field("range", range);
    f.field("spotAngle", spotAngle);
}

void Light::dump(Value::Object& out) const {
    out.emplace_back("lightType", lightTypeName(type));
    out.emplace_back("intensity", intensity);
    out.emplace_back("color", Value::Array{color.r, color.g, color.b, color.a});
}

}  // namespace tw
