// Scenes and templates: loads at the end of the frame with only the survivors kept,
// templates with overrides, "@Name" references (own hierarchy first) and instantiated copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/FieldReader.h"
#include "platform/Image.h"
#include "platform/World.h"
#include "support/TestWorld.h"

namespace {

std::vector<std::string> gDestroyed;

// A behaviour with set-up fields of each reference kind.
class Probe : public tw::Behaviour {
public:
    int value = 0;
    std::string label;
    tw::GameObject* target = nullptr;
    tw::Ref<tw::GameObject> other;
    Probe* peer = nullptr;
    int ticks = 0;
    int starts = 0;

    std::string_view typeName() const override { return "Probe"; }
    void fields(tw::FieldReader& f) override {
        f.field("value", value);
        f.field("label", label);
        f.field("target", target);
        f.field("other", other);
        f.field("peer", peer);
    }
    void onStart() override { ++starts; }
    void onDestroyed() override { gDestroyed.push_back(label); }
    tw::Routine tick() {
        for (;;) {
            co_await tw::WaitSeconds{0.1f};
            ++ticks;
        }
    }
};

std::string testDataDir() { return TW_TEST_DATA_DIR; }

class SceneLoadTest : public ::testing::Test {
protected:
    twtest::TestWorld w{[] {
        auto o = twtest::testOptions();
        o.assetDir = testDataDir();
        return o;
    }()};
    void SetUp() override {
        gDestroyed.clear();
        w->types().add<Probe>("Probe");
    }
    Probe* probeOf(std::string_view name) {
        tw::GameObject* g = w->findAny(name);
        return g ? g->getComponent<Probe>() : nullptr;
    }
};

TEST_F(SceneLoadTest, LoadRequestedInAFrameKeepsOnlyTheSurvivorsAndTheirRoutinesGoOn) {
    ASSERT_TRUE(w->loadSceneNow("SceneLoadFirst"));
    w.stepFrame();
    Probe* keeper = probeOf("Keeper");
    ASSERT_NE(keeper, nullptr);
    keeper->startRoutine(keeper->tick());
    tw::GameObject* made = w->createObject("MadeInCode");
    tw::GameObject* kept = w->createObject("KeptChild", w->find("Scenery"));
    w->dontDestroyOnLoad(kept);  // a child is lifted to the root so that it can survive
    EXPECT_EQ(kept->parent(), nullptr);
    tw::Ref<tw::GameObject> madeRef = made;
    w.simulate(0.25);
    const int ticksBefore = keeper->ticks;
    EXPECT_EQ(ticksBefore, 2);

    w->loadScene("SceneLoadSecond");
    EXPECT_EQ(w->sceneName(), "SceneLoadFirst");  // nothing happens until the end of the frame
    EXPECT_NE(w->find("Scenery"), nullptr);
    w.stepFrame();
    EXPECT_EQ(w->sceneName(), "SceneLoadSecond");
    EXPECT_EQ(gDestroyed, (std::vector<std::string>{"scenery", "sceneryChild"}));
    EXPECT_FALSE(madeRef);
    EXPECT_EQ(w->findAny("Scenery"), nullptr);
    EXPECT_EQ(w->findAny("SceneryChild"), nullptr);
    EXPECT_EQ(w->find("Keeper"), keeper->gameObject());
    EXPECT_NE(w->find("Keeper/KeeperChild"), nullptr);
    EXPECT_EQ(w->find("KeptChild"), kept);
    EXPECT_EQ(w->findAllWithTag("MainCamera").size(), 1u);  // the old camera went, the new came

    // The new scene's objects resolve references to the survivor and start next frame.
    Probe* arrival = probeOf("Arrival");
    ASSERT_NE(arrival, nullptr);
    EXPECT_EQ(arrival->target, keeper->gameObject());
    EXPECT_EQ(arrival->starts, 0);
    w.stepFrame();
    EXPECT_EQ(arrival->starts, 1);
    EXPECT_EQ(keeper->starts, 1);  // a survivor does not start again

    w.simulate(0.3);
    EXPECT_GE(keeper->ticks, ticksBefore + 2);  // its routine went on through the load
}

TEST_F(SceneLoadTest, MissingSceneIsRefusedAndTheCurrentSceneStays) {
    ASSERT_TRUE(w->loadSceneNow("SceneLoadFirst"));
    EXPECT_FALSE(w->loadSceneNow("NoSuchScene"));
    EXPECT_TRUE(w->log().contains("scene not found: NoSuchScene"));
    w->loadScene("NoSuchScene");
    w.stepFrame();
    EXPECT_EQ(w->sceneName(), "SceneLoadFirst");
    EXPECT_NE(w->find("Scenery"), nullptr);
    EXPECT_FALSE(w->sceneLoadPending());
    // Names that could leave the scene folder are not scene names.
    for (const char* bad : {"../templates/Buoy", "/SceneLoadFirst", ".hidden", ""}) EXPECT_FALSE(w->sceneExists(bad)) << bad;
}

TEST_F(SceneLoadTest, TemplateOverridesChangeOnlyTheNamedFieldsAndAddComponents) {
    ASSERT_TRUE(w->loadSceneNow("SceneLoadSecond"));
    tw::GameObject* b = w->find("Buoy2");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tag(), "Marker");                             // from the template
    EXPECT_FLOAT_EQ(b->transform().position().x, 5);           // from the scene
    EXPECT_FLOAT_EQ(b->transform().localScale().y, 2);         // template value kept
    auto* p = b->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value, 7);                                    // overridden
    EXPECT_EQ(p->label, "template");                           // untouched by the override
    auto* img = b->getComponent<tw::Image>();                  // a type the template lacks is added
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->sprite, "buoy");
    EXPECT_EQ(b->getComponents<Probe>().size(), 1u);           // merged, not duplicated
    ASSERT_NE(p->target, nullptr);
    EXPECT_EQ(p->target->parent(), b);                         // its own lamp
    // The template itself is not in the scene.
    EXPECT_EQ(w->find("Buoy"), nullptr);
}

