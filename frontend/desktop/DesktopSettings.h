#pragma once
// What the desktop remembers between runs, in desktop.json in the data directory: the window
// size and whether it was fullscreen. A missing or damaged file gives the defaults.
#include <string>

class DesktopSettings {
public:
    int width = 1280, height = 720;
    bool fullscreen = false;

    /// Reads `dir`/desktop.json; false (defaults kept) when there is none or it is damaged.
    bool load(const std::string& dir);
    /// Writes it through a temporary file, so a crash never leaves half a file.
    bool save(const std::string& dir) const;
    static std::string fileIn(const std::string& dir);
};
