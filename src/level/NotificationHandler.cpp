#include "level/NotificationHandler.h"

#include "platform/BoxCollider.h"
#include "platform/FieldReader.h"

void NotificationHandler::fields(tw::FieldReader& f) { f.field("notificationText", notificationText); }

void NotificationHandler::onTriggerEnter(tw::BoxCollider& other) {
    // Only the player's ship counts; what it should then see is not decided yet.
    if (other.gameObject() && other.gameObject()->compareTag("Player")) ++playerEntries_;
}
