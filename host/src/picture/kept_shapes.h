// The shapes of the entities a drawing keeps as its file had them (kept for
// saving, unseen by commands: dxf_kept.h), as a picture draws them: their
// groups read into an entity list, an ELLIPSE and a SPLINE as points along
// the curve, and an MTEXT as its lines of plain text, each placed.
#pragma once

#include <string>
#include <vector>

#include "db/drawing.h"
#include "dxf/dxf_kept.h"

namespace host {

// The kept object's groups as an entity list (points with their y and z, reals
// and integers read), up to its extended data.
Entity kept_entity(const KeptObject& object);

// Points along an ELLIPSE (centre 10, major axis end 11 from the centre, axis
// ratio 40, start and end parameters 41 and 42, normal 210), in the plane
// seen from above.
std::vector<Point3> ellipse_points(const Entity& ellipse);

// Points along a SPLINE: its B-spline (degree 71, knots 40, weights 41 when
// rational, control points 10) by de Boor's algorithm, or, when it gives only
// fit points (11), a Catmull-Rom curve through them. Empty when it has
// neither.
std::vector<Point3> spline_points(const Entity& spline);

// One line of an MTEXT as drawn: its text and where its baseline starts.
struct MTextLine {
    std::string text;
    Point3 at;
};
struct MTextLayout {
    std::vector<MTextLine> lines;
    double height = 0;        // of every line
    double width_factor = 1;  // the style's
    double angle = 0;         // radians, counter-clockwise from east
};
// The MTEXT's lines: its text (groups 3, then 1) without formatting codes,
// cut at paragraph ends ("\P") and wrapped at blanks to the reference width
// (41) on the host's font model, placed by the attachment point (71) from the
// insertion point (10), along the direction (11, or the rotation 50 in
// degrees), 5/3 of the height apart times the spacing factor (44).
// style_height and style_width: the text style's fixed height (0 for none)
// and width factor.
MTextLayout mtext_layout(const Entity& mtext, double style_height, double style_width);

// The text of an MTEXT without its formatting codes; "\n" ends a paragraph.
std::string mtext_plain_text(const std::string& text);

}  // namespace host
