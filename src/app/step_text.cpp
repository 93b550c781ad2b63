/*
 * Formats numbers and points as short text for the steps' reports.
 */
#include "app/step_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kerbside {

std::string decimal(double value, int places) {
    if (!std::isfinite(value)) return std::to_string(value);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(places, 0, 9), value);
    std::string out = text;
    // Only text with a point is trimmed: 2.50 becomes 2.5 and 3.000 becomes 3, but 100 at zero
    // places keeps its zeros.
    if (out.find('.') != std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') out.pop_back();
    }
    if (out == "-0") out = "0";
    return out;
}

std::string point(const Vec3& v) {
    return "(" + decimal(v.x, 3) + ", " + decimal(v.y, 3) + ", " + decimal(v.z, 3) + ")";
}

}  // namespace kerbside
