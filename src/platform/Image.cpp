/*
 * Reads a UI image's settings from scene fields and writes three of them out for a dump.
 */
#include "platform/Image.h"

#include "platform/FieldReader.h"

namespace tw {

void Image::fields(FieldReader& f) {
    f.field("sprite", sprite);
    f.field("color", color);
    f.field("size", size);
    // An anchor that is present starts from the centre; without one the optional stays untouched.
    if (const Value* a = f.get("anchor")) {
        Vec2 v{0.5f, 0.5f};
        f.assign(*a, v);
        anchor = v;
    }
    f.field("raycastTarget", raycastTarget);
    if (const Value* s = f.get("stretch")) {
        stretchWidth = s->asString() == "both" || s->asString() == "width";
        stretchHeight = s->asString() == "both" || s->asString() == "height";
    }
    // Goes through a local so that setFillAmount clamps it: 1.5 is stored as 1.
    float fill = fillAmount_;
    f.field("fillAmount", fill);
    setFillAmount(fill);
}

void Image::dump(Value::Object& out) const {
    out.emplace_back("sprite", sprite);
    out.emplace_back("fillAmount", fillAmount_);
    out.emplace_back("color", Value::Array{color.r, color.g, color.b, color.a});
}

}  // namespace tw
