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
    std::vector<ControlCommand> due;
    due.swap(commands_);  // a command applied may queue another: it waits for the next frame
    if (!handler_) return;
    for (const ControlCommand& c : due) handler_(c);
}

}  // namespace tw
