/*
 * Converts between JSON text and the Value tree and gives forgiving access to that tree. Reading
 * goes from text through the JSON library's own tree into Values by fromJson, and writing takes
 * the opposite way by toJsonTree. Accessors asked for the wrong kind return a default or a shared
 * empty object and don't throw, and parse failures come back as a default Value plus a message.
 */
#include "platform/Value.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace tw {

namespace {
// Accessors return references, so a mismatch needs something lasting to refer to. Since a missing
// key yields kNull, and a lookup in kNull yields kNull again, chained lookups need no checks in
// between.
const std::string kEmptyString;
const Value::Array kEmptyArray;
const Value::Object kEmptyObject;
const Value kNull;

Value fromJson(const nlohmann::ordered_json& j) {
    switch (j.type()) {
        case nlohmann::ordered_json::value_t::boolean: return Value(j.get<bool>());
        case nlohmann::ordered_json::value_t::number_integer:
        case nlohmann::ordered_json::value_t::number_unsigned:
        // All numbers are held as double, so integers beyond 2^53 may lose their last digits.
        case nlohmann::ordered_json::value_t::number_float: return Value(j.get<double>());
        case nlohmann::ordered_json::value_t::string: return Value(j.get<std::string>());
        case nlohmann::ordered_json::value_t::array: {
            Value::Array a;
            a.reserve(j.size());
            for (const auto& e : j) a.push_back(fromJson(e));
            return Value(std::move(a));
        }
        case nlohmann::ordered_json::value_t::object: {
            Value::Object o;
            o.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) o.emplace_back(it.key(), fromJson(it.value()));
            return Value(std::move(o));
        }
        default: return Value();
    }
}

nlohmann::ordered_json toJsonTree(const Value& v) {
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) {
        double d = v.asNumber();
        // JSON has no notation for infinity or NaN, so they are written as null and don't read
        // back as numbers.
        if (!std::isfinite(d)) return nullptr;
        // Whole numbers are written without a fraction, 3.0 as 3, while 3.5 stays as it is. The
        // limit lies just under 2^53, up to which a double holds every integer exactly, and well
        // inside long long.
        if (d == std::floor(d) && std::fabs(d) < 9e15) return static_cast<long long>(d);
        return d;
    }
    if (v.isString()) return v.asString();
    if (v.isArray()) {
        auto a = nlohmann::ordered_json::array();
        for (const auto& e : v.asArray()) a.push_back(toJsonTree(e));
        return a;
    }
    if (v.isObject()) {
        auto o = nlohmann::ordered_json::object();
        for (const auto& [k, e] : v.asObject()) o[k] = toJsonTree(e);
        return o;
    }
    return nullptr;
}
}  // namespace

bool Value::asBool(bool def) const {
    if (isBool()) return std::get<bool>(v_);
    if (isNumber()) return std::get<double>(v_) != 0;
    return def;
}
double Value::asNumber(double def) const {
    if (isNumber()) return std::get<double>(v_);
    if (isBool()) return std::get<bool>(v_) ? 1 : 0;
    return def;
}
float Value::asFloat(float def) const {
    // Converting a double beyond float's range is undefined; a file may hold 1e300.
    double d = asNumber(def);
    constexpr double kMax = std::numeric_limits<float>::max();
    // 1e300 becomes the largest float, about 3.4e38.
    return static_cast<float>(std::clamp(d, -kMax, kMax));
}
int Value::asInt(int def) const {
    // The default is returned untouched, not passed through the double conversion. Numbers are cut
    // towards zero, -2.7 to -2, and held at int's limits, so 3e9 gives 2147483647.
    if (!isNumber() && !isBool()) return def;
    double d = asNumber();
    if (d >= 2147483647.0) return 2147483647;
    if (d <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(d);
}
const std::string& Value::asString() const { return isString() ? std::get<std::string>(v_) : kEmptyString; }
// Arrays and objects are fetched by their position in the variant, so reordering its alternatives
// means changing the 4 and 5 here and below.
const Value::Array& Value::asArray() const { return isArray() ? *std::get<4>(v_) : kEmptyArray; }
const Value::Object& Value::asObject() const { return isObject() ? *std::get<5>(v_) : kEmptyObject; }

const Value* Value::find(std::string_view key) const {
    if (!isObject()) return nullptr;
    // A linear scan in stored order; if a key occurs twice, the first entry is the one found.
    for (const auto& [k, v] : *std::get<5>(v_))
        if (k == key) return &v;
    return nullptr;
}
const Value& Value::operator[](std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : kNull;
}
size_t Value::size() const {
    if (isArray()) return std::get<4>(v_)->size();
    if (isObject()) return std::get<5>(v_)->size();
    return 0;
}

Value Value::parseJson(std::string_view text, std::string* error) {
    // The conversion and every later walk of the tree recurse, so the nesting is bounded
    // while parsing, before a hostile file can use up the stack.
    auto depthCheck = [](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
        // The throw leaves the parser and lands in the catch below, so excessive depth is reported
        // like a syntax error.
        if (depth > kMaxJsonDepth)
            throw std::runtime_error("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return true;
    };
    try {
        return fromJson(nlohmann::ordered_json::parse(text, depthCheck));
    } catch (const std::exception& e) {
        // error is written only on failure. A text of plain null gives the same Value as a failed
        // parse, so callers who must tell them apart should pass in an empty string and test it.
        if (error) *error = e.what();
        return Value();
    }
}

Value Value::loadJsonFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return Value();
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string err;
    Value v = parseJson(ss.str(), &err);
    // Parsing into a local string lets the path be put in front, and leaves the caller's string
    // alone on success.
    if (!err.empty() && error) *error = path + ": " + err;
    return v;
}

// A negative indent puts everything on one line. dump throws if a string isn't valid UTF-8, and
// nothing here catches it.
std::string Value::toJson(int indent) const { return toJsonTree(*this).dump(indent); }

}  // namespace tw
