#pragma once
// Small readers shared by the scenery behaviours: axis letters ("x", "y", "z"), axis sets,
// enumerations given by number or by name, and ease names as level files write them.
#include <cctype>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Ease.h"
#include "platform/FieldReader.h"
#include "platform/Math.h"
#include "platform/Path.h"

namespace scenery {

/// 0, 1, 2 for "x", "y", "z" (either case); −1 for anything else.
inline int axisIndex(std::string_view s) {
    if (s == "x" || s == "X") return 0;
    if (s == "y" || s == "Y") return 1;
    if (s == "z" || s == "Z") return 2;
    return -1;
}

/// `v` with one coordinate replaced; unchanged for axis −1.
inline tw::Vec3 withAxis(tw::Vec3 v, int axis, float value) {
    if (axis == 0) v.x = value;
    if (axis == 1) v.y = value;
    if (axis == 2) v.z = value;
    return v;
}

/// An enumeration given as its number or as one of `names` (in value order).
template <class E>
void readNamedEnum(tw::FieldReader& f, std::string_view field, E& member, std::initializer_list<std::string_view> names) {
    const tw::Value* v = f.get(field);
    if (!v) return;
    if (v->isNumber()) { member = static_cast<E>(v->asInt()); return; }
    int i = 0;
    for (std::string_view n : names) {
        if (v->asString() == n) { member = static_cast<E>(i); return; }
        ++i;
    }
}

/// An axis set (tw::PathAxisX | ...) given as its number (X = 2, Y = 4, Z = 8), as letters
/// ("xz") or as a list of letters (["x", "z"]).
inline void readAxisSet(tw::FieldReader& f, std::string_view field, int& member) {
    const tw::Value* v = f.get(field);
    if (!v) return;
    if (v->isNumber()) { member = v->asInt(); return; }
    std::string letters = v->asString();
    for (const tw::Value& e : v->asArray()) letters += e.asString();
    int bits = 0;
    for (char c : letters) {
        int a = axisIndex(std::string_view(&c, 1));
        if (a >= 0) bits |= 2 << a;
    }
    member = bits;
}

/// An ease curve by name; "Linear" and other capitalised spellings are accepted too.
inline std::optional<tw::Ease> easeByName(std::string name) {
    if (auto e = tw::easeFromName(name)) return e;
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return tw::easeFromName(name);
}

inline void readEase(tw::FieldReader& f, std::string_view field, tw::Ease& member) {
    if (const tw::Value* v = f.get(field))
        if (auto e = easeByName(v->asString())) member = *e;
}

}  // namespace scenery
