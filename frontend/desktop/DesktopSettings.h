#pragma once
// What the desktop remembers between runs: volumes, the window, vsync, quality, the key
// bindings and whether game controllers are used. It lives in settings.conf in the config
// directory ($XDG_CONFIG_HOME/tidewright, else ~/.config/tidewright), one "name = value" a
// line, so a player can edit it by hand; a value the game cannot use is reported (problems())
// and its default kept. Keys are stored by scancode name — the key's place on the keyboard,
// whatever letter the layout prints on it.
#include <array>
#include <optional>
#include <string>
#include <vector>

class DesktopSettings {
public:
    /// What a bindable key does.
    enum class Action { ThrottleUp, ThrottleDown, SteerLeft, SteerRight, Camera, Horn, Pause };
    static constexpr int kActions = 7;
    static constexpr const char* kFileName = "settings.conf";

    int musicVolume = 80;     ///< percent, 0 … 100: the music sources
    int effectsVolume = 100;  ///< percent, 0 … 100: every other sound
    bool fullscreen = false;
    int width = 1280, height = 720;  ///< windowed size, pixels
    bool vsync = true;
    int quality = 1;  ///< 0 low, 1 medium, 2 high (the game's "Quality" preference)
    bool qualityGiven = false;  ///< the file named a quality, so it wins over the stored one
    bool controller = true;     ///< game controllers drive the game
    /// Scancodes per action (SDL_Scancode values); the first one is the one the panel rebinds.
    std::array<std::vector<int>, kActions> keys = defaultKeys();

    static std::array<std::vector<int>, kActions> defaultKeys();
    /// The name of the action in the file ("throttle_up" …) and on screen ("Throttle up" …).
    static const char* fileName(Action a);
    static const char* label(Action a);
    /// Keys the game keeps for itself (menu keys, fullscreen, screenshot): never bindable.
    static bool reserved(int scancode);

    /// Where the settings live: `$XDG_CONFIG_HOME/tidewright`, else `$HOME/.config/tidewright`
    /// (a relative $XDG_CONFIG_HOME is ignored, as XDG asks). Not created here.
    static std::string defaultConfigDir();
    static std::string fileIn(const std::string& dir);

    /// Reads `dir`/settings.conf. When there is none but the data directory still has the
    /// old desktop.json, its values are taken over, written here and the old file removed.
    /// False when nothing was read (defaults kept). Problems go to problems().
    bool load(const std::string& dir, const std::string& oldDataDir = {});
    /// Parses the text of a settings file (for load and for tests).
    void parse(const std::string& text);
    /// Writes `dir`/settings.conf (creating `dir`) through a temporary file, so a crash never
    /// leaves half a file.
    bool save(const std::string& dir) const;
    std::string text() const;
    /// Lines naming what the last load could not use.
    const std::vector<std::string>& problems() const { return problems_; }

    /// Makes `scancode` the first key of `a`. Refused (false, with the reason) when another
    /// action already has that key or the game keeps it.
    bool bind(Action a, int scancode, std::string& why);
    /// The action a key does, if any.
    std::optional<Action> actionFor(int scancode) const;

private:
    bool takeOldFile(const std::string& path);
    std::vector<std::string> problems_;
};
