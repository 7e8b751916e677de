/*
 * Tests the generated ship meshes triangle by triangle and checks that the asset JSON agrees with
 * them. The geometry tests take their vertices in two forms: MeshBuilder::build gives a mesh
 * scaled into a unit box, while ShipMesh::addTo gives one in metres that can be compared directly
 * with the design's dimensions, so a threshold from one does not suit the other. The asset tests
 * instead read boxes from the scene and template files and compare them with what the extent
 * functions return. The tests share no state and can run in any order.
 */
#include "desktop/ShipMesh.h"

#include "desktop/CabinMesh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "desktop/MeshBuilder.h"
#include "platform/Value.h"

namespace {

tw::Vec3 pos(const MeshVertex& v) { return {v.px, v.py, v.pz}; }

// Every Renderer in the shipped scenes and templates, with where it was found.
void forEachRenderer(const std::function<void(const std::string& where, const tw::Value& r)>& visit) {
    namespace fs = std::filesystem;
    // The walk calls itself, so it needs a named std::function captured by reference. An array
    // adds nothing to the path: its elements get the path of the object that holds it.
    std::function<void(const tw::Value&, const std::string&)> walk = [&](const tw::Value& v, const std::string& where) {
        if (v.isArray()) {
            for (const tw::Value& e : v.asArray()) walk(e, where);
            return;
        }
        if (!v.isObject()) return;
        // The path grows by one name per level: a root "Ship" in Player1.json with a child
        // "CabinCam" is reported as "Player1.json/Ship/CabinCam".
        const std::string here = where + "/" + v["name"].asString();
        for (const tw::Value& c : v["components"].asArray())
            if (c["type"].asString() == "Renderer") visit(here, c);
        walk(v["children"], here);
        walk(v["objects"], here);
    };
    for (const char* dir : {"scenes", "templates"})
        for (const auto& f : fs::directory_iterator(std::string(TW_ASSET_DIR) + "/" + dir)) {
            // The iterator does not descend into subfolders and gives files in no particular
            // order, so a visitor must not depend on the order of its calls.
            if (f.path().extension() != ".json") continue;
            walk(tw::Value::loadJsonFile(f.path().string()), f.path().filename().string());
        }
}

// Anything but an array of exactly three elements yields the default, so a renderer may leave the
// field out.
tw::Vec3 vec(const tw::Value& a, tw::Vec3 def) {
    if (!a.isArray() || a.size() != 3) return def;
    return {a.asArray()[0].asFloat(), a.asArray()[1].asFloat(), a.asArray()[2].asFloat()};
}

}  // namespace

TEST(ShipMesh, EveryDesignIsAClosedLookingShipOfSensibleSize) {
    for (const ShipDesign& d : ShipMesh::designs()) {
        SCOPED_TRACE(d.name);
        const MeshData m = MeshBuilder::build(d.name);
        const size_t triangles = m.indices.size() / 3;
        EXPECT_GT(triangles, 500u) << "a ship has hull, decks, windows and fittings";
        EXPECT_LT(triangles, 12000u) << "the whole fleet is drawn every frame";
        int degenerate = 0, wrong = 0, inwardHull = 0;
        // The bounds start outside the unit box, which spans -0.5 to 0.5, so the first vertex
        // replaces them. A mesh without vertices would keep these values and fail the bounds
        // checks below.
        tw::Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
        for (const MeshVertex& v : m.vertices) {
            lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
            hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
        }
        tw::Vec3 centre, size;
        ShipMesh::extent(d, centre, size);
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
            // Compared in metres: the unit box squeezes the length several times.
            auto metres = [&](const MeshVertex& v) { return tw::Vec3{v.px * size.x, v.py * size.y, v.pz * size.z}; };
            const tw::Vec3 face = cross(metres(b) - metres(a), metres(c) - metres(a));
            // The cross product's length is twice the triangle's area. A sliver has no usable
            // direction, so it is counted here and skipped; otherwise its near-zero dot product
            // could count it as wrongly wound too.
            if (face.length() < 1e-6f) {
                ++degenerate;
                continue;
            }
            // Only the sign of the dot product matters, so the three normals are summed without
            // being averaged.
            const tw::Vec3 normals{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
            if (dot(face, normals) <= 0) ++wrong;
            // Hull plating (the renderer's colour) looks away from the centre line.
            const tw::Vec3 mid = (pos(a) + pos(b) + pos(c)) * (1.0f / 3);
            // Zero alpha marks plating. The 0.2 leaves room for sides that lean in slightly: at
            // mid.x = 0.4 with a unit face normal, the limit is -0.08, so a normal x of -0.1 gives
            // -0.04 and passes, while -0.5 gives -0.2 and is counted.
            if (a.a == 0 && std::fabs(mid.x) > 0.3f && mid.x * face.x < -0.2f * std::fabs(mid.x) * face.length()) ++inwardHull;
        }
        EXPECT_EQ(degenerate, 0);
        EXPECT_EQ(wrong, 0) << "triangles wound against their normals";
        EXPECT_EQ(inwardHull, 0) << "hull sides facing inward";
        EXPECT_NEAR(lo.x, -0.5f, 1e-3f);
        EXPECT_NEAR(hi.y, 0.5f, 1e-3f);
        EXPECT_NEAR(lo.z, -0.5f, 1e-3f);
        EXPECT_NEAR(hi.z, 0.5f, 1e-3f);
        // Its length and beam are what it collides with.
        EXPECT_NEAR(size.z, d.length, 0.05f);
        EXPECT_NEAR(size.x, d.beam, 0.3f);
        EXPECT_GT(size.y, d.draft + d.freeboard + 0.4f) << "superstructure above the deck";
    }
}

