// What the shipped scene and template files hold, read as the game reads them: every
// behaviour the game registers has a place in them, and the set pieces start as their rules
// expect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Light.h"
#include "platform/Value.h"
#include "ship/BlinkingLight.h"
#include "support/TestWorld.h"

namespace {

std::vector<std::string> levelScenes() {
    std::vector<std::string> out;
    for (int n = 1; n <= 9; ++n) out.push_back("Level" + std::to_string(n));
    return out;
}

// Odd-phase lights flash first, at once; the others wait 5 s in the dark, including those
// under objects that the level switches on later (the storm's lightning).
TEST(ShippedScenes, BlinkingLightsStartInTheirPhase) {
    for (const std::string& scene : levelScenes()) {
        SCOPED_TRACE(scene);
        twtest::TestWorld w;
        ASSERT_TRUE(w->loadSceneNow(scene));
        w.stepFrame();
        int lights = 0;
        for (const auto& o : w->objects()) {
            auto* blink = o->getComponent<BlinkingLight>();
            if (!blink) continue;
            auto* light = o->getComponent<tw::Light>();
            ASSERT_NE(light, nullptr) << o->name();
            if (o->activeInHierarchy()) EXPECT_EQ(light->enabled(), blink->is_Odd) << o->name();
            else if (!blink->is_Odd) EXPECT_FALSE(light->enabled()) << o->name();
            ++lights;
        }
        EXPECT_GT(lights, 0);
    }
}

}  // namespace
