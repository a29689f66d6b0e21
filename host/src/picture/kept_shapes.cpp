// The shapes of kept entities for the picture: their groups read, the points
// of ellipses and splines, and the lines of an MTEXT.
#include "picture/kept_shapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "db/names.h"
#include "db/textmetrics.h"

namespace host {

namespace {

double number_of(std::string_view text)
{
    // Reads the leading number of a group value after trimming blanks, tabs and carriage returns;
    // text with no number gives 0 from strtod, and an infinite or NaN result is also turned into 0
    // so that no later sum becomes non-finite.
    const std::string value(trimmed_view(text, " \t\r"));
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    return std::isfinite(number) ? number : 0.0;
}

// Point arithmetic for the curve code below, visible only in this file.
Point3 operator+(const Point3& a, const Point3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point3 operator-(const Point3& a, const Point3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point3 operator*(double k, const Point3& p)
{
    return {k * p.x, k * p.y, k * p.z};
}

// In ellipse_points, cross(normal, major) with a unit normal turns the major axis a quarter turn
// about the normal, keeping its length when the axis lies in the plane.
Point3 cross(const Point3& a, const Point3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A B-spline's point at t by de Boor's algorithm, in homogeneous coordinates
// (x w, y w, z w, w) so that a rational spline comes out right; span is the
// knot interval [knots[span], knots[span + 1]) that holds t.
Point3 de_boor(int degree, const std::vector<double>& knots, const std::vector<Point3>& points,
               const std::vector<double>& weights, size_t span, double t)
{
    struct Homogeneous {
        double x, y, z, w;
    };
    // d starts as the degree + 1 control points that act on the span, indices span - degree
    // through span; for example, degree 3 and span 5 take points 2 to 5. The caller keeps degree
    // <= span < points.size().
    std::vector<Homogeneous> d(static_cast<size_t>(degree) + 1);
    for (int j = 0; j <= degree; ++j) {
        const size_t i = span - static_cast<size_t>(degree) + static_cast<size_t>(j);
        const double w = weights[i];
        d[static_cast<size_t>(j)] = {points[i].x * w, points[i].y * w, points[i].z * w, w};
    }
    for (int r = 1; r <= degree; ++r) {
        // j runs downwards so that d[j - 1] still holds the previous round's value when d[j] is
        // blended from it in place.
        for (int j = degree; j >= r; --j) {
            const size_t left = span - static_cast<size_t>(degree) + static_cast<size_t>(j);
            const size_t right = span + 1 + static_cast<size_t>(j) - static_cast<size_t>(r);
            const double denominator = knots[right] - knots[left];
            // A repeated knot gives a zero-length interval; alpha is 0 there so that nothing is
            // divided by zero.
            const double alpha = denominator != 0 ? (t - knots[left]) / denominator : 0.0;
            Homogeneous& to = d[static_cast<size_t>(j)];
            const Homogeneous& before = d[static_cast<size_t>(j) - 1];
            to = {(1 - alpha) * before.x + alpha * to.x, (1 - alpha) * before.y + alpha * to.y,
                  (1 - alpha) * before.z + alpha * to.z, (1 - alpha) * before.w + alpha * to.w};
        }
    }
    // After degree rounds the curve point is in d[degree]; dividing by w leaves the homogeneous
    // form.
    const Homogeneous& p = d[static_cast<size_t>(degree)];
    if (p.w == 0) return {p.x, p.y, p.z};
    return {p.x / p.w, p.y / p.w, p.z / p.w};
}

// A clamped knot vector of uniform inner spans, for a spline whose file gave
// none that fits its control points.
std::vector<double> clamped_knots(size_t points, int degree)
{
    std::vector<double> knots;
    // Needs points > degree, which spline_points ensures. For example, 5 points of degree 3 give
    // inner 1 and the knots 0,0,0,0,1,2,2,2,2, which is n + degree + 1 = 9 of them.
    const size_t inner = points - static_cast<size_t>(degree) - 1;
    for (int i = 0; i <= degree; ++i) knots.push_back(0);
    for (size_t i = 1; i <= inner; ++i) knots.push_back(static_cast<double>(i));
    for (int i = 0; i <= degree; ++i) knots.push_back(static_cast<double>(inner + 1));
    return knots;
}

// A Catmull-Rom curve through the points, in pieces short enough to look
// smooth in a picture of the whole curve.
std::vector<Point3> through_points(const std::vector<Point3>& fit)
{
    // Needs at least one point; each segment appends 32 points ending exactly at p2. At the ends,
    // p0 and p3 repeat the segment's own end points.
    std::vector<Point3> out = {fit.front()};
    for (size_t i = 0; i + 1 < fit.size(); ++i) {
        const Point3& p0 = fit[i == 0 ? 0 : i - 1];
        const Point3& p1 = fit[i];
        const Point3& p2 = fit[i + 1];
        const Point3& p3 = fit[std::min(i + 2, fit.size() - 1)];
        constexpr int kPieces = 32;
        for (int step = 1; step <= kPieces; ++step) {
            // At t = 1 the four terms sum to 2 p2, so each piece ends exactly on the next fit
            // point.
            const double t = static_cast<double>(step) / kPieces, t2 = t * t, t3 = t2 * t;
            const Point3 slope = p2 - p0;
            const Point3 bend = 2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3;
            const Point3 turn = 3.0 * p1 - p0 - 3.0 * p2 + p3;
            out.push_back(0.5 * (2.0 * p1 + t * slope + t2 * bend + t3 * turn));
        }
    }
    return out;
}

// The words of a paragraph on lines no wider than width on the font model
// (a word wider than that stands on a line of its own). Each word is measured
// once, so that a long paragraph costs in step with its length.
std::vector<std::string> wrapped(const std::string& paragraph, double width, double height,
                                 double width_factor)
{
    // A width of zero or less means no wrapping: the paragraph is one line.
    if (width <= 0) return {paragraph};
    // A text's width is the x of its box's upper right corner.
    const double blank = text_box(" ", height, width_factor).upper_right.x;
    std::vector<std::string> lines;
    std::string line;
    double line_width = 0;
    size_t at = 0;
    // The loop runs to at == size so that the word after the last blank is read. A run of blanks
    // yields empty words that keep the blanks on the line, and an empty paragraph gives one empty
    // line.
    while (at <= paragraph.size()) {
        size_t end = paragraph.find(' ', at);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(at, end - at);
        const double word_width = text_box(word, height, width_factor).upper_right.x;
        // Only a line that already holds something is closed, so an overlong word stands alone
        // instead of leaving an empty line before it.
        if (!line.empty() && line_width + blank + word_width > width) {
            lines.push_back(line);
            line = word;
            line_width = word_width;
        } else {
            line_width += (line.empty() ? 0.0 : blank) + word_width;
            line += (line.empty() ? "" : " ") + word;
        }
        // Steps past the blank; at the paragraph's end this makes at size + 1, which ends the
        // loop.
        at = end + 1;
    }
    lines.push_back(line);
    return lines;
}

}  // namespace

Entity kept_entity(const KeptObject& object)
{
    Entity entity;
    entity.type = object.type;
    // The callback returns true to go on; it returns false at code 1001 so that the extended data
    // are not read, as the header says.
    for_each_kept_group(object.groups, [&](const KeptLine& line) {
        const std::string_view code_text = trimmed_view(line.code, " \t\r");
        int code = 0;
        const auto [end, error] =
            std::from_chars(code_text.data(), code_text.data() + code_text.size(), code);
        // A code that is not a whole integer after trimming is skipped, not reported.
        if (error != std::errc() || end != code_text.data() + code_text.size()) return true;
        if (code == 1001) return false;  // the extended data follow
        // The y and z of the point before.
        if (!entity.groups.empty()) {
            Group& last = entity.groups.back();
            // A point's y and z come as their own groups, coded 10 and 20 above its x (10, 20,
            // 30); they fill the point just read instead of making groups. This works only when
            // they follow the x directly.
            if (last.kind() == ValueKind::Point && (code == last.code + 10 || code == last.code + 20)) {
                (code == last.code + 10 ? last.point.y : last.point.z) = number_of(line.value);
                return true;
            }
        }
        Group group;
        group.code = code;
        switch (value_kind(code)) {
            case ValueKind::Point:
                group.point.x = number_of(line.value);
                break;
            case ValueKind::Real:
                group.real = number_of(line.value);
                break;
            case ValueKind::Int16:
            case ValueKind::Int32:
                group.integer =
                    static_cast<long>(std::clamp(number_of(line.value), -2147483648.0, 2147483647.0));
                break;
            case ValueKind::Name:
            case ValueKind::Text:
                group.text = std::string(line.value);
                // Drops a carriage return left from a CR LF line end.
                if (!group.text.empty() && group.text.back() == '\r') group.text.pop_back();
                break;
        }
        entity.groups.push_back(std::move(group));
        return true;
    });
    return entity;
}

std::vector<Point3> ellipse_points(const Entity& ellipse)
{
    // The major axis is relative to the centre. A missing or zero-length normal falls back to +z,
    // and any other normal is made a unit vector.
    const Point3 centre = ellipse.point(10), major = ellipse.point(11);
    Point3 normal = ellipse.find(210) ? ellipse.point(210) : Point3{0, 0, 1};
    const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    normal = length > 0 ? (1 / length) * normal : Point3{0, 0, 1};
    // The minor axis: a quarter turn from the major one about the normal.
    const Point3 minor = ellipse.real(40, 1.0) * cross(normal, major);
    const double start = ellipse.real(41, 0.0);
    double end = ellipse.real(42, 2 * kPi);
    while (end <= start) end += 2 * kPi;
    // One step per 2 degrees, at least 16, so a full ellipse has 180 steps and 181 points.
    const int steps = std::max(16, static_cast<int>((end - start) / (kPi / 90)));
    std::vector<Point3> points;
    for (int i = 0; i <= steps; ++i) {
        const double t = start + (end - start) * i / steps;
        points.push_back(centre + std::cos(t) * major + std::sin(t) * minor);
    }
    return points;
}

std::vector<Point3> spline_points(const Entity& spline)
{
    std::vector<double> knots, weights;
    std::vector<Point3> control, fit;
    for (const Group& g : spline.groups) {
        if (g.code == 40) knots.push_back(g.real);
        if (g.code == 41) weights.push_back(g.real);
        if (g.code == 10) control.push_back(g.point);
        if (g.code == 11) fit.push_back(g.point);
    }
    // With fewer than 2 control points, at least 2 fit points give a Catmull-Rom curve; otherwise
    // the result is empty.
    if (control.size() < 2) return fit.size() >= 2 ? through_points(fit) : std::vector<Point3>{};
    const size_t n = control.size();
    // Degree comes from 71 (default 3), clamped to 1 through n - 1 so that there are at least
    // degree + 1 control points. For example, 3 control points of degree 3 are drawn with degree
    // 2.
    const int degree = static_cast<int>(std::clamp<long>(spline.integer(71, 3), 1, static_cast<long>(n) - 1));
    const size_t d = static_cast<size_t>(degree);
    // Knots are rebuilt when their count is not n + degree + 1 or they decrease anywhere. Weights
    // of the wrong count become all 1, which makes the curve non-rational.
    if (knots.size() != n + d + 1 || !std::is_sorted(knots.begin(), knots.end()))
        knots = clamped_knots(n, degree);
    if (weights.size() != n) weights.assign(n, 1.0);
    // The curve's parameter runs from knots[d] to knots[n]; an empty range gives the control
    // polygon.
    const double first = knots[d], last = knots[n];
    if (!(last > first)) return control;
    // 32 samples per span, between 64 and 4096; for example, n = 5 and d = 3 give 64 samples and
    // 65 points.
    const int samples = static_cast<int>(std::clamp<size_t>((n - d) * 32, 64, 4096));
    std::vector<Point3> points;
    size_t span = d;
    for (int i = 0; i <= samples; ++i) {
        // The last sample is set to last exactly so that rounding cannot leave the curve's end
        // short.
        const double t = i == samples ? last : first + (last - first) * i / samples;
        while (span + 1 < n && t >= knots[span + 1]) ++span;
        points.push_back(de_boor(degree, knots, control, weights, span, t));
    }
    return points;
}

std::string mtext_plain_text(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Braces only group formatting and are dropped. A backslash as the text's last character
        // is kept as it is.
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            ++i;
            continue;
        }
        const char code = text[i + 1];
        // The index just after the next ';' following the code, or the text's end when there is
        // none.
        auto past_semicolon = [&] {
            const size_t end = text.find(';', i + 2);
            return end == std::string::npos ? text.size() : end + 1;
        };
        switch (code) {
            case 'P':
            case 'X':  // a dimension's text above and below the line
                out += '\n';
                i += 2;
                break;
            case '~':
                out += ' ';
                i += 2;
                break;
            case '\\':
            case '{':
            case '}':
                out += code;
                i += 2;
                break;
            case 'L':
            case 'l':
            case 'O':
            case 'o':
            case 'K':
            case 'k':
                i += 2;  // underline, overline and strike-through switches
                break;
            // For example, "\S1#2;" gives "1/2".
            case 'S': {  // a stacked fraction, shown on one line
                const size_t end = past_semicolon();
                std::string stacked = text.substr(i + 2, end - i - 2);
                if (!stacked.empty() && stacked.back() == ';') stacked.pop_back();
                for (char& s : stacked)
                    if (s == '^' || s == '#') s = '/';
                out += stacked;
                i = end;
                break;
            }
            case 'f':
            case 'F':
            case 'H':
            case 'W':
            case 'Q':
            case 'T':
            case 'A':
            case 'C':
            case 'c':
            case 'p':
                i = past_semicolon();  // font, height, width, slant, spacing, alignment, colour, tabs
                break;
            // Only the backslash is copied here; the character after it is read as plain text on
            // the next pass.
            default:  // "\U+XXXX" and the like stay for the font model
                out += c;
                ++i;
                break;
        }
    }
    return out;
}

MTextLayout mtext_layout(const Entity& mtext, double style_height, double style_width)
{
    MTextLayout layout;
    double height = mtext.real(40, 0);
    // The height is taken from group 40, else the style's fixed height, else 2.5.
    if (height <= 0) height = style_height > 0 ? style_height : 2.5;
    layout.height = height;
    layout.width_factor = style_width > 0 ? style_width : 1.0;
    std::string text;
    for (const Group& g : mtext.groups)
        if (g.code == 3) text += g.text;
    text += mtext.text(1);
    std::vector<std::string> lines;
    const std::string plain = mtext_plain_text(text);
    // at <= size lets the last paragraph, or an empty text, add a line, so lines is never empty.
    // The use of lines.size() - 1 below depends on this.
    for (size_t at = 0; at <= plain.size();) {
        size_t end = plain.find('\n', at);
        if (end == std::string::npos) end = plain.size();
        for (std::string& line :
             wrapped(plain.substr(at, end - at), mtext.real(41, 0), height, layout.width_factor))
            lines.push_back(std::move(line));
        at = end + 1;
    }
    // A spacing factor of zero or less counts as 1.
    const double factor = mtext.real(44, 1.0) > 0 ? mtext.real(44, 1.0) : 1.0;
    const double spacing = 5.0 / 3.0 * height * factor;
    const long attachment = std::clamp<long>(mtext.integer(71, 1), 1, 9);
    // Attachments 1 to 9 run left, centre, right within top, middle, bottom rows; for example, 5
    // gives column 1 and row 1, middle centre.
    const long column = (attachment - 1) % 3, row = (attachment - 1) / 3;
    // A direction with a nonzero x or y wins over the rotation in 50.
    if (const Group* direction = mtext.find(11);
        direction && (direction->point.x != 0 || direction->point.y != 0))
        layout.angle = std::atan2(direction->point.y, direction->point.x);
    else
        layout.angle = mtext.real(50, 0) * kPi / 180.0;
    // The block's height runs from the first line's top to the last baseline. For example, height
    // 2.5, factor 1 and 3 lines give spacing 4.1667 and whole 10.833.
    const double whole = height + static_cast<double>(lines.size() - 1) * spacing;
    // The top edge's height above the insertion point: 0 for the top row, half the block for the
    // middle row, the whole block for the bottom row.
    const double top = row == 0 ? 0.0 : row == 1 ? whole / 2 : whole;
    const Point3 at = mtext.point(10);
    const double c = std::cos(layout.angle), s = std::sin(layout.angle);
    for (size_t i = 0; i < lines.size(); ++i) {
        const double width = text_box(lines[i], height, layout.width_factor).upper_right.x;
        const double x = column == 0 ? 0.0 : column == 1 ? -width / 2 : -width;
        // Each baseline sits one text height below the top, plus i line spacings.
        const double y = top - height - static_cast<double>(i) * spacing;
        // The offset (x, y) is turned by the angle about the insertion point; z stays the
        // insertion point's.
        layout.lines.push_back({lines[i], {at.x + x * c - y * s, at.y + x * s + y * c, at.z}});
    }
    return layout;
}

}  // namespace host
