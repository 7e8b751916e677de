// Finding objects: weak references whose registry slots get reused, and tag lookups answered
// from the per-tag index, checked against a plain scan of the scene through creation,
// re-tagging, deactivation and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

// What a lookup must answer: every live, active object with the tag, in scene order.
std::vector<tw::GameObject*> scanWithTag(const tw::World& w, const std::string& tag) {
    std::vector<tw::GameObject*> out;
    for (auto& o : w.objects())
        if (!o->isDestroyed() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

TEST(ObjectLookup, ReferencesToGoneObjectsStayEmptyWhenTheirSlotsAreReused) {
    twtest::TestWorld tw;
    std::vector<tw::GameObject*> first;
    std::vector<tw::Ref<tw::GameObject>> refs;
    for (int i = 0; i < 50; ++i) {
        first.push_back(tw->createObject("A" + std::to_string(i)));
        refs.emplace_back(first.back());
    }
    for (int i = 0; i < 50; i += 2) tw->destroy(first[static_cast<size_t>(i)]);
    tw.stepFrame();
    // New objects take the freed slots (and often the freed addresses).
    std::vector<tw::Ref<tw::GameObject>> fresh;
    for (int i = 0; i < 50; ++i) fresh.emplace_back(tw->createObject("B" + std::to_string(i)));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(static_cast<bool>(refs[static_cast<size_t>(i)]), i % 2 == 1) << i;
        EXPECT_TRUE(fresh[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(fresh[static_cast<size_t>(i)]->name(), "B" + std::to_string(i));
    }
    // A copy of a reference made before its object went is just as empty.
    tw::Ref<tw::GameObject> copy = refs[0];
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.get(), nullptr);
}

TEST(ObjectLookup, TagLookupsMatchAScanOfTheScene) {
    twtest::TestWorld tw;
    const std::vector<std::string> tags{"Player", "Finish", "Untagged", "Medal"};
    tw::Random rng(7);
    std::vector<tw::GameObject*> live;
    auto check = [&](int step) {
        for (const std::string& tag : tags) {
            const auto want = scanWithTag(tw.world(), tag);
            ASSERT_EQ(tw->findAllWithTag(tag), want) << "step " << step << " tag " << tag;
            ASSERT_EQ(tw->findWithTag(tag), want.empty() ? nullptr : want.front()) << "step " << step << " tag " << tag;
        }
    };
    for (int step = 0; step < 400; ++step) {
        const int op = rng.range(0, 6);  // 0 … 5
        auto pick = [&] { return live[static_cast<size_t>(rng.range(0, static_cast<int>(live.size())))]; };
        if (op <= 1 || live.size() < 4) {
            // Built from data with a tag, sometimes as a child, or made bare.
            tw::GameObject* parent = !live.empty() && rng.range(0, 4) == 0 ? pick() : nullptr;
            const std::string& tag = tags[static_cast<size_t>(rng.range(0, 4))];
            auto built = tw->spawn(tw::Value::parseJson(R"({"name":"O","tag":")" + tag + R"("})"), parent);
            live.push_back(built.front());
        } else if (op == 2) {
            pick()->setTag(tags[static_cast<size_t>(rng.range(0, 4))]);
        } else if (op == 3) {
            tw::GameObject* g = pick();
            g->setActive(!g->activeSelf());
        } else if (op == 4) {
            tw->destroy(pick());  // marked now, gone at the end of the frame
        } else {
            tw.stepFrame();
            std::erase_if(live, [&](tw::GameObject* g) {
                for (auto& o : tw->objects())
                    if (o.get() == g) return false;
                return true;
            });
        }
        check(step);
    }
    // A scene load takes everything along but what survives.
    tw::GameObject* keep = tw->createObject("Keep");
    keep->setTag("Player");
    tw->dontDestroyOnLoad(keep);
    ASSERT_TRUE(tw->loadSceneNow("Menu"));
    check(-1);
    EXPECT_EQ(tw->findWithTag("Player"), keep);
}

}  // namespace
