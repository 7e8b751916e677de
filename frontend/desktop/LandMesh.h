#pragma once
// Land in the unit box: shores whose sides meet the water where their collider stands and
// then slope up as a beach, green terrain with hills, rock and trees, and lumpy rocks. The
// sized generators take the renderer's size in metres (named as "shore@155x3x610"), so a
// beach is a few metres wide and a tree stands upright however the box is stretched; the size
// also seeds the hills, so no two islands are alike.
#include <string_view>

#include "platform/Math.h"

class MeshBuilder;

class LandMesh {
public:
    static void shore(MeshBuilder& b, tw::Vec3 size);
    static void terrain(MeshBuilder& b, tw::Vec3 size);
    static void rock(MeshBuilder& b);
    /// Splits "name@WxHxD" into the name and the size; false without a valid size.
    static bool sizedName(std::string_view full, std::string_view& name, tw::Vec3& size);
};
