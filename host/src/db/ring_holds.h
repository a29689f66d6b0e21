// The even-odd test of a point against a closed ring of plan points, for any
// point type with x and y: the selection tests and OFFSET share it.
#pragma once

#include <vector>

namespace host {

// Whether (x, y) lies inside the closed ring of points (the last joined to the
// first), by the even-odd rule: a ray from it towards +x crosses the ring's
// sides an odd number of times. A side counts when one of its ends lies above
// the point's level and the other not, so that a corner at that level is
// counted once.
template <class Point>
bool ring_holds(const std::vector<Point>& ring, double x, double y)
{
    if (ring.empty()) return false;
    bool inside = false;
    const Point* before = &ring.back();
    for (const Point& at : ring) {
        if ((at.y > y) != (before->y > y)) {
            const double crossing = at.x + (y - at.y) * (before->x - at.x) / (before->y - at.y);
            if (x < crossing) inside = !inside;
        }
        before = &at;
    }
    return inside;
}

}  // namespace host
