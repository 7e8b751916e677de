// World poses follow every kind of change to an object or to one of its ancestors (moves,
// turns, scaling, re-parenting) at the next read, with the very bits of a walk up the parents
// composed from the local values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

// The world pose from the local values alone, composed from the root down.
tw::WorldPose walk(const tw::GameObject* g) {
    const tw::Transform& t = g->transform();
    if (!g->parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    const tw::WorldPose p = walk(g->parent());
    return {p.point(t.localPosition()), p.rotation * t.localRotation(), tw::scale(p.scale, t.localScale())};
}

void expectSame(const tw::Vec3& a, const tw::Vec3& b, const std::string& what) {
    EXPECT_EQ(a.x, b.x) << what;
    EXPECT_EQ(a.y, b.y) << what;
    EXPECT_EQ(a.z, b.z) << what;
}

void expectFresh(const tw::GameObject* g, const std::string& step) {
    const tw::WorldPose want = walk(g);
    const tw::Transform& t = g->transform();
    const std::string what = step + ": " + g->name();
    expectSame(t.position(), want.position, what + " position");
    expectSame(t.lossyScale(), want.scale, what + " scale");
    const tw::Quat r = t.rotation();
    EXPECT_EQ(r.x, want.rotation.x) << what;
    EXPECT_EQ(r.y, want.rotation.y) << what;
    EXPECT_EQ(r.z, want.rotation.z) << what;
    EXPECT_EQ(r.w, want.rotation.w) << what;
    expectSame(t.transformPoint({1, 2, 3}), want.point({1, 2, 3}), what + " point");
}

TEST(WorldPose, EveryChangeAboveOrAtAnObjectShowsInItsNextRead) {
    twtest::TestWorld tw;
    tw::GameObject* root = tw->createObject("Root");
    tw::GameObject* mid = tw->createObject("Mid");
    tw::GameObject* leaf = tw->createObject("Leaf");
    tw::GameObject* other = tw->createObject("Other");
    mid->setParent(root, false);
    leaf->setParent(mid, false);
    root->transform().setLocalPosition({5, 1, -2});
    mid->transform().setLocalPosition({0, 3, 4});
    mid->transform().setLocalEulerAngles({0, 30, 0});
    leaf->transform().setLocalPosition({1, 0, 2});
    other->transform().setLocalPosition({-7, 0, 9});
    other->transform().setLocalEulerAngles({10, 0, 45});

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"root moves", [&] { root->transform().setLocalPosition({-3, 2, 8}); }},
        {"root turns", [&] { root->transform().setLocalEulerAngles({0, 90, 15}); }},
        {"mid grows", [&] { mid->transform().setLocalScale({2, 0.5f, 3}); }},
        {"leaf set in world space", [&] { leaf->transform().setPosition({10, 10, 10}); }},
        {"leaf turned in world space", [&] { leaf->transform().setRotation(tw::Quat::euler(20, 40, 60)); }},
        {"mid moves to another parent", [&] { mid->setParent(other, false); }},
        {"mid moves keeping its place", [&] { mid->setParent(root, true); }},
        {"root translated", [&] { root->transform().translate({1, 1, 1}); }},
        {"leaf leaves its parent", [&] { leaf->setParent(nullptr, false); }},
        {"leaf back under mid", [&] { leaf->setParent(mid, false); }},
    };
    for (const Change& c : changes) {
        // Read everything first, so a stale pose would be there to be served.
        for (tw::GameObject* g : {root, mid, leaf, other}) expectFresh(g, std::string("before ") + c.name);
        c.apply();
        for (tw::GameObject* g : {root, mid, leaf, other}) expectFresh(g, c.name);
    }
}

}  // namespace
