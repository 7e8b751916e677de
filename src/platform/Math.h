/*
 * Provides the vector, rotation, colour and rectangle arithmetic as plain values. Rotations are
 * built from an axis and angle, Euler angles or a look direction, combined and applied with *,
 * then read back as direction vectors or angles. Applying, inverting and reading back all rely on
 * the quaternion having unit length, which the builders aim to keep and normalized() restores
 * after drift. EulerMemo alone carries state from one call to the next.
 */
#pragma once
// Small value types shared by the platform and the game: vectors, quaternions, colours.
// Frame: x right, y up, z forward. Euler angles in degrees, applied z, then x, then y;
// read back in 0 ... 360. A positive yaw turns forward (z) towards right (x).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace tw {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Exact comparison by component, with no tolerance: -0 equals 0, and a NaN makes a vector
    // unequal even to itself.
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    // A length of 1e-12 or less gives the zero vector instead of a division by nearly zero;
    // lookRotation() tests for that result.
    Vec3 normalized() const { float l = length(); return l > 1e-12f ? *this / l : Vec3{}; }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
inline constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// t is not clamped, so 1.5 goes half the distance past b; slerp() does clamp.
inline constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {}; }
    static Quat axisAngle(Vec3 axis, float degrees) { return aboutUnitAxis(axis.normalized(), degrees); }
    // Applied z, then x, then y (degrees). The axes are unit already: normalizing them gives
    // them back to the bit.
    static Quat euler(Vec3 deg) {
        // In a product the right-hand rotation acts first, so z stands last here. Swapping factors
        // changes the result and breaks the match with eulerX(), eulerY() and eulerZ().
        return aboutUnitAxis({0, 1, 0}, deg.y) * aboutUnitAxis({1, 0, 0}, deg.x) * aboutUnitAxis({0, 0, 1}, deg.z);
    }
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v without building a matrix, for unit quaternions only. A 90 degree yaw on (0, 0,
    // 1): u = (0, 0.707, 0), t = (1.414, 0, 0), t * w = (1, 0, 0) and cross(u, t) = (0, 0, -1),
    // which add up with v to (1, 0, 0).
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    constexpr Quat inverse() const { return conjugate(); }  // unit quaternions only
    constexpr bool operator==(const Quat&) const = default;
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    // Euler angles (degrees, each in 0 ... 360) such that euler(result) == *this; one of them
    // alone costs a third (a camera reading its pitch or heading every frame).
    Vec3 eulerAngles() const { return {eulerX(), eulerY(), eulerZ()}; }
    // asin covers -90 to 90 degrees, so after wrapping a pitch is in 0 ... 90 or 270 ... 360: -30
    // reads back as 330. A pitch of 120 comes back as 60 with yaw and roll changed to match.
    float eulerX() const { return wrapDegrees(std::asin(pitchSine())); }
    float eulerY() const {
        // 0.9999 is the sine of about 89.2 degrees. Nearer to vertical both atan2 arguments shrink
        // towards zero and the heading would be mostly rounding noise. eulerZ() must use the same
        // limit, as it reports 0 where this takes over the roll.
        if (std::fabs(pitchSine()) < 0.9999f) return wrapDegrees(std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)));
        return wrapDegrees(std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)));  // gimbal lock: roll folded into yaw
    }
    float eulerZ() const {
        if (std::fabs(pitchSine()) < 0.9999f) return wrapDegrees(std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)));
        return wrapDegrees(0);
    }
    Vec3 forward() const { return *this * Vec3{0, 0, 1}; }
    Vec3 up() const { return *this * Vec3{0, 1, 0}; }
    Vec3 right() const { return *this * Vec3{1, 0, 0}; }
    // Rotation whose forward is `fwd` and whose up is as close to `up` as it can be.
    static Quat lookRotation(Vec3 fwd, Vec3 up = {0, 1, 0});
    static Quat slerp(Quat a, Quat b, float t);

private:
    // A quaternion holds half the angle: 90 degrees gives h = 45 degrees, so s and w are both
    // 0.707. The axis must already be unit length.
    static Quat aboutUnitAxis(Vec3 a, float degrees) {
        float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // The sine of the pitch: for a pure 30 degree pitch, 2 * cos 15 * sin 15 = 0.5. Rounding can
    // push it just past 1, where asin would return NaN, hence the clamp.
    float pitchSine() const { return std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f); }
    // fmod keeps the sign of its input, so negative angles are lifted by a turn: -90 becomes 270.
    // A tiny negative one can round to 360 itself.
    static float wrapDegrees(float r) {
        float d = std::fmod(r * kRad2Deg, 360.0f);
        return d < 0 ? d + 360.0f : d;
    }
};

inline Quat Quat::lookRotation(Vec3 fwd, Vec3 upv) {
    Vec3 f = fwd.normalized();
    // A zero direction has no heading, so the answer is the identity.
    if (f.sqrLength() < 1e-12f) return {};
    Vec3 r = cross(upv, f).normalized();
    // With the default up and a forward of (0, 1, 0), this gives r = (-1, 0, 0) and u = (0, 0, 1).
    if (r.sqrLength() < 1e-12f) r = cross(Vec3{0, 0, 1}, f).normalized();  // looking straight up/down
    Vec3 u = cross(f, r);
    // Rotation matrix columns r, u, f -> quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a component that is large enough, s being four times it, so
    // that no division is by nearly zero. The identity has tr = 3, s = 4 and w = 1; a half turn
    // about y has tr = -1 and takes the m11 branch, with s = 4 and y = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

inline Quat Quat::slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b when the dot product is negative takes the
    // shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Nearly equal rotations make sin(th) close to zero, so they are blended linearly and brought
    // back to unit length.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
    }
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

/// Quat::euler of the angles last asked for, worked out again only when they change (by bits):
/// a behaviour turning at a steady rate asks for the same angles every frame.
class EulerMemo {
public:
    Quat operator()(Vec3 deg) {
        const uint32_t bits[3] = {std::bit_cast<uint32_t>(deg.x), std::bit_cast<uint32_t>(deg.y),
                                  std::bit_cast<uint32_t>(deg.z)};
        // Comparing bits lets a repeated NaN match, and counts -0 and 0 as different. known_
        // forces the first call to compute, since bits_ starts out equal to the angles (0, 0, 0).
        if (!known_ || bits[0] != bits_[0] || bits[1] != bits_[1] || bits[2] != bits_[2]) {
            known_ = true;
            std::copy(bits, bits + 3, bits_);
            q_ = Quat::euler(deg);
        }
        return q_;
    }

private:
    bool known_ = false;
    uint32_t bits_[3] = {};
    Quat q_;
};

// A default colour is opaque white, and three components alone mean alpha 1; clear() differs from
// black() only in its alpha.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace tw
