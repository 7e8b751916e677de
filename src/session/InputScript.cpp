/*
 * Turns script text into a time-ordered command list and plays it into a world as game time
 * advances. load reads the whole file and hands it to parse, which rebuilds commands_ and rewinds
 * next_. Each applyDue call then moves next_ past the commands that are due, and apply turns each
 * into an input push or a button click. The cursor goes back only when another script is parsed.
 */
#include "session/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace {

// The words are views into s, not copies, so they live only as long as its text; parse also relies
// on this to find a word's offset in its line.
std::vector<std::string_view> splitWords(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// A carriage return is dropped at the back only, which lets files with CRLF line ends parse like
// the others.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A finite number written in full (no trailing characters); NaN and infinities are refused.
bool parseNumber(std::string_view w, double& out) {
    // std::from_chars does not accept a leading plus, so "+0.5" is read as "0.5".
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    if (w.empty()) return false;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    // Comparing end refuses "1.5x", where only "1.5" was consumed; isfinite is needed because
    // from_chars accepts "inf" and "nan".
    return ec == std::errc{} && end == w.data() + w.size() && std::isfinite(out);
}

}  // namespace

// All or nothing: the first bad line empties the list, so a failed script applies no commands.
// Text without commands succeeds.
bool InputScript::parse(std::string_view text, const std::string& fileName, std::string& error) {
    commands_.clear();
    next_ = 0;
    fileName_ = fileName;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = "input " + fileName + ":" + std::to_string(lineNo) + ": " + what;
        commands_.clear();
        return false;
    };
    size_t pos = 0;
    // With no newline left, eol is the text's size and pos becomes one more, which ends the loop
    // after the last line.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        // The cut comes before the words are split, so a button name cannot contain '#'.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;

        auto words = splitWords(line);
        Command c;
        c.line = lineNo;
        if (!parseNumber(words[0], c.time)) return fail("time \"" + std::string(words[0]) + "\" is not a number");
        if (words.size() < 2) return fail("a command must follow the time");
        std::string_view cmd = words[1];
        size_t arity = 0;
        if (cmd == "throttle") { c.kind = Kind::Throttle; arity = 1; }
        else if (cmd == "steer") { c.kind = Kind::Steer; arity = 1; }
        else if (cmd == "tilt") { c.kind = Kind::Tilt; arity = 3; }
        else if (cmd == "button") { c.kind = Kind::Button; }
        else return fail("unknown command \"" + std::string(cmd) + "\" (throttle, steer, button or tilt)");

        if (c.kind == Kind::Button) {
            // For "2 button Main Menu" the third word starts at offset 9, so the name is "Main
            // Menu" with its inner spacing kept.
            if (words.size() < 3) return fail("button needs a name");
            // The rest of the line, so names with spaces work.
            std::string_view rest = line.substr(static_cast<size_t>(words[2].data() - line.data()));
            c.name = std::string(trim(rest));
        } else {
            // At least two words are certain here, so the unsigned subtraction cannot wrap; "3
            // tilt 0 1" gives 2 against 3 and fails.
            if (words.size() - 2 != arity)
                return fail(std::string(cmd) + " takes " + std::to_string(arity) + (arity == 1 ? " number" : " numbers") +
                            ", got " + std::to_string(words.size() - 2));
            for (size_t i = 0; i < arity; ++i) {
                double v;
                if (!parseNumber(words[2 + i], v))
                    return fail(std::string(cmd) + ": \"" + std::string(words[2 + i]) + "\" is not a number");
                c.value[i] = static_cast<float>(v);
            }
        }
        commands_.push_back(std::move(c));
    }
    // A stable sort is what keeps file order among equal times.
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const Command& a, const Command& b) { return a.time < b.time; });
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {  // opens fine and reads as an empty script
        error = "input " + path + ": is a directory, not a script";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "input " + path + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path, error);
}

// The small tolerance lets a command at 1.0 run even when summed frame times land a hair below it.
// A long frame applies several commands in one call.
void InputScript::applyDue(tw::World& w, double gameTime) {
    while (next_ < commands_.size() && commands_[next_].time <= gameTime + 1e-9) apply(w, commands_[next_++]);
}

void InputScript::apply(tw::World& w, const Command& c) const {
    switch (c.kind) {
        case Kind::Throttle:
            w.input().push({tw::ControlCommand::Kind::Throttle, c.value[0]});
            break;
        case Kind::Steer:
            w.input().push({tw::ControlCommand::Kind::Steer, c.value[0]});
            break;
        case Kind::Tilt:
            w.input().push({tw::ControlCommand::Kind::Tilt, 0, {c.value[0], c.value[1], c.value[2]}});
            break;
        case Kind::Button: {
            tw::GameObject* g = w.find(c.name);
            tw::Button* b = g ? g->getComponent<tw::Button>() : nullptr;
            // A missing object, a missing Button or a refused click ends in the same warning, and
            // the script carries on.
            if (!b || !b->click())
                w.log().warning("input " + fileName_ + ":" + std::to_string(c.line) + ": no active button named \"" +
                                c.name + "\"");
            break;
        }
    }
}
