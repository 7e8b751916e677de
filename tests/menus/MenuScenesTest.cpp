// The menu scenes as data: every button the screens dispatch by name is an object of that
// name, bound to the screen's handler with its own name, and a press on screen reaches it
// (nothing left over it) once the screen has settled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuSceneFixture.h"
#include "menus/ButtonCalls.h"
#include "platform/Input.h"
#include "platform/UiLayout.h"

namespace {

// Loads each menu screen from its scene file and checks two separate things: which handler calls
// its buttons carry, and whether a press at a button's centre would land on it. The first is plain
// data, so boundTo is asked straight after the scene opens and also covers buttons that are still
// hidden. The second depends on layout and on what lies on top, so reachable is asked only after
// the introduction or a page's growth has been simulated. Each press changes which page is in
// front, so the checks after it hold only for the state that the earlier presses left behind.
class MenuScenesTest : public menutest::MenuSceneFixture {
protected:
    // Layout and hit tests use this size, and the fortune wheel test gives the input the same one
    // so that both work on one layout.
    const tw::Vec2 screen{1920, 1080};

    /// Whether the button `name` calls `method` on `target` with its own name (or `arg`).
    bool boundTo(const std::string& name, const std::string& target, const std::string& method, const tw::Arg& arg) {
        // Inactive objects count here: SettingsBackBtn, for one, is bound long before its page is
        // shown.
        tw::GameObject* g = w->findAny(name);
        tw::Button* b = g ? g->getComponent<tw::Button>() : nullptr;
        if (!b) return false;
        auto matches = [&](tw::GameObject* t, const std::string& m, const tw::Arg& a) {
            return t && t->name() == target && m == method && a == arg;
        };
        // A button without a target calls its own object, hence the fallback to g.
        if (matches(b->target ? b->target.get() : g, b->method, b->argument)) return true;
        // The button itself holds a single call. One that needs several names onClick there and
        // keeps the real calls in its ButtonCalls component, so any other method ends the search.
        if (b->method != "onClick") return false;
        ButtonCalls* calls = g->getComponent<ButtonCalls>();
        if (!calls) return false;
        // Here targetSet decides, not a null test: a target that was set but leads to no object
        // stays null and matches nothing, instead of falling back to the button's own object.
        for (const auto& c : calls->calls)
            if (matches(c.targetSet ? c.target.get() : g, c.method, c.argument)) return true;
        return false;
    }

