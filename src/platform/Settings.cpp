/*
 * Keeps settings as text and converts them when they are read. Files pass through loadJson(),
 * which merges key by key, so later loads and overrides replace earlier values and other keys
 * survive. getNumber() does the strict parsing, and getMilliseconds() adds the range that
 * time-outs need. Bad stored values fall back to the caller's default, whereas setFromArgument()
 * rejects a bad time-out up front.
 */
#include "platform/Settings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/Log.h"
#include "platform/Value.h"

namespace tw {

bool Settings::loadFile(const std::string& path, Log& log) {
    // With an error code, exists() reports a failed lookup here instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        log.warning("settings file not found: " + path + (ec ? " (" + ec.message() + ")" : ""));
        return false;
    }
    std::string err;
    Value v = Value::loadJsonFile(path, &err);
    if (!err.empty()) {
        log.warning("settings file could not be read: " + err);
        return false;
    }
    // Written back to text so that files and raw text share one set of merge rules.
    return loadJson(v.toJson(), &log);
}

bool Settings::loadJson(std::string_view text, Log* log) {
    std::string err;
    Value v = Value::parseJson(text, &err);
    if (!err.empty() || !v.isObject()) {
        if (log) log->warning("settings are not a JSON object" + (err.empty() ? std::string() : ": " + err));
        return false;
    }
    // An unsupported entry is skipped on its own; the others still merge and the load succeeds.
    for (const auto& [k, val] : v.asObject()) {
        if (val.isString())
            values_[k] = val.asString();
        else if (val.isNumber() || val.isBool())
            values_[k] = val.toJson();
        else if (log)
            log->warning("setting ignored, not a text or a number: " + k);
    }
    return true;
}

std::string Settings::get(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(def) : it->second;
}

double Settings::getNumber(std::string_view key, double def) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.empty()) return def;
    char* end = nullptr;
    double d = std::strtod(it->second.c_str(), &end);
    // The whole text must be a finite number: "12abc", "true" and "1e999" all give def.
    if (end == it->second.c_str() || *end != '\0' || !std::isfinite(d)) return def;
    return d;
}

namespace {
// Time-outs become whole milliseconds in a long: bounded so the conversion is defined.
constexpr double kMinSeconds = 0.001, kMaxSeconds = 3600;
bool isTimeout(std::string_view key) { return key == Settings::kConnectTimeout || key == Settings::kTimeout; }
}  // namespace

long Settings::getMilliseconds(std::string_view key, long defMs) const {
    // -1 lies outside the accepted range, so an absent or unreadable value ends up at defMs.
    const double s = getNumber(key, -1);
    if (!(s >= kMinSeconds && s <= kMaxSeconds)) return defMs;
    // 0.25 s becomes 250, and the upper bound 3600000 fits even a 32-bit long.
    return std::lround(s * 1000);
}

bool Settings::setFromArgument(std::string_view arg, std::string* why) {
    // Splits at the first '=', so the value may contain more: "a=b=c" sets a to "b=c".
    size_t eq = arg.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        if (why) *why = "--setting needs key=value, not \"" + std::string(arg) + "\"";
        return false;
    }
    const std::string key(arg.substr(0, eq)), value(arg.substr(eq + 1));
    // Other keys take any text, including an empty one.
    if (isTimeout(key)) {
        char* end = nullptr;
        const double d = std::strtod(value.c_str(), &end);
        // Written as a positive range test so that NaN fails it too.
        if (value.empty() || *end != '\0' || !(d >= kMinSeconds && d <= kMaxSeconds)) {
            if (why) *why = "--setting " + key + " takes seconds from 0.001 to 3600, not \"" + value + "\"";
            return false;
        }
    }
    set(key, value);
    return true;
}

}  // namespace tw
