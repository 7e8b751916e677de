#pragma once
// Pop-up items grow from nothing to full size each time they are shown; an animator on the
// item waits until the pop-in is over.
// Scene data: {"type": "ScaleEffectHandler", "myAnimator": "@Popup", "scaleTime": 0.5, "scaleDelay": 0}
#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class ScaleEffectHandler : public tw::Behaviour {
public:
    std::string_view typeName() const override { return "ScaleEffectHandler"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onEnabled() override;

    void popInComplete();

    tw::Ref<tw::Animator> myAnimator;
    float scaleTime = 0;
    float scaleDelay = 0;
};