TEST(ShipMesh, RenderersOfShipDesignsCarryTheDesignsBox) {
    // The mesh fills the renderer's box; a box of another shape would stretch the ship.
    int found = 0;
    forEachRenderer([&](const std::string& where, const tw::Value& r) {
        const ShipDesign* d = ShipMesh::find(r["mesh"].asString());
        if (!d) return;
        ++found;
        SCOPED_TRACE(where);
        tw::Vec3 centre, size;
        ShipMesh::extent(*d, centre, size);
        const tw::Vec3 s = vec(r["size"], {1, 1, 1}), c = vec(r["center"], {0, 0, 0});
        EXPECT_LT((s - size).length(), 0.02f) << "size should be [" << size.x << ", " << size.y << ", " << size.z << "]";
        EXPECT_LT((c - centre).length(), 0.02f) << "center should be [" << centre.x << ", " << centre.y << ", " << centre.z << "]";
    });
    // Without this count the test would pass even if the walk found no ship at all.
    EXPECT_GE(found, 5) << "the five player ships";
}

TEST(ShipMesh, EveryShipsCabinSitsAroundItsCabinCamera) {
    // The bridge interior is laid out around the helmsman's eye: the renderer under the cabin
    // camera carries its box, so the console's top meets the radar strip on screen.
    tw::Vec3 centre, size;
    CabinMesh::extent(centre, size);
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const tw::Value t = tw::Value::loadJsonFile(std::string(TW_ASSET_DIR) + "/templates/Player" + std::to_string(i) + ".json");
        const tw::Value* cam = nullptr;
        for (const tw::Value& c : t["children"].asArray())
            if (c["name"].asString() == "CabinCam") cam = &c;
        // The pointer is dereferenced next, so this must be an ASSERT, which ends the test at the
        // first ship that lacks the camera.
        ASSERT_TRUE(cam);
        const tw::Value* r = nullptr;
        for (const tw::Value& c : (*cam)["children"].asArray())
            for (const tw::Value& comp : c["components"].asArray())
                if (comp["mesh"].asString() == "wheelhouse") r = &comp;
        ASSERT_TRUE(r) << "a wheelhouse under the cabin camera";
        EXPECT_LT((vec((*r)["size"], {}) - size).length(), 0.02f) << size.x << " " << size.y << " " << size.z;
        EXPECT_LT((vec((*r)["center"], {}) - centre).length(), 0.02f) << centre.x << " " << centre.y << " " << centre.z;
    }
}