    /// A press at the centre of the button's rectangle reaches that button.
    bool reachable(const std::string& name) {
        // Only active objects are found, so a hidden button is simply unreachable and not a test
        // failure.
        tw::GameObject* g = w->find(name);
        if (!g) return false;
        auto r = tw::UiLayout::screenRect(g, screen);
        if (!r || r->width <= 0 || r->height <= 0) return false;
        // The whole rectangle must fit, not just the pressed centre: x 1900 with width 30 ends at
        // 1930, past 1920, and fails the test even if the hit below succeeds.
        const bool inside = r->x >= 0 && r->y >= 0 && r->x + r->width <= screen.x && r->y + r->height <= screen.y;
        EXPECT_TRUE(inside) << name << " reaches past the screen";
        // The centre of a 300 by 80 rectangle at (100, 200) is (250, 240). Whatever button the
        // layout reports there must belong to this very object, so a page lying over it gives
        // false.
        tw::Button* hit = tw::UiLayout::buttonAt(w.world(), {r->x + r->width / 2, r->y + r->height / 2}, screen);
        return hit && hit->gameObject() == g;
    }
};

// One row stands for one expected call, so a button with two handlers, such as SettingsBtn, takes
// two rows.
struct Binding {
    const char* button;
    const char* target;  // object of the handler
    const char* method;
    const char* argument;  // nullptr: no argument
};

TEST_F(MenuScenesTest, MainMenuButtonsAreBoundAndReachable) {
    const Binding bindings[] = {
        // button, handler object, handler, argument
        {"TapToContinue", "MenuManager", "buttoClick", "TapToContinue"},
        {"RATE", "MenuManager", "buttoClick", "RATE"},
        {"SettingsBtn", "MenuManager", "buttoClick", "SettingsBtn"},
        {"CreditsBtn", "MenuManager", "buttoClick", "CreditsBtn"},
        {"SettingsBackBtn", "MenuManager", "buttoClick", "SettingsBackBtn"},
        {"CreditsBackBtn", "MenuManager", "buttoClick", "CreditsBackBtn"},
        {"SettingsBtn", "MenuManager", "SettingPageAnimation", nullptr},
        {"CreditsBtn", "MenuManager", "CreditPageAnimation", nullptr},
        {"MusicBtn", "MenuManager", "SwitchMusicControl", nullptr},
        {"LowBtn", "MenuManager", "CheckLowQuality", nullptr},
        {"MediumBtn", "MenuManager", "CheckMediumQuality", nullptr},
        {"HighBtn", "MenuManager", "CheckHighQuality", nullptr},
        {"ArrowBtn", "MenuManager", "CheckArrow", nullptr},
        {"TiltBtn", "MenuManager", "CheckTilt", nullptr},
        {"SteerBtn", "MenuManager", "CheckSteer", nullptr},
    };
    open("Menu");
    for (const Binding& b : bindings) {
        const tw::Arg arg = b.argument ? tw::Arg{std::string(b.argument)} : tw::Arg{};
        EXPECT_TRUE(boundTo(b.button, b.target, b.method, arg)) << b.button << " -> " << b.method;
        // With the row's own handler and this sound, each button here has at least two calls,
        // which boundTo can only find through onClick and ButtonCalls.
        EXPECT_TRUE(boundTo(b.button, b.target, "PlaySound", tw::Arg{std::string("BTN")})) << b.button << " clicks";
    }
    // TapToContinue is switched on a little after 4 s, so a shorter wait would find it missing.
    w.simulate(4.5);
    for (const char* name : {"TapToContinue", "SettingsBtn", "CreditsBtn", "RATE"}) EXPECT_TRUE(reachable(name)) << name;
    ASSERT_TRUE(press("SettingsBtn"));
    // The settings page grows from zero scale; its buttons are measured once it has its full size.
    w.simulate(1.0);
    for (const char* name : {"MusicBtn", "LowBtn", "MediumBtn", "HighBtn", "ArrowBtn", "TiltBtn", "SteerBtn", "SettingsBackBtn"})
        EXPECT_TRUE(reachable(name)) << name;
    EXPECT_FALSE(reachable("TapToContinue"));  // the open page lies over it
}

TEST_F(MenuScenesTest, ShipShopButtonsAreBoundAndReachable) {
    const Binding bindings[] = {
        // button, handler object, handler, argument
        {"playBtn", "ShopManager", "onButtonClick", "playBtn"},
        {"rightArrow", "ShopManager", "onButtonClick", "rightArrow"},
        {"leftArrow", "ShopManager", "onButtonClick", "leftArrow"},
        {"BackButton", "ShopManager", "onButtonClick", "BackButton"},
        {"SpinBtn", "ShopManager", "onButtonClick", "SpinBtn"},
        {"fortuneWheelBackBtn", "ShopManager", "onButtonClick", "fortuneWheelBackBtn"},
        {"downloadOtherGame", "ShopManager", "onButtonClick", "downloadOtherGame"},
        {"RewardWatch", "ShopManager", "onButtonClick", "RewardWatch"},
        {"buyBtn", "ShopManager", "onButtonClick", "buyBtn"},
        {"downloadNowBtn", "ShopManager", "showdownloadNowBtn", nullptr},
        {"youTubeSubscribe", "SharePopUp", "onBtnClick", "youTubeSubscribe"},
        {"fbLike", "SharePopUp", "onBtnClick", "fbLike"},
        {"rate Us", "SharePopUp", "onBtnClick", "rate Us"},
        {"watchVideo", "SharePopUp", "onBtnClick", "watchVideo"},
        {"SharePopUpClose", "SharePopUp", "closeBtn", nullptr},
    };
    open("ShipSelection");
    for (const Binding& b : bindings) {
        const tw::Arg arg = b.argument ? tw::Arg{std::string(b.argument)} : tw::Arg{};
        EXPECT_TRUE(boundTo(b.button, b.target, b.method, arg)) << b.button << " -> " << b.method;
    }
    // The objects count from 1 but pass an index from 0: OtherGame1 passes 0 and OtherGame3 passes
    // 2.
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(boundTo("OtherGame" + std::to_string(n + 1), "DownloadOtherGamePanel", "onBtnClick", tw::Arg{n}));
    w.simulate(3.5);
    for (const char* name : {"playBtn", "rightArrow", "BackButton", "SpinBtn", "ShareBtn", "MoreGamesBtn",
                             "downloadNowBtn", "downloadOtherGame"})
        EXPECT_TRUE(reachable(name)) << name;
    // The next three buttons are checked only after this step to the right, and with no time
    // simulated they must be reachable at once.
    ASSERT_TRUE(press("rightArrow"));
    for (const char* name : {"leftArrow", "buyBtn", "RewardWatch"}) EXPECT_TRUE(reachable(name)) << name;
    ASSERT_TRUE(press("ShareBtn"));
    w.simulate(1.0);
    for (const char* name : {"youTubeSubscribe", "fbLike", "rate Us", "watchVideo", "SharePopUpClose"})
        EXPECT_TRUE(reachable(name)) << name;
}

// The open fortune wheel is a page of its own: its BACK is the one button a press, a key's
// focus or Enter reaches; the shop's buttons under it wait until it closes.
TEST_F(MenuScenesTest, TheOpenFortuneWheelKeepsThePressesToItself) {
    open("ShipSelection");
    w.simulate(3.5);
    ASSERT_TRUE(press("SpinBtn"));
    w.simulate(0.5);
    EXPECT_TRUE(reachable("fortuneWheelBackBtn"));
    EXPECT_FALSE(reachable("BackButton"));
    std::vector<std::string> pressable;
    // reachable answers for one name at a time; this list shows that no other button is left open,
    // since the exact comparison fails on any extra entry.
    for (const tw::UiElement& e : tw::UiLayout::pressableButtons(w.world(), screen)) pressable.push_back(e.object->name());
    EXPECT_EQ(pressable, std::vector<std::string>{"fortuneWheelBackBtn"});

    // The Confirm pushed below stands for Enter; the test adds the ControlApplier itself before
    // sending it.
    w.spawn(R"({"name": "Controls", "components": [{"type": "ControlApplier"}]})");
    w->input().setScreenSize(screen);
    w->input().push({tw::ControlCommand::Kind::Confirm});
    w.simulate(0.2);
    // The closed wheel is inactive, so it has to be looked up with findAny; find would return
    // null.
    EXPECT_FALSE(w->findAny("FortuneWheel")->activeSelf()) << "Enter closed the wheel";
    EXPECT_EQ(w->sceneName(), "ShipSelection") << "and left the shop's BACK alone";
    EXPECT_TRUE(reachable("BackButton")) << "which is pressable again";
}

TEST_F(MenuScenesTest, LevelSelectionButtonsAreBoundAndReachable) {
    open("LevelSelection");
    // Every tab makes two calls with different arguments: level3 passes the number 3 to
    // ProcessLevel and its name to buttoClick. All ten are checked, whether open to the player or
    // not.
    for (int k = 1; k <= 10; ++k) {
        const std::string tab = "level" + std::to_string(k);
        EXPECT_TRUE(boundTo(tab, "LevelSelectionManager", "ProcessLevel", tw::Arg{k})) << tab;
        EXPECT_TRUE(boundTo(tab, "LevelSelectionManager", "buttoClick", tw::Arg{tab})) << tab;
    }
    for (const char* name : {"nextBtn", "BackBtn", "infoTextCloseBtn"})
        EXPECT_TRUE(boundTo(name, "LevelSelectionManager", "buttoClick", tw::Arg{std::string(name)})) << name;
    w.simulate(3.5);
    EXPECT_TRUE(reachable("BackBtn"));
    EXPECT_TRUE(reachable("level1"));
    ASSERT_TRUE(press("level1"));
    // Gives the popup time to open before its buttons are measured and the tab behind it is tried
    // again.
    w.simulate(1.0);
    EXPECT_TRUE(reachable("nextBtn"));
    EXPECT_TRUE(reachable("infoTextCloseBtn"));
    EXPECT_FALSE(reachable("level1"));  // behind the popup's backdrop
}

}  // namespace
