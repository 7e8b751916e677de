#pragma once
// A trigger volume carrying a notification for the player's ship. It recognises the ship by
// its tag and, like the scenes it came with, does nothing more yet: the text is shown nowhere.
#include <string>

#include "platform/Behaviour.h"

class NotificationHandler : public tw::Behaviour {
public:
    std::string notificationText;  ///< set in the scene

    std::string_view typeName() const override { return "NotificationHandler"; }
    void fields(tw::FieldReader& f) override;
    void onTriggerEnter(tw::BoxCollider& other) override;

    /// How many times the player's ship has entered the volume.
    int playerEntries() const { return playerEntries_; }

private:
    int playerEntries_ = 0;
};
