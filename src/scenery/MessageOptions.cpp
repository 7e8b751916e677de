/*
 * Reads one waypoint's message record, turning "type" entries, given as numbers or names, into
 * ValueType values.
 */
#include "scenery/MessageOptions.h"

namespace {
constexpr std::string_view kTypeNames[] = {"None", "Object", "Text", "Numeric", "Vector2", "Vector3"};
}

void MessageOptions::fields(tw::FieldReader& f) {
    f.field("message", message);
    if (const tw::Value* v = f.get("type")) {
        type.clear();
        for (const tw::Value& e : v->asArray()) {
            ValueType t = ValueType::None;
            if (e.isNumber()) {
                t = static_cast<ValueType>(e.asInt());
            } else {
                // The index in kTypeNames is the enum value, so "Numeric" at index 3 becomes
                // ValueType::Numeric; an unknown name leaves None.
                for (int i = 0; i < 6; ++i)
                    if (e.asString() == kTypeNames[i]) t = static_cast<ValueType>(i);
            }
            type.push_back(t);
        }
    }
    f.field("obj", obj);
    f.field("text", text);
    f.field("num", num);
    f.field("vect2", vect2);
    f.field("vect3", vect3);
}
