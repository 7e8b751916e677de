// The player's settings file: defaults, hand-edited values (bad ones reported and defaulted),
// the move from the data directory to the config directory, and key bindings by scancode.
#include "desktop/DesktopSettings.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "support/GameProcess.h"

namespace fs = std::filesystem;
using Action = DesktopSettings::Action;

namespace {

using twtest::TempDir;

// Sets or unsets one environment variable for a scope and puts the earlier state back at its end,
// so a test leaves no trace for the tests that run after it in the same process.
class EnvVar {
public:
    // A null value unsets the variable, while "" sets it to an empty string. The old value is
    // copied before the change because the pointer from getenv may not survive a setenv.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Held as a bare pointer, so the name must outlive this object; a string literal does.
    const char* name_;
    // Empty when the variable was not set at all, which the destructor must tell apart from one
    // set to "".
    std::optional<std::string> old_;
};

}  // namespace

TEST(DesktopSettings, WhatItWritesItReadsBackTheSame) {
    TempDir dir;
    DesktopSettings a;
    EXPECT_FALSE(a.load(dir.path())) << "no file: defaults";
    a.musicVolume = 35;
    a.effectsVolume = 0;
    a.fullscreen = true;
    a.width = 1600;
    a.height = 900;
    a.vsync = false;
    a.quality = 2;
    a.controller = false;
    std::string why;
    // This key's name, "Keypad +", holds a space and a sign, so the round trip also shows that the
    // parser takes such a name whole.
    ASSERT_TRUE(a.bind(Action::Horn, SDL_SCANCODE_KP_PLUS, why)) << why;
    // Nothing in the test creates this directory beforehand; save has to manage without it.
    ASSERT_TRUE(a.save(dir / "config"));

    DesktopSettings b;
    ASSERT_TRUE(b.load(dir / "config"));
    EXPECT_TRUE(b.problems().empty()) << b.problems().front();
    EXPECT_EQ(b.text(), a.text());
    EXPECT_EQ(b.keys, a.keys);
    EXPECT_TRUE(b.qualityGiven);
    EXPECT_NE(twtest::readFile(DesktopSettings::fileIn(dir / "config")).find("key_horn = Keypad +"), std::string::npos)
        << "keys are written by their scancode's name, readable by hand";
}

// Each row is parsed alone into fresh settings, so exactly one problem may appear and the text can
// be compared with untouched defaults.
TEST(DesktopSettings, BadHandEditsAreReportedByLineAndDefaulted) {
    struct Row {
        const char* line;
        // Matched anywhere in the message. The first row includes "1: ", which pins the line
        // number too.
        const char* reported;  // part of the problem line; nullptr: none
    } rows[] = {
        // line                          what the report says
        {"music_volume = 101", "1: music_volume: \"101\" is not a whole number from 0 to 100"},  // above the range
        {"effects_volume = loud", "effects_volume: \"loud\""},                          // not a number
        {"music_volume = 50%", "music_volume: \"50%\""},                               // trailing junk
        {"fullscreen = maybe", "fullscreen: \"maybe\" is not yes or no"},
        {"window_width = 10", "window_width: \"10\""},                                // below the smallest window
        {"quality = ultra", "quality: \"ultra\" is not low, medium or high"},
        {"colour = blue", "\"colour\" is not a setting"},                             // unknown name
        {"just words", "is not \"name = value\""},
        {"key_horn = NoSuchKey", "key_horn: \"NoSuchKey\" is not a key the game can bind"},
        {"key_horn = Return", "key_horn: \"Return\" is not a key the game can bind"},  // kept for the menus
        {"key_horn =", "key_horn: no key given"},
        {"  # only a note", nullptr},
        {"vsync = off   # a note after the value", nullptr},
    };
    const DesktopSettings defaults;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        DesktopSettings s;
        s.parse(r.line);
        if (!r.reported) {
            EXPECT_TRUE(s.problems().empty());
            continue;
        }
        // An assertion that stops the test, because the next line indexes the first problem.
        ASSERT_EQ(s.problems().size(), 1u);
        EXPECT_NE(s.problems()[0].find(r.reported), std::string::npos) << s.problems()[0];
        EXPECT_EQ(s.text(), defaults.text()) << "every value kept its default";
    }
    DesktopSettings s;
    // Upper-case "LOW" and lower-case "v" must both be understood, and 0 is the lowest volume
    // still in range.
    s.parse("vsync = off\nmusic_volume = 0\nquality = LOW\nfullscreen = yes\nkey_camera = v\n");
    EXPECT_TRUE(s.problems().empty());
    EXPECT_FALSE(s.vsync);
    EXPECT_EQ(s.musicVolume, 0);
    EXPECT_EQ(s.quality, 0);
    EXPECT_TRUE(s.fullscreen);
    // The given key replaces the camera's default instead of joining it.
    EXPECT_EQ(s.keys[static_cast<int>(Action::Camera)], std::vector<int>{SDL_SCANCODE_V});
}

