// Reachability from interfaces, and the override that tests and --network use.
#include <gtest/gtest.h>

#include "platform/Network.h"

namespace {

using R = tw::Reachability;
using If = tw::Network::Interface;

// The interfaces are made up and passed in, so the result does not depend on the machine running
// the test. An entry counts only if it is up, not loopback and has a routable address; its name
// then decides between carrier and local area. Local area wins whatever the order: rmnet0 comes
// before wlan0 in the last case.
TEST(Network, ClassifiesInterfaces) {
    struct Case {
        const char* what;
        std::vector<If> interfaces;
        R expected;
    };
    // what, interfaces {name, up, loopback, routable address}, expected
    const Case cases[] = {
        {"nothing", {}, R::NotReachable},
        {"loopback only", {{"lo", true, true, true}}, R::NotReachable},
        {"wired link", {{"lo", true, true, true}, {"eth0", true, false, true}}, R::ReachableViaLocalArea},
        {"wifi down", {{"wlan0", false, false, true}}, R::NotReachable},
        {"link-local address only", {{"eth0", true, false, false}}, R::NotReachable},
        {"mobile data", {{"wwan0", true, false, true}}, R::ReachableViaCarrier},
        {"radio modem", {{"rmnet_data0", true, false, true}}, R::ReachableViaCarrier},
        {"dial-up", {{"ppp0", true, false, true}}, R::ReachableViaCarrier},
        {"wifi beats mobile data", {{"rmnet0", true, false, true}, {"wlan0", true, false, true}}, R::ReachableViaLocalArea},
    };
    for (const auto& c : cases) EXPECT_EQ(tw::Network::classify(c.interfaces), c.expected) << c.what;
}

// The steps build on each other: "lan" must be the last value accepted before "wifi" is rejected,
// or the check that nothing changed would compare with the wrong state.
TEST(Network, OverrideWinsAndParsesTheFlagValues) {
    tw::Network n;
    EXPECT_TRUE(n.setOverride("none"));
    EXPECT_EQ(n.reachability(), R::NotReachable);
    EXPECT_FALSE(n.reachable());
    EXPECT_TRUE(n.setOverride("carrier"));
    EXPECT_EQ(n.reachability(), R::ReachableViaCarrier);
    EXPECT_TRUE(n.setOverride("lan"));
    EXPECT_EQ(n.reachability(), R::ReachableViaLocalArea);
    EXPECT_FALSE(n.setOverride("wifi"));
    EXPECT_EQ(n.reachability(), R::ReachableViaLocalArea) << "an unknown value changes nothing";
    n.clearOverride();
    // Without an override the answer comes from the machine's real interfaces, so the expected
    // value is computed here, not fixed.
    EXPECT_EQ(n.reachability(), tw::Network::classify(tw::Network::interfaces()));
}

}  // namespace
