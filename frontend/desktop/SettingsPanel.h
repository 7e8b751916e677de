#pragma once
// The desktop's own settings in the menu: music and effects volumes, fullscreen, window size,
// vsync, controllers and the key bindings. The menu scene holds the page (its backdrop,
// title and back button) with an empty object named "DesktopSettingsArea"; while that object
// is shown the panel draws its controls inside it and takes the pointer and keys there.
// A key is rebound by clicking its box and pressing the new key; a key already in use or
// kept for the menus is refused with a message. Quality stays on the game's own page.
#include <optional>
#include <string>
#include <vector>

#include "desktop/DesktopSettings.h"
#include "platform/Math.h"

namespace tw { class World; }
class UiRenderer;

class SettingsPanel {
public:
    static constexpr const char* kArea = "DesktopSettingsArea";
    /// What changed with the last input, for the app to apply.
    enum Change { None = 0, Sound = 1, Window = 2, Input = 4 };
    /// Window sizes offered, pixels, where they fit the room given by setRoom.
    static constexpr int kSizes[][2] = {{1024, 576}, {1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};

    explicit SettingsPanel(DesktopSettings& s) : s_(s) {}

    /// The panel's rectangle this frame (pixels, origin bottom left) when its page is shown.
    std::optional<tw::Rect> area(tw::World& world, tw::Vec2 screen) const;
    /// Draws the controls into `area` (between UiRenderer::begin and end).
    void draw(UiRenderer& ui, tw::Rect area);

    /// A press in the area; true when it landed on the panel (the game does not see it).
    bool pointerDown(tw::World& world, tw::Vec2 screen, tw::Vec2 p);
    void pointerMove(tw::Vec2 p);
    void pointerUp();
    /// A key while the panel waits for a binding: true when it took the key.
    bool keyDown(int scancode);
    bool waitingForKey() const { return waiting_ >= 0; }

    /// The largest window the screen has room for (pixels); sizes beyond it are not offered,
    /// so a window never grows past the screen and out of the player's reach. 0: unknown.
    void setRoom(int width, int height) { roomW_ = width, roomH_ = height; }
    /// The window size as the page shows it.
    std::string sizeLabel() const;

    /// What the last inputs changed (Change bits), cleared by reading.
    int takeChanges();
    const std::string& message() const { return message_; }
    /// The name the current keyboard layout prints on the key at that place.
    static std::string keyName(int scancode);

    /// One control of the panel and where it sits.
    struct Hit {
        enum Kind { MusicSlider, EffectsSlider, Fullscreen, SizeDown, SizeUp, Vsync, Controller, Key } kind;
        tw::Rect rect;
        int action = 0;  ///< Key: the DesktopSettings::Action
    };
    /// The controls laid out in `area`.
    std::vector<Hit> layout(tw::Rect area) const;

private:
    void slide(const Hit& h, tw::Vec2 p);

    DesktopSettings& s_;
    tw::Rect area_{};
    int dragging_ = -1;  // Hit kind of the slider held
    int waiting_ = -1;   // action waiting for its new key
    int changes_ = None;
    int roomW_ = 0, roomH_ = 0;
    std::string message_;
};
