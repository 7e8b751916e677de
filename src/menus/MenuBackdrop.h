#pragma once
// Keeps the menu's picture alive behind the title: the ship rides the swell and drifts a
// little, the wave crest rises and falls with it, gulls cross the sky. Drawn in the UI, so
// the menu stays cheap to redraw; nothing here touches the menu's rules.
#include "platform/Behaviour.h"
#include "platform/Math.h"

class MenuBackdrop : public tw::Behaviour {
public:
    tw::GameObject* ship = nullptr;
    tw::GameObject* crest = nullptr;
    tw::GameObject* gulls = nullptr;
    float swellMetres = 10;       ///< canvas units the ship rises and falls
    float rollDegrees = 2.5f;
    float gullSpeed = 40;         ///< canvas units a second

    std::string_view typeName() const override { return "MenuBackdrop"; }
    void fields(tw::FieldReader& f) override;
    void onStart() override;
    void onUpdate() override;

private:
    tw::Vec3 shipHome_{}, crestHome_{}, gullsHome_{};
};
