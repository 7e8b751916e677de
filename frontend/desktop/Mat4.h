/*
 * Builds the transforms that take model points to clip space, and combines, applies and inverts
 * them. Apart from view(), which multiplies three of the others, the factories start from the
 * identity and overwrite just the entries they need. Products read right to left: in perspective *
 * view * model the model matrix acts first. transformPoint() leaves out the bottom row, so a
 * projected point also needs transformW() for its divisor. Matrices are plain values with no
 * shared state.
 */
#pragma once
// A 4×4 matrix for the renderer, column-major as OpenGL takes it. The world frame is
// left-handed (x right, y up, z forward); view() turns it into OpenGL's eye space, which looks
// down −z, so the renderer draws with clockwise front faces.
#include <cmath>

#include "platform/Math.h"

struct Mat4 {
    // The default is the identity; the factories depend on it for the entries they leave alone.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Columns lie one after another, so at(0, 3), the x translation, is m[12]. Indices are not
    // range-checked.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    // Result entry (rr, c) is row rr of this matrix times column c of `o`, so `o` is applied to a
    // point first. The sum goes into a fresh matrix, which keeps `a = a * b` correct.
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    // Treats p as having w = 1, so translation counts; a direction would wrongly pick it up. No
    // division by w happens here.
    tw::Vec3 transformPoint(tw::Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    /// Clip-space w of a point (perspective divide).
    float transformW(tw::Vec3 p) const { return at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3); }

    static Mat4 translation(tw::Vec3 t) {
        Mat4 r;
        r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 scaling(tw::Vec3 s) {
        Mat4 r;
        r.at(0, 0) = s.x, r.at(1, 1) = s.y, r.at(2, 2) = s.z;
        return r;
    }
    static Mat4 rotation(tw::Quat q) {
        Mat4 r;
        // The columns of a rotation are the turned unit axes, so rotating the three axes gives the
        // matrix without expanding the quaternion by hand.
        const tw::Vec3 cx = q * tw::Vec3{1, 0, 0}, cy = q * tw::Vec3{0, 1, 0}, cz = q * tw::Vec3{0, 0, 1};
        r.at(0, 0) = cx.x, r.at(1, 0) = cx.y, r.at(2, 0) = cx.z;
        r.at(0, 1) = cy.x, r.at(1, 1) = cy.y, r.at(2, 1) = cy.z;
        r.at(0, 2) = cz.x, r.at(1, 2) = cz.y, r.at(2, 2) = cz.z;
        return r;
    }
    /// Columns: where the local axes and origin go.
    static Mat4 fromBasis(tw::Vec3 x, tw::Vec3 y, tw::Vec3 z, tw::Vec3 origin) {
        // The axes are used as given: their lengths become scale, and a left-out right angle
        // becomes shear.
        Mat4 r;
        r.at(0, 0) = x.x, r.at(1, 0) = x.y, r.at(2, 0) = x.z;
        r.at(0, 1) = y.x, r.at(1, 1) = y.y, r.at(2, 1) = y.z;
        r.at(0, 2) = z.x, r.at(1, 2) = z.y, r.at(2, 2) = z.z;
        r.at(0, 3) = origin.x, r.at(1, 3) = origin.y, r.at(2, 3) = origin.z;
        return r;
    }
    /// World to OpenGL eye space for a camera at `pos` turned by `rot` (looking along its +z).
    static Mat4 view(tw::Vec3 pos, tw::Quat rot) {
        // Order matters: move the camera to the origin, undo its turn, then mirror z. A point 5
        // ahead of the camera has z = 5 after the turn and −5 in eye space.
        Mat4 flip = scaling({1, 1, -1});
        return flip * rotation(rot.inverse()) * translation(-pos);
    }
    static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
        Mat4 r;
        const float f = 1.0f / std::tan(fovYDeg * 0.5f * tw::kDeg2Rad);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        // Maps eye z from −nearZ..−farZ to −1..1 after the divide. With near 1 and far 3 the
        // entries are −2 and −3: z = −1 gives −1 / 1, z = −3 gives 3 / 3. Near and far must
        // differ.
        r.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
        r.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
        // Makes w the distance ahead of the camera; the identity's 1 at (3, 3) must go to 0 or it
        // would be added to that.
        r.at(3, 2) = -1;
        r.at(3, 3) = 0;
        return r;
    }
    static Mat4 orthographic(float halfW, float halfH, float nearZ, float farZ) {
        Mat4 r;
        r.at(0, 0) = 1 / halfW;
        r.at(1, 1) = 1 / halfH;
        // Linear depth with w left at 1: near 1 and far 3 give −z − 2, so −1 maps to −1 and −3 to
        // 1.
        r.at(2, 2) = -2 / (farZ - nearZ);
        r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
        return r;
    }
    /// Pixels with the origin at the bottom left, for 2D drawing.
    static Mat4 screen(float w, float h) {
        Mat4 r;
        // Pixel 0 maps to −1 and pixel w to 1; at w = 800, x = 400 lands on 0.
        r.at(0, 0) = 2 / w, r.at(0, 3) = -1;
        r.at(1, 1) = 2 / h, r.at(1, 3) = -1;
        r.at(2, 2) = -1;
        return r;
    }
    Mat4 inverse() const;
    /// Determinant of the upper 3×3 (negative for a mirroring transform).
    float det3() const {
        return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) - at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
               at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
    }
};

inline Mat4 Mat4::inverse() const {
    // Cofactor expansion; the matrices here are well conditioned.
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing cofactors already computed for the first row of the
    // inverse.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A nearly singular matrix yields the identity, with no other signal. The limit is absolute: a
    // uniform scale of 1e-7 has determinant 1e-21 and counts as singular, while 1e-5 still
    // inverts.
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}
