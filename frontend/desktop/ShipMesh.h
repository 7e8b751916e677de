#pragma once
// The ships' model family: a hull lofted from cross sections (bow with rake and flare, stern,
// sheer rising to the bow), decks of superstructure with rows of windows, funnels, a mast,
// lifeboats and railings. Each design is laid out in metres around the ship's own origin
// (waterline at y = 0 before `waterline` lifts it) and then fitted into the renderer's unit
// box; the template's renderer must carry the design's box (`extent`) so nothing stretches.
#include <string_view>
#include <vector>

#include "platform/Math.h"

class MeshBuilder;

struct ShipDesign {
    struct Tier {            // one deck of superstructure
        float aft, fore;     // z range, metres
        float height;
        float inset;         // from the deck edge on each side
        float frontRound;    // how far the front corners are cut back, metres
        int windowStyle;     // 0 none, 1 portholes-like separate windows, 2 a glazed band
    };
    struct Funnel {
        float z, height, radius, length;  // elliptic: radius across, length along the ship
        float rake;                       // metres the top leans aft
    };
    const char* name;
    float length, beam, draft, freeboard;  // freeboard: deck height above the waterline amidships
    float sheerFore, sheerAft;             // the deck rises this much at the bow / stern
    float bowRake;                         // stem at the deck this far ahead of the forefoot
    float entrance;                        // share of the half length over which the bow narrows
    float sternWidth;                      // the transom's beam as a share of the beam
    float waterline;                       // y of the waterline in the ship's frame
    tw::Color superstructure, funnel, funnelTop, boot;
    std::vector<Tier> tiers;
    std::vector<Funnel> funnels;
    float mastZ, mastHeight;  // mast above the top tier, 0 height: none
    int lifeboats;            // per side, hung from the first tier
    bool railings;
    struct Block {           // cargo, hatches, gantries: boxes standing on the deck
        tw::Vec3 lo, hi;     // y from the deck amidships
        tw::Color paint;
    };
    std::vector<Block> blocks = {};
};

class ShipMesh {
public:
    /// Every design, by mesh name.
    static const std::vector<ShipDesign>& designs();
    static const ShipDesign* find(std::string_view name);
    /// The box the design fills in the ship's frame: its centre and size.
    static void extent(const ShipDesign& d, tw::Vec3& centre, tw::Vec3& size);
    /// Adds the design to `b` in metres (not yet fitted to the unit box).
    static void addTo(MeshBuilder& b, const ShipDesign& d);
    /// Builds the design fitted into the unit box.
    static void build(MeshBuilder& b, const ShipDesign& d);
};
