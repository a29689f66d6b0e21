/*
 * Arcs, lengths and areas of paths whose legs run between two plan points with a bulge. bulge_arc
 * finds the centre, radius, start angle and sweep; leg length and segment area work from the chord
 * and the included angle alone; closed_path_area adds a shoelace sum of the chords to the segment
 * area of each bulged leg.
 */
#include "db/plane.h"

namespace host {

BulgeArc bulge_arc(Vec2 a, Vec2 b, double bulge)
{
    const Vec2 chord = b - a;
    const double span = length(chord);
    const double sweep = bulge_sweep(bulge);
    const Vec2 left{-chord.y / span, chord.x / span};
    // Example: bulge 1 and chord 2 give offset 0, so the centre is the chord's middle, and radius
    // 2 / (2 sin(π/2)) = 1.
    const double offset = span * (1 - bulge * bulge) / (4 * bulge);
    const Vec2 centre = 0.5 * (a + b) + offset * left;
    return {centre, span / (2 * std::fabs(std::sin(sweep / 2))), std::atan2(a.y - centre.y, a.x - centre.x),
            sweep};
}

double bulge_leg_length(Vec2 a, Vec2 b, double bulge)
{
    const double chord = length(b - a);
    if (bulge == 0 || chord == 0) return chord;
    const double angle = std::fabs(bulge_sweep(bulge));
    // Radius times included angle; bulge 1 on a chord of 2 gives π.
    return chord / (2 * std::sin(angle / 2)) * angle;
}

double bulge_segment_area(Vec2 a, Vec2 b, double bulge)
{
    const double chord = length(b - a);
    if (bulge == 0 || chord == 0) return 0;
    const double angle = std::fabs(bulge_sweep(bulge));
    const double radius = chord / (2 * std::sin(angle / 2));
    const double area = radius * radius * (angle - std::sin(angle)) / 2;
    return bulge > 0 ? area : -area;
}

double closed_path_area(const std::vector<BulgeVertex>& path)
{
    if (path.empty()) return 0;
    const Vec2 origin = path.front().at;
    double twice = 0, arcs = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec2 a = path[i].at;
        // The last vertex joins back to the first.
        const Vec2 b = path[i + 1 == path.size() ? 0 : i + 1].at;
        twice += cross(a - origin, b - origin);
        arcs += bulge_segment_area(a, b, path[i].bulge);
    }
    return twice / 2 + arcs;
}

}  // namespace host
