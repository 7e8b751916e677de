/*
 * Keeps a material's colours in a map by property name and fills them from scene data. Lookups
 * take a string_view directly, so a std::string is built only when setColor() adds a new name.
 */
#include "platform/Material.h"

namespace tw {

void Material::setColor(std::string_view property, Color c) {
    auto it = colors_.find(property);
    if (it == colors_.end())
        colors_.emplace(std::string(property), c);
    else
        it->second = c;
}

Color Material::getColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear() : it->second;
}

bool Material::hasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

Color Material::mainColor() const {
    // The first name present wins, even if its colour is transparent; the order of this list is
    // the priority.
    for (const char* p : {"_Color", "_TintColor", "_Tint"})
        if (auto it = colors_.find(std::string_view(p)); it != colors_.end()) return it->second;
    return Color::white();
}

// Merges into the current state: properties, queue, shader or texture that the data leaves out
// keep their values. A colour needs three numbers, so [1, 0] is skipped and [1, 0, 0] gets alpha
// 1.
void Material::configure(const Value& v) {
    for (const auto& [k, c] : v["colors"].asObject()) {
        auto& a = c.asArray();
        if (a.size() >= 3)
            setColor(k, {a[0].asFloat(), a[1].asFloat(), a[2].asFloat(), a.size() > 3 ? a[3].asFloat() : 1.0f});
    }
    renderQueue = v["renderQueue"].asInt(renderQueue);
    if (v["shader"].isString()) shader = v["shader"].asString();
    if (v["texture"].isString()) texture = v["texture"].asString();
}

std::unique_ptr<Material> Material::clone() const {
    // Cloning a clone adds the suffix again: "Sky (Instance) (Instance)".
    auto m = std::make_unique<Material>(name_ + " (Instance)");
    m->colors_ = colors_;
    m->renderQueue = renderQueue;
    m->shader = shader;
    m->texture = texture;
    return m;
}

Value Material::dump() const {
    Value::Object colors;
    for (const auto& [k, c] : colors_) colors.emplace_back(k, Value::Array{c.r, c.g, c.b, c.a});
    Value::Object o;
    o.emplace_back("name", name_);
    o.emplace_back("renderQueue", renderQueue);
    o.emplace_back("colors", Value(std::move(colors)));
    return Value(std::move(o));
}

}  // namespace tw