TEST_F(SceneLoadTest, ReferencesResolveInTheObjectsOwnHierarchyFirst) {
    w.spawn(R"([
        {"name": "Lamp"},
        {"name": "Ship", "components": [{"type": "Probe", "label": "a", "target": "@Lamp", "other": "@Ship/Deck/Lamp",
                                         "peer": "@Mast"}],
         "children": [{"name": "Deck", "children": [{"name": "Lamp"}]},
                      {"name": "Mast", "components": [{"type": "Probe", "label": "mast", "target": "@Lamp"}]}]},
        {"name": "Ship", "components": [{"type": "Probe", "label": "b", "target": "@Lamp", "other": "@Ship/Deck/Lamp"}],
         "children": [{"name": "Deck", "children": [{"name": "Lamp"}]}]},
        {"name": "Quay", "components": [{"type": "Probe", "label": "c", "target": "@Lamp", "other": "@Ship/Deck"}]},
        {"name": "Lost", "components": [{"type": "Probe", "label": "d", "target": "@Nowhere"}]}
    ])");
    std::vector<Probe*> probes;
    for (auto& o : w->objects())
        if (auto* p = o->getComponent<Probe>()) probes.push_back(p);
    ASSERT_EQ(probes.size(), 5u);
    Probe *a = probes[0], *mast = probes[1], *b = probes[2], *c = probes[3], *d = probes[4];
    ASSERT_EQ(a->label, "a");
    ASSERT_EQ(b->label, "b");
    tw::GameObject* shipA = a->gameObject();
    tw::GameObject* shipB = b->gameObject();

    struct Case {
        const char* what;
        tw::GameObject* got;
        tw::GameObject* want;
    };
    const Case cases[] = {
        // A name inside the object's own tree wins over a scene object of that name.
        {"a @Lamp", a->target, shipA->findChild("Deck/Lamp")},
        {"b @Lamp", b->target, shipB->findChild("Deck/Lamp")},
        // A path that starts at the root's own name stays in its own tree, even with a twin.
        {"a @Ship/Deck/Lamp", a->other.get(), shipA->findChild("Deck/Lamp")},
        {"b @Ship/Deck/Lamp", b->other.get(), shipB->findChild("Deck/Lamp")},
        // A child's reference searches the whole tree it belongs to.
        {"mast @Lamp", mast->target, shipA->findChild("Deck/Lamp")},
        // Outside any tree that holds the name: the scene's object.
        {"c @Lamp", c->target, w->findAny("Lamp")},
        {"c @Ship/Deck", c->other.get(), shipA->findChild("Deck")},
        {"d @Nowhere", d->target, nullptr},
    };
    for (const Case& cs : cases) EXPECT_EQ(cs.got, cs.want) << cs.what;
    EXPECT_EQ(a->peer, mast);  // a component reference is that object's component
    EXPECT_EQ(w->findAny("Lamp")->parent(), nullptr);
    EXPECT_TRUE(w->log().contains("scene reference to a missing object: @Nowhere"));
}

TEST_F(SceneLoadTest, InstantiatedCopiesAreSeparateAndReferToThemselves) {
    tw::GameObject* a = w->instantiate("Buoy", {1, 0, 0}, tw::Quat::euler(0, 90, 0));
    tw::GameObject* b = w->instantiate("Buoy", {2, 0, 0}, tw::Quat::identity());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->name(), "Buoy(Clone)");
    EXPECT_FALSE(a->isPrototype());
    EXPECT_FALSE(a->survivesSceneLoad());
    EXPECT_NEAR(a->transform().position().x, 1, 1e-5);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1e-3);
    auto *pa = a->getComponent<Probe>(), *pb = b->getComponent<Probe>();
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pb, nullptr);
    EXPECT_NE(pa, pb);
    EXPECT_EQ(pa->value, 1);
    EXPECT_EQ(pa->target->parent(), a);  // the copy's own lamp, not the template's
    EXPECT_EQ(pb->target->parent(), b);
    EXPECT_EQ(pa->peer, pa->target->getComponent<Probe>());
    EXPECT_FALSE(pa->target->isPrototype());
    // The copy of the lamp sits where the template puts it, relative to the copy.
    EXPECT_NEAR(pa->target->transform().position().y, 4, 1e-4);  // 2 up, times the buoy's scale 2

    // A copy of a scene object rebuilds its data, not the original's run-time state, and
    // changing the copy leaves the original alone.
    pa->value = 42;
    tw::GameObject* c = w->instantiate(a);
    auto* pc = c->getComponent<Probe>();
    EXPECT_EQ(c->name(), "Buoy(Clone)(Clone)");
    EXPECT_EQ(pc->target->parent(), c);
    pc->value = 5;
    EXPECT_EQ(pa->value, 42);
    // The templates themselves are not part of the scene and never run.
    tw::GameObject* proto = w->prototype("Buoy");
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(proto->isPrototype());
    w.stepFrame();
    EXPECT_EQ(proto->getComponent<Probe>()->starts, 0);
    EXPECT_EQ(pa->starts, 1);
    EXPECT_EQ(w->find("Buoy"), nullptr);
}

