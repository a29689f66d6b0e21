// The quick evaluations of the exact predicates, inline for the triangulator,
// which makes tens of millions of them. Each works the determinant in doubles
// and also a bound on its rounding error (the adaptive-precision scheme of
// Shewchuk's robust predicates): a determinant larger than its bound has the
// right sign; a smaller one is worked again without rounding
// (tin_predicates.cpp). The bounds hold only for the order of operations
// written here, with every sum and product rounded on its own, so a file that
// includes this one is compiled without contraction of multiply and add (see
// CMakeLists.txt).
#pragma once

#include <cmath>

int tin_orient_exact(double ax, double ay, double bx, double by, double cx, double cy);
int tin_in_circle_exact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                        double dy);

namespace tin_quick {

// The unit roundoff of doubles: half the gap between 1 and the next double.
constexpr double kUnitRoundoff = 1.1102230246251565e-16;
// Relative error bounds of the two determinants as worked below.
constexpr double kOrientBound = (3.0 + 16.0 * kUnitRoundoff) * kUnitRoundoff;
constexpr double kInCircleBound = (10.0 + 96.0 * kUnitRoundoff) * kUnitRoundoff;

inline int sign_of(double v)
{
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

// The sign of the 2 x 2 determinant of a - c and b - c, as the difference of
// its two products.
inline int orient(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double along = (ax - cx) * (by - cy);
    const double across = (ay - cy) * (bx - cx);
    const double det = along - across;
    // Products of opposite signs, or a zero one, cannot cancel: the rounded
    // difference has the sign of the exact one.
    const bool same_sign = (along > 0.0 && across > 0.0) || (along < 0.0 && across < 0.0);
    if (!same_sign) return sign_of(det);
    if (std::fabs(det) >= kOrientBound * std::fabs(along + across)) return sign_of(det);
    return tin_orient_exact(ax, ay, bx, by, cx, cy);
}

// The sign of the 3 x 3 determinant whose rows are a - d, b - d and c - d
// lifted onto the paraboloid (x, y, x^2 + y^2), expanded along the lift.
inline int in_circle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const double x1 = ax - dx, y1 = ay - dy;
    const double x2 = bx - dx, y2 = by - dy;
    const double x3 = cx - dx, y3 = cy - dy;
    // The minor of rows i and j is x_i y_j - x_j y_i; its two products.
    const double m23 = x2 * y3, m32 = x3 * y2;
    const double m31 = x3 * y1, m13 = x1 * y3;
    const double m12 = x1 * y2, m21 = x2 * y1;
    const double lift1 = x1 * x1 + y1 * y1;
    const double lift2 = x2 * x2 + y2 * y2;
    const double lift3 = x3 * x3 + y3 * y3;
    const double det = lift1 * (m23 - m32) + lift2 * (m31 - m13) + lift3 * (m12 - m21);
    // The same sum with every product taken by its size.
    const double size = lift1 * (std::fabs(m23) + std::fabs(m32)) +
                        lift2 * (std::fabs(m31) + std::fabs(m13)) + lift3 * (std::fabs(m12) + std::fabs(m21));
    if (std::fabs(det) > kInCircleBound * size) return sign_of(det);
    return tin_in_circle_exact(ax, ay, bx, by, cx, cy, dx, dy);
}

}  // namespace tin_quick
