// Whether an object is live in the hierarchy follows every change of its own flag, of an
// ancestor's flag and of its parent, at once, the same as asking every parent up the chain.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

bool walk(const tw::GameObject* g) {
    for (; g; g = g->parent())
        if (!g->activeSelf()) return false;
    return true;
}

TEST(ActiveInHierarchy, FollowsOwnFlagsAncestorsAndReparentingAtOnce) {
    twtest::TestWorld tw;
    // Built from data: the middle object starts inactive, so its child does too.
    tw::GameObject* root = tw.spawn(R"({"name": "Root", "children": [
        {"name": "Mid", "active": false, "children": [{"name": "Leaf"}]},
        {"name": "Side"}]})");
    ASSERT_NE(root, nullptr);
    tw::GameObject* mid = root->findChild("Mid");
    tw::GameObject* leaf = root->findChild("Mid/Leaf");
    tw::GameObject* side = root->findChild("Side");
    tw::GameObject* loose = tw->createObject("Loose");
    ASSERT_TRUE(mid && leaf && side);
    const std::vector<tw::GameObject*> all{root, mid, leaf, side, loose};
    auto check = [&](const std::string& step) {
        for (const tw::GameObject* g : all) EXPECT_EQ(g->activeInHierarchy(), walk(g)) << step << ": " << g->name();
    };
    check("built");
    EXPECT_FALSE(leaf->activeInHierarchy());

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"mid shown", [&] { mid->setActive(true); }},
        {"root hidden", [&] { root->setActive(false); }},
        {"leaf hidden under a hidden root", [&] { leaf->setActive(false); }},
        {"root shown again, leaf still hidden", [&] { root->setActive(true); }},
        {"leaf shown", [&] { leaf->setActive(true); }},
        {"loose hidden", [&] { loose->setActive(false); }},
        {"mid moved under the hidden loose object", [&] { mid->setParent(loose, false); }},
        {"leaf moved out to the scene root", [&] { leaf->setParent(nullptr, true); }},
        {"leaf under side", [&] { leaf->setParent(side, false); }},
        {"side hidden", [&] { side->setActive(false); }},
        {"loose shown", [&] { loose->setActive(true); }},
        {"mid back under root", [&] { mid->setParent(root, true); }},
        {"side shown", [&] { side->setActive(true); }},
    };
    for (const Change& c : changes) {
        c.apply();
        check(c.name);
    }
    // A copy is built from the original's data, whose middle object starts inactive.
    tw::GameObject* copy = tw->instantiate(root, {}, tw::Quat{});
    ASSERT_NE(copy, nullptr);
    for (tw::GameObject* g : {copy, copy->findChild("Mid"), copy->findChild("Mid/Leaf"), copy->findChild("Side")}) {
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->activeInHierarchy(), walk(g)) << "copy: " << g->name();
    }
    EXPECT_FALSE(copy->findChild("Mid/Leaf")->activeInHierarchy());
    copy->findChild("Mid")->setActive(true);
    EXPECT_TRUE(copy->findChild("Mid/Leaf")->activeInHierarchy());
}

}  // namespace
