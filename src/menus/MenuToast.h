#pragma once
// A short message over a menu screen for a press that shows nothing else by itself: the store
// page handed to the browser, a level that is still locked. It pops in, stays a few seconds
// of real time and goes; a new message replaces the one on show and starts its time again.
#include <string>

#include "platform/Behaviour.h"

namespace tw { class Text; }

class MenuToast : public tw::Behaviour {
public:
    // --- set-up (scene) -------------------------------------------------------------------
    tw::GameObject* panel = nullptr;  ///< shown with a message, hidden otherwise
    tw::Text* message = nullptr;
    float seconds = 2.5f;             ///< real seconds a message stays
    int sound = -1;                   ///< sound identifier played with each message; -1: none

    std::string_view typeName() const override { return "MenuToast"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;
    void onUpdate() override;

    void show(std::string text);
    bool shown() const;

private:
    float left_ = 0;
};
