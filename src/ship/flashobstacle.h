#pragma once
// Re-shows an obstacle marker every 3 s (scene animations may hide it between).
// Scene data: {"type": "flashobstacle", "child": "@Marker"}
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class flashobstacle : public tw::Behaviour {
public:
    static constexpr float kPeriod = 3;

    std::string_view typeName() const override { return "flashobstacle"; }
    void fields(tw::FieldReader& f) override;
    const tw::MethodTable& methods() const override;
    void onStart() override;

    void Active();
    void Deactive();

    tw::Ref<tw::GameObject> child;
};
