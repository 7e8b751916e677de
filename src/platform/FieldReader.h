#pragma once
// Reads a component's set-up fields from scene data. A behaviour lists its fields once:
//
//   void LoadingScript::fields(tw::FieldReader& f) {
//       f.field("fillBar", fillBar);              // "@LoadingBar": an object by name
//       f.field("loadingPercentage", loadingPercentage);  // Text* -> that object's Text
//   }
//
// References: "@Name" or "@Parent/Child" (looked up in the object's own hierarchy first,
// then the scene, inactive objects included); {"template": "Name"} names a template.
// Vectors are [x, y, z]; colours [r, g, b, a] in 0 ... 1; rotations Euler degrees.
#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Ease.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Value.h"

namespace tw {

class AudioClip;
class Material;

class FieldReader {
public:
    virtual ~FieldReader() = default;
    /// The raw value of a field, or nullptr when the data does not set it.
    virtual const Value* get(std::string_view name) const = 0;
    /// The object a reference names, or nullptr (with a warning) when none matches.
    virtual GameObject* resolve(const Value& ref) = 0;
    virtual AudioClip* clip(const Value& v) = 0;
    /// A shared material by name, or defined by {"name", "colors", "renderQueue"}.
    virtual Material* material(const Value& v) = 0;

    template <class T>
    void field(std::string_view name, T& member) {
        if (const Value* v = get(name)) assign(*v, member);
    }
    /// A number that sizes work or memory: a value outside lo ... hi is clamped into it, with a
    /// warning naming the field, so a bad file cannot stall or exhaust the game.
    template <class T>
        requires std::is_arithmetic_v<T>
    void field(std::string_view name, T& member, T lo, T hi) {
        const Value* v = get(name);
        if (!v) return;
        assign(*v, member);
        if (!(member >= lo && member <= hi)) {
            const double was = v->asNumber();
            member = !(member >= lo) ? lo : hi;
            clamped(name, was, static_cast<double>(member));
        }
    }
    /// Told when a ranged field was clamped; the scene reader logs it.
    virtual void clamped(std::string_view /*name*/, double /*was*/, double /*now*/) {}

    void assign(const Value& v, float& m) { m = v.asFloat(m); }
    void assign(const Value& v, double& m) { m = v.asNumber(m); }
    void assign(const Value& v, int& m) { m = v.asInt(m); }
    void assign(const Value& v, bool& m) { m = v.asBool(m); }
    void assign(const Value& v, std::string& m) { if (v.isString()) m = v.asString(); }
    void assign(const Value& v, Vec2& m) {
        auto& a = v.asArray();
        if (a.size() >= 2) m = {a[0].asFloat(), a[1].asFloat()};
    }
    void assign(const Value& v, Vec3& m) {
        auto& a = v.asArray();
        if (a.size() >= 3) m = {a[0].asFloat(), a[1].asFloat(), a[2].asFloat()};
    }
    void assign(const Value& v, Quat& m) {
        Vec3 e;
        auto& a = v.asArray();
        if (a.size() >= 3) { e = {a[0].asFloat(), a[1].asFloat(), a[2].asFloat()}; m = Quat::euler(e); }
    }
    void assign(const Value& v, Color& m) {
        auto& a = v.asArray();
        if (a.size() >= 3) m = {a[0].asFloat(), a[1].asFloat(), a[2].asFloat(), a.size() > 3 ? a[3].asFloat() : 1.0f};
    }
    void assign(const Value& v, Rect& m) {
        auto& a = v.asArray();
        if (a.size() >= 4) m = {a[0].asFloat(), a[1].asFloat(), a[2].asFloat(), a[3].asFloat()};
    }
    void assign(const Value& v, Ease& m) {
        if (auto e = easeFromName(v.asString())) m = *e;
    }
    void assign(const Value& v, AudioClip*& m) { m = v.isNull() ? nullptr : clip(v); }
    void assign(const Value& v, Material*& m) { m = v.isNull() ? nullptr : material(v); }
    void assign(const Value& v, GameObject*& m) { m = v.isNull() ? nullptr : resolve(v); }
    void assign(const Value& v, Ref<GameObject>& m) { m = v.isNull() ? nullptr : resolve(v); }

    template <class T>
        requires std::is_enum_v<T>
    void assign(const Value& v, T& m) {
        m = static_cast<T>(v.asInt(static_cast<int>(m)));
    }
    /// A component reference: the named object's component of the member's type.
    template <class T>
        requires std::is_base_of_v<Component, T>
    void assign(const Value& v, T*& m) {
        GameObject* g = v.isNull() ? nullptr : resolve(v);
        m = g ? g->getComponent<T>() : nullptr;
    }
    template <class T>
        requires std::is_base_of_v<Component, T>
    void assign(const Value& v, Ref<T>& m) {
        GameObject* g = v.isNull() ? nullptr : resolve(v);
        m = g ? g->getComponent<T>() : nullptr;
    }
    template <class T>
    void assign(const Value& v, std::vector<T>& m) {
        if (!v.isArray()) return;
        m.clear();
        m.reserve(v.size());
        for (const auto& e : v.asArray()) {
            T item{};
            assign(e, item);
            m.push_back(std::move(item));
        }
    }
    template <class T, size_t N>
    void assign(const Value& v, std::array<T, N>& m) {
        auto& a = v.asArray();
        for (size_t i = 0; i < N && i < a.size(); ++i) assign(a[i], m[i]);
    }
    /// Plain records (a struct with its own `fields(FieldReader&)`), e.g. the captain's speeches.
    template <class T>
        requires requires(T t, FieldReader& r) { t.fields(r); }
    void assign(const Value& v, T& m);
};

/// Reads the members of a nested record from an object value.
class NestedFieldReader : public FieldReader {
public:
    NestedFieldReader(FieldReader& outer, const Value& obj) : outer_(outer), obj_(obj) {}
    const Value* get(std::string_view name) const override { return obj_.find(name); }
    GameObject* resolve(const Value& ref) override { return outer_.resolve(ref); }
    AudioClip* clip(const Value& v) override { return outer_.clip(v); }
    Material* material(const Value& v) override { return outer_.material(v); }
    void clamped(std::string_view name, double was, double now) override { outer_.clamped(name, was, now); }

private:
    FieldReader& outer_;
    const Value& obj_;
};

template <class T>
    requires requires(T t, FieldReader& r) { t.fields(r); }
void FieldReader::assign(const Value& v, T& m) {
    NestedFieldReader r(*this, v);
    m.fields(r);
}

}  // namespace tw
