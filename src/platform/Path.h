#pragma once
// The shape a path tween follows: points joined by straight segments, or by a smooth curve
// through every point (centripetal Catmull-Rom, which never loops or cusps between close
// points), optionally closed back to the first point. Positions along it are looked up by
// arc length, so a tween at constant speed really moves at constant speed on curves.
// Also carries the options of the tween that uses it: relative placement, facing along the
// path, locked axes.
#include <vector>

#include "platform/Math.h"

namespace tw {

/// Axis bits for locked rotation and position axes (combine with |).
enum PathAxis : int { PathAxisNone = 0, PathAxisX = 2, PathAxisY = 4, PathAxisZ = 8 };

class Path {
public:
    enum class Type { Linear = 0, Curved = 1 };
    static constexpr float kMinLookAhead = 0.0001f;
    static constexpr float kMaxLookAhead = 0.9999f;

    Path() = default;
    explicit Path(std::vector<Vec3> points, Type type = Type::Linear);

    // --- options (chainable) -------------------------------------------------------------
    /// The whole path is moved so that its first point lies where the tweened property is
    /// when the tween starts.
    Path& setRelative(bool on = true) { relative_ = on; return *this; }
    /// Face along the path, looking `lookAhead` of the whole length ahead (kept within
    /// kMinLookAhead ... kMaxLookAhead); the rotation axes in `lockRotation` keep their angles.
    Path& orientToPath(float lookAhead, int lockRotation = PathAxisNone);
    /// Position axes the path does not change.
    Path& lockPosition(int axes) { lockPosition_ = axes; return *this; }
    /// Adds the closing segment from the last point back to the first.
    Path& closePath(bool on = true);

    bool relative() const { return relative_; }
    bool orients() const { return orient_; }
    float lookAhead() const { return lookAhead_; }
    int lockedRotation() const { return lockRotation_; }
    int lockedPosition() const { return lockPosition_; }
    bool closed() const { return closed_; }
    Type type() const { return type_; }

    // --- geometry --------------------------------------------------------------------------
    const std::vector<Vec3>& points() const { return points_; }
    /// Number of segments: points − 1, or points when closed (with at least two points).
    int segmentCount() const;
    float length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
    /// Arc length at point `index`; index == point count on a closed path is the end
    /// (back at the first point). Out-of-range indices are clamped.
    float distanceAtPoint(int index) const;
    /// The point at an arc length, clamped to 0 ... length().
    Vec3 pointAtDistance(float s) const;
    /// Direction of travel at an arc length (unit, or zero on a path without length).
    Vec3 tangentAtDistance(float s) const;

private:
    void bake();
    Vec3 segmentPoint(int seg, float u) const;
    Vec3 controlPoint(int i) const;

    std::vector<Vec3> points_;
    Type type_ = Type::Linear;
    bool relative_ = false;
    bool orient_ = false;
    float lookAhead_ = kMinLookAhead;
    int lockRotation_ = PathAxisNone;
    int lockPosition_ = PathAxisNone;
    bool closed_ = false;
    // Samples along the path with their arc lengths; segment i starts at sample segStart_[i].
    std::vector<Vec3> samples_;
    std::vector<float> cumulative_;
    std::vector<int> segStart_;
};

}  // namespace tw
