#pragma once
// The destination arrow: turns towards the first of the destination points still to reach.
// Scene events remove reached points with RemovePos, and the arrow turns to the next. Its
// shape (the first child) leans its face towards the view it hangs in, whichever way it points,
// so it never shows its edge or its underside.
#include <vector>

#include "platform/Behaviour.h"

class PointerScript : public tw::Behaviour {
public:
    /// Registered before the first frame.
    static inline tw::Ref<PointerScript> instance;

    /// The destination points still to reach; the first is the current one.
    std::vector<tw::Ref<tw::GameObject>> _pos;
    float faceTilt = 50;  ///< degrees the shape's face leans from level towards the view

    std::string_view typeName() const override { return "PointerScript"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;
    void onUpdate() override;

    /// Drops that point (its first entry) from `_pos`; a point not in the list changes nothing.
    void RemovePos(tw::GameObject* point);
};
