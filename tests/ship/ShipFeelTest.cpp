// The five ship templates on a real ocean and a real physics world, driven as a player would:
// what the chosen masses, boxes and buoyancy make of the default driving model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "ShipFeel.h"
#include "platform/Value.h"

namespace {

using shiptest::kStep;
using shiptest::ShipRun;

struct Feel {
    const char* ship;
    float draft;       // keel below the surface at rest, m
    float topSpeed;    // flat sea, full ahead, m/s
    float circle;      // turning circle at full ahead and full helm, m across
};

// What the templates were tuned to; each row is one template of the shop.
const Feel kShips[] = {
    // ship       draft  top   circle
    {"Player1", 1.01f, 10, 77},    // the starter: steady, medium circle
    {"Player2", 1.09f, 11, 87},
    {"Player3", 1.18f, 12, 95},
    {"Player4", 0.92f, 13, 66},    // the small quick one: tightest circle
    {"Player5", 1.26f, 14, 106},   // the flagship: fastest, widest circle
};

float wrap180(float d) {
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

TEST(ShipFeel, AtRestEachShipFloatsLevelAtASteadyDraft) {
    for (const Feel& f : kShips) {
        SCOPED_TRACE(f.ship);
        ShipRun r(f.ship, 0);  // flat sea
        r.run(15);
        float d = r.keelDepth();
        EXPECT_NEAR(d, f.draft, 0.03f);
        EXPECT_LT(std::fabs(r.pitch()), 0.5f);
        EXPECT_LT(std::fabs(r.roll()), 1.0f);  // the wind leans it a little
        r.run(5);
        EXPECT_NEAR(r.keelDepth(), d, 0.005f);  // settled, not bobbing
        EXPECT_LT(r.speed(), 0.2f);         // the wind barely moves it
    }
}

TEST(ShipFeel, FullAheadReachesTopSpeedInAboutFourSecondsAndHelmTurnsASensibleCircle) {
    for (const Feel& f : kShips) {
        SCOPED_TRACE(f.ship);
        ShipRun r(f.ship, 0);
        r.run(5);
        r.setInput(1, 0);
        std::vector<float> speeds;
        r.run(30, [&] { speeds.push_back(r.speed()); });
        const float top = speeds.back();
        EXPECT_NEAR(top, f.topSpeed, 0.3f);
        EXPECT_GE(top, 8.0f);
        EXPECT_LE(top, 15.0f);
        size_t reach = std::find_if(speeds.begin(), speeds.end(), [&](float v) { return v >= 0.9f * top; }) - speeds.begin();
        float t90 = static_cast<float>(reach + 1) * kStep;
        EXPECT_GT(t90, 3.5f);  // the thrust ramp takes 4 s …
        EXPECT_LT(t90, 5.0f);  // … and drag 2 follows it within half a second
        EXPECT_GT(r.pitch(), 1.0f);  // under way the bow lifts a little
        EXPECT_LT(r.pitch(), 6.0f);

        // Full helm: settle into the turn, then measure one whole circle.
        r.setInput(1, 1);
        r.run(20);
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, turned = 0, last = r.heading();
        while (turned < 360) {
            r.step();
            tw::Vec3 p = r.position();
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
            turned += wrap180(r.heading() - last);
            last = r.heading();
            ASSERT_GT(turned, -1) << "turning the wrong way";
        }
        float circle = 0.5f * ((maxX - minX) + (maxZ - minZ));
        EXPECT_NEAR(circle, f.circle, 0.1f * f.circle);
        EXPECT_GE(circle, 40.0f);
        EXPECT_LE(circle, 120.0f);
        EXPECT_GT(r.roll(), 4.0f);  // it banks into the turn …
        EXPECT_LT(r.roll(), 12.0f);  // … without lying down

        // Helm released: it straightens up within a sensible swing.
        r.setInput(1, 0);
        turned = 0, last = r.heading();
        r.run(10, [&] {
            turned += wrap180(r.heading() - last);
            last = r.heading();
        });
        EXPECT_LT(turned, 45);
        EXPECT_LT(std::fabs(r.roll()), 2.0f);
    }
}

// The shop's three bars per ship read the figures above (which the test before this one
// measures on the water) and the hull's length from the template, on the shop's scales:
// speed against 15 m/s, handling as 60 m over the turning circle, length against 12 m.
TEST(ShipFeel, ShopBarsShowEachShipsTopSpeedTurningCircleAndLength) {
    std::string err;
    const tw::Value shop = tw::Value::loadJsonFile(std::string(TW_ASSET_DIR) + "/scenes/ShipSelection.json", &err);
    ASSERT_TRUE(err.empty()) << err;
    std::function<const tw::Value*(const tw::Value&, const std::string&)> find = [&](const tw::Value& list, const std::string& name) -> const tw::Value* {
        for (const tw::Value& o : list.asArray()) {
            if (o["name"].asString() == name) return &o;
            if (const tw::Value* c = find(o["children"], name)) return c;
        }
        return nullptr;
    };
    auto fill = [&](const std::string& name) {
        const tw::Value* o = find(shop["objects"], name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return -1.0;
        for (const tw::Value& c : (*o)["components"].asArray())
            if (c["type"].asString() == "Image") return c["fillAmount"].asNumber();
        return -1.0;
    };
    int n = 0;
    for (const Feel& f : kShips) {
        SCOPED_TRACE(f.ship);
        const std::string ship = "Ship" + std::to_string(++n);
        const tw::Value templ = tw::Value::loadJsonFile(std::string(TW_ASSET_DIR) + "/templates/" + f.ship + ".json", &err);
        ASSERT_TRUE(err.empty()) << err;
        double length = 0;
        for (const tw::Value& c : templ["components"].asArray())
            if (c["type"].asString() == "BoxCollider") length = c["size"].asArray()[2].asNumber();
        EXPECT_NEAR(fill(ship + "SpeedBar"), f.topSpeed / 15, 0.01);
        EXPECT_NEAR(fill(ship + "HandlingBar"), 60 / f.circle, 0.01);
        EXPECT_NEAR(fill(ship + "LengthBar"), length / 12, 0.01);
    }
}

TEST(ShipFeel, ShipsPitchAndRollWithTheWavesAndRideOutAStorm) {
    for (const Feel& f : kShips) {
        SCOPED_TRACE(f.ship);
        float swayPitch[2], swayRoll[2];  // standard deviations: the wind's steady lean is not motion
        int k = 0;
        for (float scale : {1.0f, 5.0f}) {
            ShipRun r(f.ship, scale);
            r.run(5);
            double sp = 0, sr = 0, sp2 = 0, sr2 = 0;
            int n = 0;
            r.run(20, [&] {
                sp += r.pitch(), sp2 += r.pitch() * r.pitch();
                sr += r.roll(), sr2 += r.roll() * r.roll();
                ++n;
            });
            swayPitch[k] = static_cast<float>(std::sqrt(sp2 / n - (sp / n) * (sp / n)));
            swayRoll[k] = static_cast<float>(std::sqrt(sr2 / n - (sr / n) * (sr / n)));
            ++k;
            if (scale < 5) continue;

            // A storm: full ahead, helm one way and the other, then full astern.
            float maxTilt = 0, minDraft = 1e9f, minFreeboard = 1e9f;
            auto watch = [&] {
                maxTilt = std::max(maxTilt, r.tilt());
                minDraft = std::min(minDraft, r.draft());
                minFreeboard = std::min(minFreeboard, r.freeboard());
            };
            r.setInput(1, 0);
            r.run(20, watch);
            r.setInput(1, 1);
            r.run(20, watch);
            r.setInput(1, -0.5f);
            r.run(20, watch);
            r.setInput(-1, 0);
            r.run(20, watch);
            EXPECT_LT(maxTilt, 30.0f);     // never near capsizing
            EXPECT_GT(minDraft, 0.3f);     // the hull never leaves the water
            EXPECT_GT(minFreeboard, 0.1f); // nor does the deck edge go under
        }
        EXPECT_GT(swayPitch[0], 0.05f);  // a calm sea moves it, a little
        EXPECT_GT(swayRoll[0], 0.05f);
        EXPECT_GT(swayPitch[1], 3 * swayPitch[0]);  // a storm much more
        EXPECT_GT(swayRoll[1], 3 * swayRoll[0]);
        EXPECT_GT(swayRoll[1], 0.5f);
    }
}

TEST(ShipFeel, WithoutBuoyancyTheHullSinks) {
    for (const Feel& f : kShips) {
        SCOPED_TRACE(f.ship);
        ShipRun r(f.ship, 1);
        r.run(5);
        r.buoyancy()->setEnabled(false);
        r.run(10);
        EXPECT_LT(r.position().y, -30.0f);
        EXPECT_LT(r.body()->velocity().y, -4.0f);  // near drag 2's terminal g / 2
    }
}

// FNV-1a over the bits of every pose, so that any difference at all changes it.
struct PoseHash {
    uint64_t h = 1469598103934665603ull;
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
};

uint64_t drive(float helm, uint32_t seed) {
    ShipRun r("Player1", 5, seed);
    PoseHash hash;
    auto record = [&] {
        tw::Vec3 p = r.position();
        tw::Quat q = r.ship()->transform().rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash.add(v);
    };
    r.run(2, record);
    r.setInput(1, 0);
    r.run(8, record);
    r.setInput(1, helm);
    r.run(10, record);
    r.setInput(-1, -helm);
    r.run(5, record);
    return hash.h;
}

TEST(ShipFeel, TwoFreshRunsOfTheSameInputGiveBitIdenticalTrajectories) {
    uint64_t a = drive(0.7f, 4242), b = drive(0.7f, 4242);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, drive(0.6f, 4242));  // the hash does see the input
}

}  // namespace