TEST_F(SceneLoadTest, CopyUnderAParentIsPlacedInWorldSpace) {
    tw::GameObject* parent = w->createObject("Dock");
    parent->transform().setPosition({10, 0, 0});
    tw::GameObject* copy = w->instantiate("Buoy", {12, 1, 0}, tw::Quat::identity(), parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_NEAR(copy->transform().position().x, 12, 1e-5);
    EXPECT_NEAR(copy->transform().localPosition().x, 2, 1e-5);
    w->destroy(parent);
    w.stepFrame();
    EXPECT_EQ(w->findAny("Buoy(Clone)"), nullptr);  // children go with their parent
}

TEST_F(SceneLoadTest, MissingTemplateIsLoggedAndBuildsNothing) {
    EXPECT_EQ(w->instantiate("NoSuchTemplate", {}, {}), nullptr);
    EXPECT_TRUE(w->log().contains("template not found: NoSuchTemplate"));
    EXPECT_EQ(w.spawn(R"({"template": "NoSuchTemplate"})"), nullptr);
    EXPECT_TRUE(w->objects().empty());
}

// What goes during a destruction may destroy more: each object's moments still come once,
// on a live object.
TEST_F(SceneLoadTest, DestroyingMoreWhileObjectsAreBeingDestroyedTearsEachDownOnce) {
    struct Chain : tw::Behaviour {
        std::string_view typeName() const override { return "Chain"; }
        tw::GameObject* next = nullptr;
        std::string label;
        void onDisabled() override { gDestroyed.push_back(label + " disabled"); }
        void onDestroyed() override {
            // Still among the world's objects while its moments run, not already freed.
            bool listed = false;
            for (auto& o : world().objects()) listed = listed || o.get() == gameObject();
            gDestroyed.push_back(label + (listed ? " destroyed" : " destroyed after being freed"));
            if (next) world().destroy(next);
        }
    };
    tw::GameObject* a = w->createObject("A");
    tw::GameObject* b = w->createObject("B");
    tw::GameObject* c = w->createObject("C");
    auto* ca = a->addComponent<Chain>();
    auto* cb = b->addComponent<Chain>();
    auto* cc = c->addComponent<Chain>();
    ca->label = "a";
    cb->label = "b";
    cc->label = "c";
    ca->next = b;
    cb->next = c;
    w.stepFrame();
    w->destroy(a);
    w.stepFrame();
    EXPECT_EQ(gDestroyed, (std::vector<std::string>{"a disabled", "a destroyed", "b disabled", "b destroyed",
                                                    "c disabled", "c destroyed"}));
    EXPECT_TRUE(w->objects().empty());
}

TEST_F(SceneLoadTest, DestroyingTheSameComponentTwiceRemovesItOnce) {
    tw::GameObject* g = w->createObject("G");
    auto* p = g->addComponent<Probe>();
    p->label = "p";
    g->addComponent<tw::Image>();
    w.stepFrame();
    w->destroy(p);
    w->destroy(p);
    w.stepFrame();
    EXPECT_EQ(g->getComponent<Probe>(), nullptr);
    EXPECT_NE(g->getComponent<tw::Image>(), nullptr);
    EXPECT_EQ(gDestroyed, (std::vector<std::string>{"p"}));
}


// Code may add a behaviour to a template before copying it; the template itself never runs,
// and the loop keeps nothing of it once a scene load has taken the templates away.
TEST_F(SceneLoadTest, BehaviourAddedToATemplateNeverRunsAndGoesWithTheTemplate) {
    tw::GameObject* proto = w->prototype("Buoy");
    ASSERT_NE(proto, nullptr);
    auto* extra = proto->addComponent<Probe>();
    extra->label = "extra";
    w.stepFrame();
    EXPECT_EQ(extra->starts, 0);
    ASSERT_TRUE(w->loadSceneNow("SceneLoadFirst"));  // templates are dropped with the old scene
    w->runFrames(3, 1.0f / 60);
    EXPECT_NE(w->find("Scenery"), nullptr);
}

}  // namespace
