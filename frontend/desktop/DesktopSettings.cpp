#include "desktop/DesktopSettings.h"

#include <SDL2/SDL_scancode.h>
#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Value.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kOldFile = "desktop.json";  // where the window was remembered before

struct ActionNames {
    const char* file;
    const char* label;
};
constexpr ActionNames kNames[DesktopSettings::kActions] = {
    {"key_throttle_up", "Throttle up"}, {"key_throttle_down", "Throttle down"}, {"key_steer_left", "Steer left"},
    {"key_steer_right", "Steer right"}, {"key_camera", "Camera"},               {"key_horn", "Horn"},
    {"key_pause", "Pause / back"},
};

std::string trim(std::string s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::optional<bool> parseBool(const std::string& v) {
    const std::string l = lower(v);
    if (l == "yes" || l == "true" || l == "on" || l == "1") return true;
    if (l == "no" || l == "false" || l == "off" || l == "0") return false;
    return std::nullopt;
}

std::optional<int> parseInt(const std::string& v, int lo, int hi) {
    if (v.empty()) return std::nullopt;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (*end != '\0' || n < lo || n > hi) return std::nullopt;
    return static_cast<int>(n);
}

const char* kQualities[] = {"low", "medium", "high"};

std::string scancodeName(int sc) {
    const char* n = SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
    return n && *n ? n : std::to_string(sc);
}

// A scancode by its name as SDL_GetScancodeName writes it, or by number.
int parseScancode(const std::string& v) {
    if (auto n = parseInt(v, 1, SDL_NUM_SCANCODES - 1); n && v.find_first_not_of("0123456789") == std::string::npos) return *n;
    return SDL_GetScancodeFromName(v.c_str());
}

}  // namespace

std::array<std::vector<int>, DesktopSettings::kActions> DesktopSettings::defaultKeys() {
    return {{{SDL_SCANCODE_W, SDL_SCANCODE_UP},
             {SDL_SCANCODE_S, SDL_SCANCODE_DOWN},
             {SDL_SCANCODE_A, SDL_SCANCODE_LEFT},
             {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT},
             {SDL_SCANCODE_C},
             {SDL_SCANCODE_H},
             {SDL_SCANCODE_ESCAPE}}};
}

const char* DesktopSettings::fileName(Action a) { return kNames[static_cast<int>(a)].file; }
const char* DesktopSettings::label(Action a) { return kNames[static_cast<int>(a)].label; }

bool DesktopSettings::reserved(int sc) {
    switch (sc) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
        case SDL_SCANCODE_TAB:
        case SDL_SCANCODE_F2:
        case SDL_SCANCODE_F3:
        case SDL_SCANCODE_F11:
        case SDL_SCANCODE_F12: return true;
        default: return sc <= SDL_SCANCODE_UNKNOWN || sc >= SDL_NUM_SCANCODES;
    }
}

std::string DesktopSettings::defaultConfigDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "tidewright").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".config" / "tidewright").string();
}

std::string DesktopSettings::fileIn(const std::string& dir) { return (fs::path(dir) / kFileName).string(); }

bool DesktopSettings::load(const std::string& dir, const std::string& oldDataDir) {
    problems_.clear();
    if (dir.empty()) return false;
    const std::string path = fileIn(dir);
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        if (oldDataDir.empty()) return false;
        const std::string old = (fs::path(oldDataDir) / kOldFile).string();
        if (!fs::exists(old, ec)) return false;
        // Moved over once: the old file goes only when the new one is safely written.
        if (!takeOldFile(old)) return false;
        if (save(dir)) fs::remove(old, ec);
        return true;
    }
    std::ifstream in(path);
    if (!in) {
        problems_.push_back(path + ": cannot be read; using the default settings");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    parse(ss.str());
    for (auto& p : problems_) p = path + ":" + p;
    return true;
}

bool DesktopSettings::takeOldFile(const std::string& path) {
    std::string err;
    tw::Value v = tw::Value::loadJsonFile(path, &err);
    if (!err.empty() || !v.isObject()) {
        problems_.push_back(path + ": damaged, not taken over");
        return false;
    }
    width = std::clamp(v["width"].asInt(width), 320, 16384);
    height = std::clamp(v["height"].asInt(height), 200, 16384);
    fullscreen = v["fullscreen"].asBool(fullscreen);
    return true;
}

