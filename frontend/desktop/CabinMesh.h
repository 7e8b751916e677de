#pragma once
// The bridge seen from the helm: the console across the front with the radar's screen standing
// on its desk (the radar viewport lies over it), window posts and header framing the sea, the
// roof; the wheel and the throttle lever are the HUD's own. Laid out in metres around the eye
// (origin, looking +z) for a 65° view; the cabin camera's object carries it, the renderer's box taken from `extent`.
#include "platform/Math.h"

class MeshBuilder;

class CabinMesh {
public:
    static void build(MeshBuilder& b);
    static void extent(tw::Vec3& centre, tw::Vec3& size);

private:
    static void addTo(MeshBuilder& b);
};
