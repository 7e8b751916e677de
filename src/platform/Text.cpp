/*
 * Loads a text element's settings by field name and dumps just its text and colour.
 */
#include "platform/Text.h"

#include "platform/FieldReader.h"

namespace tw {

void Text::fields(FieldReader& f) {
    f.field("text", text);
    f.field("color", color);
    f.field("fontSize", fontSize);
    f.field("size", size);
    // Without an entry anchor is left alone, so unset stays distinct from an explicit centre.
    if (const Value* a = f.get("anchor")) {
        Vec2 v{0.5f, 0.5f};
        f.assign(*a, v);
        anchor = v;
    }
    f.field("alignment", alignment);
}

void Text::dump(Value::Object& out) const {
    out.emplace_back("text", text);
    out.emplace_back("color", Value::Array{color.r, color.g, color.b, color.a});
}

}  // namespace tw