TEST(ShipMesh, PassengerShipsShowWindowsAsternPortholesAndRailedUpperDecks) {
    // What makes a superstructure read as decks of cabins from the chase camera, which mostly
    // sees the ship from astern and above: glazing on the aft faces, a row of portholes in the
    // hull and railings round the upper decks. Counted in metres, before the unit box.
    auto glass = [](const MeshVertex& v) { return v.a == 1 && v.r < 0.15f && v.g < 0.15f && v.b < 0.25f; };
    // Alpha 1 separates fittings with a colour of their own from the plating. Green is not
    // compared.
    auto rail = [](const MeshVertex& v) { return v.a == 1 && std::fabs(v.r - 0.90f) < 0.01f && std::fabs(v.b - 0.88f) < 0.01f; };
    int passengerShips = 0;
    for (const ShipDesign& d : ShipMesh::designs()) {
        if (d.lifeboats == 0 || d.tiers.size() < 2) continue;
        ++passengerShips;
        SCOPED_TRACE(d.name);
        MeshBuilder b;
        ShipMesh::addTo(b, d);
        const MeshData& m = b.data;
        // The height limits below hang on this. With a waterline of 0, a freeboard of 3 and a
        // first tier of 2.5, the roof is at 5.5: aft glass counts above 3, portholes below 3.3 and
        // rails between 5.6 and 5.95.
        const float roof = d.waterline + d.freeboard + d.tiers[0].height;
        int aftGlass = 0, portholes = 0, roofRails = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const MeshVertex &a = m.vertices[m.indices[t]], &c = m.vertices[m.indices[t + 1]], &e = m.vertices[m.indices[t + 2]];
            const tw::Vec3 n = cross(pos(c) - pos(a), pos(e) - pos(a)).normalized();
            const tw::Vec3 mid = (pos(a) + pos(c) + pos(e)) * (1.0f / 3);
            // Astern is negative z. The first vertex's colour stands for the whole triangle, here
            // and in the two counts below.
            if (glass(a) && n.z < -0.9f && mid.y > roof - d.tiers[0].height) ++aftGlass;
            // Glass must lie more than half the beam from the centre line, which keeps out windows
            // set further inboard.
            if (glass(a) && std::fabs(n.x) > 0.9f && std::fabs(mid.x) > 0.5f * d.beam && mid.y < d.waterline + d.freeboard + 0.3f) ++portholes;
            if (rail(a) && mid.y > roof + 0.1f && mid.y < roof + 0.45f) ++roofRails;
        }
        EXPECT_GE(aftGlass, 4) << "windows on the aft faces of the decks";
        // Triangles are counted, not portholes: 2 sides of 8 portholes with at least 2 triangles
        // each make 32.
        EXPECT_GE(portholes, 2 * 2 * 8) << "a row of at least eight portholes a side";
        EXPECT_GE(roofRails, 12 * 8) << "posts and a top rail round the first deck's roof";
    }
    EXPECT_GE(passengerShips, 5);
}

// Seen from above (the top view), a funnel shows its own colour as a lip round the dark
// opening, not only a black disc.
TEST(ShipMesh, FunnelTopsShowTheFunnelsColourRoundTheOpening) {
    // Counts the funnels really measured, so the check at the end fails if the skips below leave
    // too few.
    int funnels = 0;
    for (const ShipDesign& d : ShipMesh::designs()) {
        if (d.funnels.empty()) continue;
        SCOPED_TRACE(d.name);
        MeshBuilder b;
        ShipMesh::addTo(b, d);
        const MeshData& m = b.data;
        if (d.funnel.r + d.funnel.g + d.funnel.b < 0.6f) continue;  // a dark funnel: its lip is as dark as the opening
        for (const ShipDesign::Funnel& f : d.funnels) {
            ++funnels;
            float top = -1e9f;
            for (const MeshVertex& v : m.vertices)
                if (std::fabs(v.px) <= f.radius && std::fabs(v.pz - f.z) <= f.length) top = std::max(top, v.py);
            float lip = 0, opening = 0;
            for (size_t t = 0; t < m.indices.size(); t += 3) {
                const MeshVertex &a = m.vertices[m.indices[t]], &c = m.vertices[m.indices[t + 1]], &e = m.vertices[m.indices[t + 2]];
                // Left unnormalised because half its length is the triangle's area, summed below.
                const tw::Vec3 n = cross(pos(c) - pos(a), pos(e) - pos(a));
                const tw::Vec3 mid = (pos(a) + pos(c) + pos(e)) * (1.0f / 3);
                // Keeps near-level triangles within 2 cm of the top, whichever way they face.
                if (std::fabs(n.normalized().y) < 0.99f || std::fabs(mid.y - top) > 0.02f) continue;
                if (std::fabs(mid.x) > f.radius * 1.1f || std::fabs(mid.z - f.z) > f.length) continue;
                // Exact comparison relies on the design's colour reaching the vertices unchanged;
                // a shade applied on the way would count the lip as opening.
                const bool funnelPaint = a.r == d.funnel.r && a.g == d.funnel.g && a.b == d.funnel.b;
                (funnelPaint ? lip : opening) += 0.5f * n.length();
            }
            EXPECT_GT(opening, 0) << "a dark opening";
            // Areas are compared, so the result does not depend on how finely the rim is divided:
            // an opening of 1.0 needs a lip above 0.4.
            EXPECT_GT(lip, 0.4f * opening) << "ringed by a lip in the funnel's colour";
        }
    }
    EXPECT_GE(funnels, 5);
}
