#include "platform/Input.h"

namespace tw {

float Input::getAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::setAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end())
        axes_.emplace(std::string(name), clamp01((value + 1) / 2) * 2 - 1);
    else
        it->second = clamp01((value + 1) / 2) * 2 - 1;
}

void Input::setKey(std::string_view name, bool down) {
    if (down)
        keys_.insert(std::string(name));
    else
        keys_.erase(std::string(name));
}

void Input::applyCommands() {
    // A command applied may queue another: it waits for the next frame. The two buffers trade
    // places, so a frame's pushes reuse the memory of the last ones.
    applying_.swap(commands_);
    if (handler_)
        for (const ControlCommand& c : applying_) handler_(c);
    applying_.clear();
}

}  // namespace tw
