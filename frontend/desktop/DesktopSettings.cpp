#include "desktop/DesktopSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Value.h"

std::string DesktopSettings::fileIn(const std::string& dir) { return (std::filesystem::path(dir) / "desktop.json").string(); }

bool DesktopSettings::load(const std::string& dir) {
    if (dir.empty()) return false;
    std::string err;
    tw::Value v = tw::Value::loadJsonFile(fileIn(dir), &err);
    if (!err.empty() || !v.isObject()) return false;
    width = std::clamp(v["width"].asInt(width), 320, 16384);
    height = std::clamp(v["height"].asInt(height), 200, 16384);
    fullscreen = v["fullscreen"].asBool(fullscreen);
    return true;
}

bool DesktopSettings::save(const std::string& dir) const {
    if (dir.empty()) return false;
    tw::Value::Object o;
    o.emplace_back("width", width);
    o.emplace_back("height", height);
    o.emplace_back("fullscreen", fullscreen);
    const std::string path = fileIn(dir), tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return false;
        out << tw::Value(std::move(o)).toJson(1) << "\n";
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}
