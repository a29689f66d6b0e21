// Finite values only: the checks and the message that names the value refused.
#include "finite_values.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "resbuf_util.h"

namespace {

// A value as the message shows it: "inf", "-inf", "nan" or the number.
std::string value_text(double value)
{
    char text[32];
    // Ten significant digits keep the message short: 1.0/3 shows as 0.3333333333.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string point_text(const point3d_rec& p)
{
    return value_text(p.x) + "," + value_text(p.y) + "," + value_text(p.z);
}

}  // namespace

bool point_finite(const point3d_rec& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool finite_point_ok(const point3d_rec& p, std::string_view refused, const char* part)
{
    if (point_finite(p)) return true;
    acutPrintf("\n%.*s: its %s (%s) is not a finite point.\n", static_cast<int>(refused.size()),
               refused.data(), part, point_text(p).c_str());
    return false;
}

bool finite_value_ok(double value, std::string_view refused, const char* part)
{
    if (std::isfinite(value)) return true;
    acutPrintf("\n%.*s: its %s (%s) is not a finite number.\n", static_cast<int>(refused.size()),
               refused.data(), part, value_text(value).c_str());
    return false;
}

bool finite_groups_ok(const resbuf* list)
{
    // The walk stops at the first group that is not finite, so only that one group is named.
    for (const resbuf* node = list; node; node = node->rbnext) {
        const int code = node->restype;
        // Groups that are neither points nor reals, such as strings, integers and names, always
        // count as finite.
        const bool finite = group_is_point(code)  ? point_finite(point_from_ads(node->resval.rpoint))
                            : group_is_real(code) ? std::isfinite(node->resval.rreal)
                                                  : true;
        if (finite) continue;
        const std::string part = "group " + std::to_string(code);
        // The type is taken from the head node only when it is group 0 holding a string; otherwise
        // "entity" is used.
        const char* type = list->restype == 0 && list->resval.rstring ? list->resval.rstring : "entity";
        const std::string refused = std::string("The ") + type + " is not drawn";
        // The report goes through the single-point and single-value checks so the message matches
        // theirs. For example, a LINE whose group 11 is infinite prints "The LINE is not drawn:
        // its group 11 (inf,0,0) is not a finite point." and returns false.
        if (group_is_point(code))
            return finite_point_ok(point_from_ads(node->resval.rpoint), refused, part.c_str());
        return finite_value_ok(node->resval.rreal, refused, part.c_str());
    }
    return true;
}
