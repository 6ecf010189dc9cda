// Small value types for positions, sizes and colours, and the affine matrix
// that places a node in the world. Angles are in degrees, as the game uses them.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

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
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Compares floats exactly, with no tolerance, so two results computed in different ways may
    // differ in the last bit and count as unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a 2D value never turns into a 3D one with z = 0 unnoticed.
    constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // t is not clamped: from x = 0 to x = 10, t = 1.5 gives 15. Callers that must stay between the
    // ends clamp t first, for instance with Clamp01.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                p.a + (q.a - p.a) * t};
    }
    // #RRGGBB or #RRGGBBAA as used by the art direction.
    static constexpr Color Hex(unsigned rgb, float alpha = 1) {
        // 0xFF8000 gives r = 255/255 = 1, g = 128/255, about 0.502, and b = 0. Bits above the low
        // 24 are masked off; opacity comes from the alpha argument alone.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                alpha};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner
    constexpr bool Contains(Vec2 p) const {
        // All four edges count as inside, so a point on the border shared by two touching
        // rectangles is in both. A negative width or height contains nothing.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Rotation, scale and translation: p' = m * p + t, column vectors.
struct Affine {
    // Indexed as row, then column; column j is where the local axis j ends up. The default is the
    // identity, which Inverse relies on overwriting in full.
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t;

    Vec3 Apply(Vec3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x,
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
    }
    // For directions and offsets: the translation is left out, so moving the node does not change
    // the result.
    Vec3 ApplyVector(Vec3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z,
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
    }
    // The right operand acts first, so a parent's matrix goes on the left of a child's. With a
    // parent of scale 2 at x = 10 and a child at x = 3, the child lands at 2 * 3 + 10 = 16.
    Affine operator*(const Affine& o) const {
        Affine r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        r.t = Apply(o.t);
        return r;
    }
    // Inverse of a non-degenerate affine map; a degenerate one (a scale of 0)
    // maps everything to the origin instead of producing NaNs.
    Affine Inverse() const {
        const float a = m[0][0], b = m[0][1], c = m[0][2];
        const float d = m[1][0], e = m[1][1], f = m[1][2];
        const float g = m[2][0], h = m[2][1], i = m[2][2];
        // Cofactors of the first row; they give the determinant below and are reused as the first
        // column of the inverse.
        const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
        const float det = a * A + b * B + c * C;
        Affine r;
        // Without rotation the determinant is the product of the three scales, so small scales
        // count as degenerate too: 0.00005 on each axis gives 1.25e-13, under the limit.
        if (std::fabs(det) < 1e-12f) {
            // A node flattened in z (UI scales like (s, s, 0)) still inverts on
            // the board plane: invert x and y, send z to 0.
            const float det2 = a * e - b * d;
            // The 2D inverse holds only if z does not mix with x or y, hence the exact zero tests.
            // For scale (2, 2, 0) and t = (4, 0, 7), det2 is 4, and the world point (10, 4, 7)
            // maps back to (3, 2, 0).
            if (std::fabs(det2) >= 1e-12f && c == 0 && f == 0 && g == 0 && h == 0) {
                const float inv2 = 1.0f / det2;
                r.m[0][0] = e * inv2;
                r.m[0][1] = -b * inv2;
                r.m[1][0] = -d * inv2;
                r.m[1][1] = a * inv2;
                r.m[2][2] = 0;
                r.t = -r.ApplyVector(t);
                return r;
            }
            // r began as the identity, so its matrix has to be cleared; its translation is already
            // zero.
            for (auto& row : r.m)
                for (float& v : row) v = 0;
            return r;
        }
        const float inv = 1.0f / det;
        // The inverse is the transposed cofactor matrix divided by the determinant. Because of the
        // transpose, B, the cofactor of row 0, column 1, is stored at row 1, column 0.
        r.m[0][0] = A * inv;
        r.m[0][1] = -(b * i - c * h) * inv;
        r.m[0][2] = (b * f - c * e) * inv;
        r.m[1][0] = B * inv;
        r.m[1][1] = (a * i - c * g) * inv;
        r.m[1][2] = -(a * f - c * d) * inv;
        r.m[2][0] = C * inv;
        r.m[2][1] = -(a * h - b * g) * inv;
        r.m[2][2] = (a * e - b * d) * inv;
        // Solving p' = m * p + t for p gives the inverse matrix times p', minus the inverse matrix
        // times t. The matrix must therefore be complete before this line.
        r.t = -r.ApplyVector(t);
        return r;
    }
    // Rotation by Euler angles in degrees, z first, then x, then y.
    static Affine TRS(Vec3 pos, Vec3 euler, Vec3 scale);
};

// A point is scaled, then rotated, then moved. With pos (5, 0, 0), a z angle of 90 and scale (2,
// 1, 1), the point (1, 0, 0) becomes (2, 0, 0), then about (0, 2, 0), then (5, 2, 0).
inline Affine Affine::TRS(Vec3 pos, Vec3 euler, Vec3 scale) {
    const float cx = std::cos(euler.x * kDeg2Rad), sx = std::sin(euler.x * kDeg2Rad);
    const float cy = std::cos(euler.y * kDeg2Rad), sy = std::sin(euler.y * kDeg2Rad);
    const float cz = std::cos(euler.z * kDeg2Rad), sz = std::sin(euler.z * kDeg2Rad);
    // R = Ry * Rx * Rz
    const float r[3][3] = {
        {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
        {cx * sz, cx * cz, -sx},
        {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
    };
    Affine a;
    const float s[3] = {scale.x, scale.y, scale.z};
    // Each column takes its own axis's scale, which makes scaling act along the local axes before
    // rotation; scaling rows would stretch along the parent's axes instead. A scale of 0 clears a
    // column, the case Inverse treats as degenerate.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) a.m[i][j] = r[i][j] * s[j];
    a.t = pos;
    return a;
}

}  // namespace engine
