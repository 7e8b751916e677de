#pragma once
// A small JSON-like tree: what scene and template files hold, handed to behaviours without
// exposing any parser library. Objects keep their key order.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tw {

class Value {
public:
    using Array = std::vector<Value>;
    using Object = std::vector<std::pair<std::string, Value>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<double>(i)) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Array a) : v_(std::make_shared<Array>(std::move(a))) {}
    Value(Object o) : v_(std::make_shared<Object>(std::move(o))) {}

    bool isNull() const { return v_.index() == 0; }
    bool isBool() const { return v_.index() == 1; }
    bool isNumber() const { return v_.index() == 2; }
    bool isString() const { return v_.index() == 3; }
    bool isArray() const { return v_.index() == 4; }
    bool isObject() const { return v_.index() == 5; }

    bool asBool(bool def = false) const;
    double asNumber(double def = 0) const;
    /// Numbers beyond float's range come back as its largest finite value of that sign.
    float asFloat(float def = 0) const;
    int asInt(int def = 0) const;
    const std::string& asString() const;  // empty string when not a string
    const Array& asArray() const;         // empty when not an array
    const Object& asObject() const;       // empty when not an object

    /// Member of an object, or nullptr.
    const Value* find(std::string_view key) const;
    const Value& operator[](std::string_view key) const;  // null Value when absent
    size_t size() const;

    /// Arrays and objects nested deeper than this are refused by parseJson.
    static constexpr int kMaxJsonDepth = 256;
    /// Parses JSON text; on failure returns null and sets `error` (when given).
    static Value parseJson(std::string_view text, std::string* error = nullptr);
    /// Reads and parses a JSON file; on failure returns null and sets `error`.
    static Value loadJsonFile(const std::string& path, std::string* error = nullptr);
    std::string toJson(int indent = -1) const;

private:
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>> v_;
};

}  // namespace tw