TEST(DesktopSettings, AKeyClaimedTwiceInTheFileStaysWithTheFirst) {
    DesktopSettings s;
    // The throttle's line comes first and takes I. The horn's list then holds a taken key, which
    // is reported once, and the horn falls back to H.
    s.parse("key_throttle_up = I\nkey_horn = I, J\n");
    ASSERT_EQ(s.problems().size(), 1u);
    EXPECT_NE(s.problems()[0].find("key_horn: \"I\" is already used by key_throttle_up"), std::string::npos) << s.problems()[0];
    EXPECT_EQ(s.actionFor(SDL_SCANCODE_I), Action::ThrottleUp);
    EXPECT_EQ(s.actionFor(SDL_SCANCODE_H), Action::Horn) << "horn went back to its default";
    EXPECT_EQ(s.actionFor(SDL_SCANCODE_W), std::nullopt) << "W was throttle up's default only";

    // A hand binding takes a default key from the action that had it.
    DesktopSettings t;
    // C is the camera's default, not a key the file gave it, so this is no conflict: the horn gets
    // C and the camera is left with no key.
    t.parse("key_horn = C\n");
    EXPECT_TRUE(t.problems().empty());
    EXPECT_EQ(t.actionFor(SDL_SCANCODE_C), Action::Horn);
    EXPECT_TRUE(t.keys[static_cast<int>(Action::Camera)].empty());
}

TEST(DesktopSettings, RebindingRefusesKeysInUseOrKeptForTheMenus) {
    DesktopSettings s;
    std::string why;
    EXPECT_FALSE(s.bind(Action::Horn, SDL_SCANCODE_W, why));
    // The message for the player uses the action's label, unlike the file's report, which uses the
    // setting's name.
    EXPECT_EQ(why, "\"W\" is already used for Throttle up");
    EXPECT_FALSE(s.bind(Action::Horn, SDL_SCANCODE_F11, why)) << "fullscreen";
    EXPECT_FALSE(s.bind(Action::Horn, SDL_SCANCODE_F2, why)) << "demo captain";
    EXPECT_FALSE(s.bind(Action::Horn, SDL_SCANCODE_TAB, why)) << "menu focus";
    EXPECT_EQ(s.keys, DesktopSettings::defaultKeys()) << "a refused binding changes nothing";

    EXPECT_TRUE(s.bind(Action::Horn, SDL_SCANCODE_J, why));
    EXPECT_EQ(s.actionFor(SDL_SCANCODE_J), Action::Horn);
    EXPECT_EQ(s.actionFor(SDL_SCANCODE_H), std::nullopt) << "the old key is free again";
    // Up already belongs to this same action, so the check for keys in use must not count it. The
    // binding then replaces the whole list, and W is dropped.
    EXPECT_TRUE(s.bind(Action::ThrottleUp, SDL_SCANCODE_UP, why)) << "its own second key may become its first";
    EXPECT_EQ(s.keys[static_cast<int>(Action::ThrottleUp)], std::vector<int>{SDL_SCANCODE_UP});
}

TEST(DesktopSettings, TheOldFileInTheDataDirectoryMovesOverOnce) {
    TempDir dir;
    fs::create_directories(dir / "data");
    // The temporary stream closes at the end of the statement, so the text is on disk before load
    // reads it.
    std::ofstream(dir / "data/desktop.json") << R"({"width": 1024, "height": 600, "fullscreen": true})";
    DesktopSettings s;
    // True although the config directory has no file yet: the old file counts as loaded, and load
    // itself writes the new one.
    ASSERT_TRUE(s.load(dir / "config", dir / "data"));
    EXPECT_EQ(s.width, 1024);
    EXPECT_EQ(s.height, 600);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_TRUE(fs::exists(DesktopSettings::fileIn(dir / "config")));
    EXPECT_FALSE(fs::exists(dir / "data/desktop.json")) << "moved, not copied";

    // Once moved, the config file is the one that counts.
    std::ofstream(dir / "data/desktop.json") << R"({"width": 800})";
    DesktopSettings again;
    // The old file now says 800, so a width of 1024 shows that it was not consulted.
    ASSERT_TRUE(again.load(dir / "config", dir / "data"));
    EXPECT_EQ(again.width, 1024);

    // A damaged old file is reported and left where it is.
    TempDir other;
    fs::create_directories(other / "data");
    std::ofstream(other / "data/desktop.json") << "{not json";
    DesktopSettings d;
    d.load(other / "config", other / "data");
    ASSERT_EQ(d.problems().size(), 1u);
    EXPECT_NE(d.problems()[0].find("damaged"), std::string::npos);
    EXPECT_TRUE(fs::exists(other / "data/desktop.json"));
    // The default width, since nothing could be read from the damaged file.
    EXPECT_EQ(d.width, 1280);
}

TEST(DesktopSettings, ConfigDirectoryFollowsXdgConfigHomeElseHome) {
    TempDir tmp;
    struct Row {
        const char* xdg;       // nullptr: unset; "@" stands for the temp directory
        const char* expected;  // below the temp directory
    } rows[] = {
        {nullptr, "home/.config/tidewright"},
        {"@/cfg", "cfg/tidewright"},
        {"relative/cfg", "home/.config/tidewright"},  // XDG: a relative path is ignored
        {"", "home/.config/tidewright"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.xdg ? r.xdg : "(unset)");
        std::string xdg = r.xdg ? r.xdg : "";
        // Tests for a leading "@": "@/cfg" becomes the temp directory's path followed by "/cfg".
        if (xdg.rfind("@", 0) == 0) xdg = tmp.path() + xdg.substr(1);
        const std::string homeDir = tmp / "home";
        // Both guards live for one row only, so each row starts from the real environment.
        EnvVar home("HOME", homeDir.c_str());
        // The null must be passed on as null: the empty string made for it above would set the
        // variable to "" and repeat the last row's case.
        EnvVar cfg("XDG_CONFIG_HOME", r.xdg ? xdg.c_str() : nullptr);
        EXPECT_EQ(fs::path(DesktopSettings::defaultConfigDir()), fs::path(tmp.path()) / r.expected);
    }
}
