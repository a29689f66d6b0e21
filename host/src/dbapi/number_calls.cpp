// The host API's numbers, geometry and units: acdbRToS, acutDistance,
// acutAngle, acutPolar, acdbInters and acutCvUnit.
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "ads.h"
#include "db/host_numbers.h"
#include "db/sysvars.h"
#include "dbapi/current_drawing.h"

namespace host {

namespace {

struct Unit {
    const char* name;
    int dimension;  // 1 length, 2 area
    double factor;  // to metres or square metres
};
const Unit kUnits[] = {
    {"meter", 1, 1.0},          {"meters", 1, 1.0},
    {"metre", 1, 1.0},          {"m", 1, 1.0},
    {"millimeter", 1, 0.001},   {"centimeter", 1, 0.01},
    {"kilometer", 1, 1000.0},   {"feet", 1, 0.3048},
    {"foot", 1, 0.3048},        {"ft", 1, 0.3048},
    {"inch", 1, 0.0254},        {"inches", 1, 0.0254},
    {"yard", 1, 0.9144},        {"mile", 1, 1609.344},
    {"meter^2", 2, 1.0},        {"sq_meter", 2, 1.0},
    {"feet^2", 2, 0.09290304},  {"sq_feet", 2, 0.09290304},
    {"inch^2", 2, 0.00064516},  {"hectare", 2, 10000.0},
    {"hectares", 2, 10000.0},   {"acre", 2, 4046.8564224},
    {"acres", 2, 4046.8564224}, {"kilometer^2", 2, 1.0e6},
};

const Unit* find_unit(const char* name)
{
    if (!name) return nullptr;
    std::string key;
    for (const char* c = name; *c; ++c)
        if (*c != ' ') key += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    for (const Unit& unit : kUnits)
        if (key == unit.name) return &unit;
    return nullptr;
}

}  // namespace

}  // namespace host

using namespace host;

extern "C" {

int acdbRToS(ads_real value, int unit, int prec, char* str)
{
    if (!str || !std::isfinite(value)) return RTERROR;
    if (prec < 0) {
        const Drawing* drawing = current_drawing_or_null();
        prec = drawing ? sysvar_short(*drawing, "LUPREC", 4) : 4;
    }
    if (prec > 16) return RTERROR;
    if (unit < 0) unit = 2;
    if (unit < 1 || unit > 5) return RTERROR;
    // Engineering, architectural and fractional units are written as decimals.
    const std::string text = unit == 1 ? scientific_text(value, prec) : decimal_text(value, prec);
    std::memcpy(str, text.c_str(), text.size() + 1);
    return RTNORM;
}

ads_real acutDistance(const ads_point p1, const ads_point p2)
{
    return std::sqrt((p2[0] - p1[0]) * (p2[0] - p1[0]) + (p2[1] - p1[1]) * (p2[1] - p1[1]) +
                     (p2[2] - p1[2]) * (p2[2] - p1[2]));
}

ads_real acutAngle(const ads_point p1, const ads_point p2)
{
    double angle = std::atan2(p2[1] - p1[1], p2[0] - p1[0]);
    if (angle < 0) angle += 2 * kPi;
    return angle;
}

void acutPolar(const ads_point base, ads_real angle, ads_real dist, ads_point result)
{
    const double x = base[0] + dist * std::cos(angle);
    const double y = base[1] + dist * std::sin(angle);
    const double z = base[2];
    result[0] = x;
    result[1] = y;
    result[2] = z;
}

// The crossing of the two lines in plan; its z lies along the first line.
// teston 1 asks for a point within both segments, 0 for the unbounded lines.
// Parallel lines (and lines of no length) have none: RTNONE.
int acdbInters(const ads_point from1, const ads_point to1, const ads_point from2, const ads_point to2,
               int teston, ads_point result)
{
    const double d1x = to1[0] - from1[0], d1y = to1[1] - from1[1];
    const double d2x = to2[0] - from2[0], d2y = to2[1] - from2[1];
    const double denominator = cross(Vec2{d1x, d1y}, Vec2{d2x, d2y});
    const double scale = std::hypot(d1x, d1y) * std::hypot(d2x, d2y);
    if (scale == 0 || std::fabs(denominator) <= 1e-12 * scale) return RTNONE;
    const double ex = from2[0] - from1[0], ey = from2[1] - from1[1];
    const double t = cross(Vec2{ex, ey}, Vec2{d2x, d2y}) / denominator;  // along the first line
    const double u = cross(Vec2{ex, ey}, Vec2{d1x, d1y}) / denominator;  // along the second
    const double eps = 1e-10;
    if (teston && (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps)) return RTNONE;
    const double z = from1[2] + t * (to1[2] - from1[2]);
    result[0] = from1[0] + t * d1x;
    result[1] = from1[1] + t * d1y;
    result[2] = z;
    return RTNORM;
}

int acutCvUnit(ads_real value, const char* from, const char* to, ads_real* result)
{
    const Unit* a = find_unit(from);
    const Unit* b = find_unit(to);
    if (!a || !b || a->dimension != b->dimension || !result) return RTERROR;
    *result = value * a->factor / b->factor;
    return RTNORM;
}

}  // extern "C"