void DesktopSettings::parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    auto taken = defaultKeys();
    std::array<bool, kActions> given{};
    for (int n = 1; std::getline(in, line); ++n) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = trim(line);
        if (line.empty()) continue;
        auto report = [&](const std::string& what) { problems_.push_back(std::to_string(n) + ": " + what); };
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            report("\"" + line + "\" is not \"name = value\"; ignored");
            continue;
        }
        const std::string name = lower(trim(line.substr(0, eq))), value = trim(line.substr(eq + 1));
        auto bad = [&](const std::string& expected) {
            report(name + ": \"" + value + "\" is not " + expected + "; the default is used");
        };
        auto number = [&](int& out, int lo, int hi) {
            if (auto v = parseInt(value, lo, hi)) out = *v;
            else bad("a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        };
        auto flag = [&](bool& out) {
            if (auto v = parseBool(value)) out = *v;
            else bad("yes or no");
        };
        if (name == "music_volume") number(musicVolume, 0, 100);
        else if (name == "effects_volume") number(effectsVolume, 0, 100);
        else if (name == "window_width") number(width, 320, 16384);
        else if (name == "window_height") number(height, 200, 16384);
        else if (name == "fullscreen") flag(fullscreen);
        else if (name == "vsync") flag(vsync);
        else if (name == "controller") flag(controller);
        else if (name == "quality") {
            const auto q = std::find(std::begin(kQualities), std::end(kQualities), lower(value));
            if (q != std::end(kQualities)) {
                quality = static_cast<int>(q - std::begin(kQualities));
                qualityGiven = true;
            } else {
                bad("low, medium or high");
            }
        } else {
            int a = 0;
            while (a < kActions && name != kNames[a].file) ++a;
            if (a == kActions) {
                report("\"" + name + "\" is not a setting; ignored");
                continue;
            }
            std::vector<int> codes;
            std::stringstream list(value);
            std::string item;
            bool ok = true;
            while (std::getline(list, item, ',')) {
                item = trim(item);
                const int sc = parseScancode(item);
                if (sc == SDL_SCANCODE_UNKNOWN || reserved(sc)) {
                    report(name + ": \"" + item + "\" is not a key the game can bind; the default is used");
                    ok = false;
                } else if (std::find(codes.begin(), codes.end(), sc) == codes.end()) {
                    codes.push_back(sc);
                }
            }
            if (ok && codes.empty()) {
                report(name + ": no key given; the default is used");
                ok = false;
            }
            if (ok) {
                taken[a] = codes;
                given[a] = true;
            }
        }
    }
    // One key does one thing: when two bindings in the file claim a key, the first keeps it
    // and the later one goes back to its defaults.
    const auto defaults = defaultKeys();
    for (int a = 0; a < kActions; ++a) {
        if (!given[a]) continue;
        for (int b = 0; b < a && given[a]; ++b) {
            if (!given[b]) continue;
            for (int sc : taken[a]) {
                if (std::find(taken[b].begin(), taken[b].end(), sc) == taken[b].end()) continue;
                problems_.push_back(std::string(kNames[a].file) + ": \"" + scancodeName(sc) + "\" is already used by " +
                                    kNames[b].file + "; the default is used");
                taken[a] = defaults[a];
                given[a] = false;
                break;
            }
        }
    }
    // A default that a hand-made binding has taken over is dropped from the action it was for.
    for (int a = 0; a < kActions; ++a) {
        if (given[a]) continue;
        std::vector<int> kept;
        for (int sc : taken[a]) {
            bool elsewhere = false;
            for (int b = 0; b < kActions; ++b)
                if (b != a && given[b] && std::find(taken[b].begin(), taken[b].end(), sc) != taken[b].end()) elsewhere = true;
            if (!elsewhere) kept.push_back(sc);
        }
        taken[a] = kept;
    }
    keys = taken;
}

std::string DesktopSettings::text() const {
    std::ostringstream o;
    o << "# Tidewright desktop settings: one \"name = value\" a line; # starts a note.\n"
         "# The game reads this file at start and writes it back when it closes; a value it\n"
         "# cannot use is reported and its default used. Keys are named by their place on the\n"
         "# keyboard (the US layout's names), several separated by commas.\n"
      << "music_volume = " << musicVolume << "    # 0 ... 100\n"
      << "effects_volume = " << effectsVolume << "    # 0 ... 100\n"
      << "fullscreen = " << (fullscreen ? "yes" : "no") << "\n"
      << "window_width = " << width << "\n"
      << "window_height = " << height << "\n"
      << "vsync = " << (vsync ? "yes" : "no") << "\n"
      << "quality = " << kQualities[std::clamp(quality, 0, 2)] << "    # low, medium or high\n"
      << "controller = " << (controller ? "yes" : "no") << "\n";
    for (int a = 0; a < kActions; ++a) {
        o << kNames[a].file << " =";
        for (size_t i = 0; i < keys[a].size(); ++i) o << (i ? ", " : " ") << scancodeName(keys[a][i]);
        o << "\n";
    }
    return o.str();
}

bool DesktopSettings::save(const std::string& dir) const {
    if (dir.empty()) return false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string path = fileIn(dir), tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return false;
        out << text();
        if (!out.flush()) return false;
    }
    fs::rename(tmp, path, ec);
    return !ec;
}

bool DesktopSettings::bind(Action a, int sc, std::string& why) {
    if (reserved(sc)) {
        why = "\"" + scancodeName(sc) + "\" is kept for the menus";
        return false;
    }
    if (auto other = actionFor(sc); other && *other != a) {
        why = "\"" + scancodeName(sc) + "\" is already used for " + label(*other);
        return false;
    }
    auto& list = keys[static_cast<int>(a)];
    list.erase(std::remove(list.begin(), list.end(), sc), list.end());
    if (list.empty()) list.push_back(sc);
    else list.front() = sc;
    return true;
}

std::optional<DesktopSettings::Action> DesktopSettings::actionFor(int sc) const {
    for (int a = 0; a < kActions; ++a)
        if (std::find(keys[a].begin(), keys[a].end(), sc) != keys[a].end()) return static_cast<Action>(a);
    return std::nullopt;
}
