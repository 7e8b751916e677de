#pragma once
// Scripted input for the headless game (--input FILE): one command per line,
//
//   TIME throttle P      lever position 0 … 1, through the throttle lever's handler
//   TIME steer S         -1 … 1, the steering wheel held at S × its maximum angle
//   TIME button NAME     presses the named button of the active scene, as a click would
//   TIME tilt X Y Z      device acceleration, g
//
// TIME is in game seconds; `#` starts a comment. A command is applied at the start of the
// first frame whose game time reaches its TIME; lines with equal times keep file order.
#include <string>
#include <string_view>
#include <vector>

namespace tw { class World; }

class InputScript {
public:
    enum class Kind { Throttle, Steer, Button, Tilt };
    struct Command {
        double time = 0;    ///< game seconds
        Kind kind = Kind::Throttle;
        float value[3]{};   ///< P, S, or X Y Z
        std::string name;   ///< the button's name
        int line = 0;       ///< 1-based line in the file, for messages
    };

    /// Parses a script; false with "input FILE:LINE: what is wrong" in `error`.
    bool parse(std::string_view text, const std::string& fileName, std::string& error);
    /// Reads and parses a file; false with a message in `error`.
    bool load(const std::string& path, std::string& error);

    /// Commands in the order they apply (by time, file order among equal times).
    const std::vector<Command>& commands() const { return commands_; }
    size_t applied() const { return next_; }
    bool finished() const { return next_ >= commands_.size(); }

    /// Applies, in order, every command not yet applied whose time is at most `gameTime`.
    void applyDue(tw::World& w, double gameTime);
    /// Applies one command to the world's active scene.
    void apply(tw::World& w, const Command& c) const;

private:
    std::vector<Command> commands_;
    std::string fileName_;
    size_t next_ = 0;
};
