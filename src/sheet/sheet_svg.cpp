/*
 * Writes a drive and its town as one SVG document, with the map on the left and a legend on the
 * right. viewOf() fits the drive into the map, and the View it returns turns world metres into
 * pixels for what is drawn there. Everything goes to one stream in painting order (roads,
 * junctions, zones, route, markers); later elements cover earlier ones, so moving a block changes
 * what stays visible. Zone labels and markers that would collide are shifted by loops that
 * remember what has been placed. The speed bands also colour the route on the in-game panel,
 * through speedColour().
 */
#include "sheet/sheet_svg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace kerbside {

namespace {

constexpr double kMapWidth = 900;  // pixels
constexpr double kMaxMapHeight = 900;
constexpr double kMargin = 30;      // metres around the drive
constexpr double kLeastSpan = 160;  // metres: a short drive still shows its streets
constexpr double kPad = 20;         // pixels around the map
constexpr double kLegendWidth = 460;
constexpr double kLineHeight = 18;
constexpr double kMarkerRadius = 9;                       // pixels
constexpr double kMarkerSpacing = 2 * kMarkerRadius + 3;  // centre to centre, with its white rim
// A zone's label: its height and the width of one character at its 10 px, pixels.
constexpr double kLabelHeight = 11;
constexpr double kLabelCharWidth = 5.6;
constexpr double kJumpMetresPerSecond = 100;  // faster than this between two points: not driven

struct SpeedBand {
    float below;  // km/h
    const char* colour;
    const char* label;
};
// Keep the limits ascending: bandOf() takes the first one above the speed, so a band out of order
// would never be chosen or would swallow its neighbour.
constexpr std::array<SpeedBand, 5> kBands{{
    {3, "#1c7ed6", "standing (under 3 km/h)"},
    {30, "#2f9e44", "3 to 30 km/h"},
    {50, "#e6b800", "30 to 50 km/h"},
    {70, "#f08c00", "50 to 70 km/h"},
    {1e9f, "#e03131", "70 km/h and over"},
}};

// Limits are exclusive: 29.9 km/h falls in the second band, 30 in the third. A speed that is not a
// number is below no limit and gets the last band.
std::size_t bandOf(float kmh) {
    for (std::size_t i = 0; i < kBands.size(); ++i)
        if (kmh < kBands[i].below) return i;
    return kBands.size() - 1;
}

// "sign" has no case of its own: it shares the last colour with every kind not listed here.
const char* zoneColour(const std::string& kind) {
    if (kind == "stop") return "#c92a2a";
    if (kind == "yield") return "#e8590c";
    if (kind == "speed") return "#1971c2";
    if (kind == "parking") return "#2b8a3e";
    if (kind == "checkpoint") return "#7048e8";
    return "#0c8599";
}

struct ZoneKey {
    const char* kind;
    const char* label;
};
// The legend's rows, coloured through zoneColour(). A new kind of zone needs a row here as well as
// a colour there, or the map shows something the legend does not explain.
constexpr std::array<ZoneKey, 6> kZoneKeys{{
    {"stop", "stop line"},
    {"yield", "yield line"},
    {"speed", "speed limit"},
    {"parking", "parking bay"},
    {"checkpoint", "checkpoint"},
    {"sign", "sign or instruction"},
}};

// Works byte by byte. The cast to unsigned matters: where char is signed, the bytes of UTF-8
// letters are negative and would be dropped along with the control characters. Line breaks are
// dropped; tabs stay.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Control characters are not allowed in XML text.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

// One decimal is enough for pixels. An infinite value or NaN is written as 0.0, because "inf" or
// "nan" is not a valid SVG number.
std::string num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", std::isfinite(v) ? v : 0.0);
    return buffer;
}

// World (x, z) to the picture, north up.
struct View {
    // minX and maxZ are the map's top left corner. z is subtracted because SVG's y grows
    // downwards: with minX -100, maxZ 50 and scale 3, the world's origin lands at x = 20 + 300 =
    // 320 and y = 20 + 150 = 170.
    double minX = 0, maxZ = 0, scale = 1;
    double x(double wx) const { return kPad + (wx - minX) * scale; }
    double y(double wz) const { return kPad + (maxZ - wz) * scale; }
};

// Returns the transform and, through `height`, the map's height in pixels without its padding; the
// caller needs both to size the picture.
View viewOf(const DriveSheet& sheet, const TownMap& map, double& height) {
    double minX = 1e30, maxX = -1e30, minZ = 1e30, maxZ = -1e30;
    auto take = [&](const Vec3& p) {
        // A single infinite coordinate would stretch the range and squeeze the map to nothing, so
        // such points do not count.
        if (!std::isfinite(p.x) || !std::isfinite(p.z)) return;
        minX = std::min<double>(minX, p.x);
        maxX = std::max<double>(maxX, p.x);
        minZ = std::min<double>(minZ, p.z);
        maxZ = std::max<double>(maxZ, p.z);
    };
    for (const TrackPoint& p : sheet.track) take(p.position);
    for (const JournalEntry& e : sheet.entries) take(e.position);
    if (minX > maxX) {  // nothing driven: the whole town
        for (const MapRect& r : map.roads) {
            take(r.centre + Vec3{r.sizeX / 2, 0, r.sizeZ / 2});
            take(r.centre - Vec3{r.sizeX / 2, 0, r.sizeZ / 2});
        }
    }
    // With neither drive nor roads the range is still inverted; it becomes a point at the origin,
    // which the growth below turns into a square of 160 m.
    if (minX > maxX) minX = maxX = minZ = maxZ = 0;
    // Each side grows by the margin, or by more if the span would stay under 160 m: a drive 40 m
    // wide grows by 60 on each side to 160, one 200 m wide by 30 to 260.
    const double growX = std::max(kMargin, (kLeastSpan - (maxX - minX)) / 2);
    const double growZ = std::max(kMargin, (kLeastSpan - (maxZ - minZ)) / 2);
    minX -= growX;
    maxX += growX;
    minZ -= growZ;
    maxZ += growZ;
    View view;
    view.minX = minX;
    view.maxZ = maxZ;
    // The smaller scale is taken so that both directions fit: 260 m by 160 m gives min(3.46, 5.63)
    // = 3.46 pixels per metre and a map about 554 pixels high.
    view.scale = std::min(kMapWidth / (maxX - minX), kMaxMapHeight / (maxZ - minZ));
    height = (maxZ - minZ) * view.scale;
    return view;
}

// The rectangle is laid out unturned around its centre, then rotated about it; a positive angle
// turns clockwise in SVG, so yaw is read as clockwise seen from above. `extra` is written into the
// tag as it stands and must be complete attributes.
void rect(std::ostringstream& out, const View& v, const MapRect& r, const char* fill, const char* extra) {
    const double w = r.sizeX * v.scale, h = r.sizeZ * v.scale;
    const double cx = v.x(r.centre.x), cy = v.y(r.centre.z);
    out << "<rect x=\"" << num(cx - w / 2) << "\" y=\"" << num(cy - h / 2) << "\" width=\"" << num(w)
        << "\" height=\"" << num(h) << "\" fill=\"" << fill << "\" " << extra;
    if (std::abs(r.yaw) > 0.01f)
        out << " transform=\"rotate(" << num(r.yaw) << " " << num(cx) << " " << num(cy) << ")\"";
    out << "/>\n";
}

// The same test as isFine() in the panel. Change both together, or a verdict will be red on one
// sheet and green on the other.
bool fine(const JournalEntry& e) {
    return e.buzzer || e.cashAfter < e.cashBefore || !e.counts.empty();
}

}  // namespace

std::string sheetSvg(const DriveSheet& sheet, const TownMap& map) {
    double mapHeight = 0;
    const View v = viewOf(sheet, map, mapHeight);
    // Pointers into sheet.entries, in order. The index plus one is the number shown both on the
    // marker and in the legend.
    std::vector<const JournalEntry*> verdicts;
    for (const JournalEntry& e : sheet.entries)
        if (e.kind == JournalEntry::Kind::Verdict) verdicts.push_back(&e);
    // The 14 extra lines cover headings, gaps and the junction row: three verdicts reserve 18 *
    // (14 + 5 + 6 + 3) = 504 pixels. The picture takes the taller of map and legend, so many
    // verdicts lengthen it instead of being cut off.
    const double legendHeight = kLineHeight * (14 + kBands.size() + kZoneKeys.size() + verdicts.size());
    const double width = kMapWidth + 2 * kPad + kLegendWidth;
    const double height = std::max(mapHeight + 2 * kPad, legendHeight + 2 * kPad);

    std::ostringstream out;
    // The map goes into an inner svg element of its own size, which clips its content; roads
    // reaching beyond the drive's surroundings would otherwise run under the legend. It is closed
    // after the scale bar.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(width) << "\" height=\"" << num(height)
        << "\" viewBox=\"0 0 " << num(width) << " " << num(height)
        << "\" font-family=\"sans-serif\" font-size=\"13\">\n"
        << "<title>Examiner's sheet: lesson " << sheet.lesson << ", " << escaped(sheet.outcome)
        << "</title>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<svg x=\"0\" y=\"0\" width=\"" << num(kMapWidth + 2 * kPad) << "\" height=\""
        << num(mapHeight + 2 * kPad) << "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#dfe8d2\"/>\n";

    out << "<g id=\"roads\">\n";
    for (const MapRect& r : map.roads) rect(out, v, r, "#8a8f96", "");
    for (const auto& lane : map.lanes) {
        if (lane.size() < 2) continue;
        out << "<polyline fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1\" stroke-dasharray=\"4 3\" "
               "points=\"";
        for (const Vec3& p : lane) out << num(v.x(p.x)) << "," << num(v.y(p.z)) << " ";
        out << "\"/>\n";
    }
    out << "</g>\n<g id=\"junctions\">\n";
    // Rings have a radius of 6 m at the map's scale but at least 4 pixels, which takes over once
    // the map spans more than 1350 m.
    for (const Vec3& j : map.junctions)
        out << "<circle cx=\"" << num(v.x(j.x)) << "\" cy=\"" << num(v.y(j.z)) << "\" r=\""
            << num(std::max(4.0, 6 * v.scale))
            << "\" fill=\"none\" stroke=\"#343a40\" stroke-width=\"2\"/>\n";
    out << "</g>\n<g id=\"zones\">\n";
    for (const MapRect& z : map.zones) rect(out, v, z, zoneColour(z.kind), "fill-opacity=\"0.45\"");
    // Zones often lie on one another (a checkpoint, a sign and an instruction at one
    // spot): a label that would run over one already written goes a line lower.
    std::vector<std::array<double, 4>> labels;  // left, top, right, bottom
    for (const MapRect& z : map.zones) {
        // The width is an estimate from the number of bytes, so "stop" counts as 22.4 pixels;
        // letters of several bytes are taken as wider than they are, which only spaces labels
        // further apart.
        const double half = kLabelCharWidth * static_cast<double>(z.label.size()) / 2;
        const double x = v.x(z.centre.x);
        double y = v.y(z.centre.z) - 4;
        // Starts over after every move, because going below one label may land on another already
        // checked. The last condition lets y only grow, so the loop ends.
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& [left, top, right, bottom] : labels)
                if (x - half < right && x + half > left && y - kLabelHeight < bottom && y > top &&
                    bottom + kLabelHeight > y) {
                    y = bottom + kLabelHeight;
                    moved = true;
                }
        }
        labels.push_back({x - half, y - kLabelHeight, x + half, y});
        out << "<text x=\"" << num(x) << "\" y=\"" << num(y)
            << "\" font-size=\"10\" text-anchor=\"middle\" fill=\"#212529\">" << escaped(z.label)
            << "</text>\n";
    }
    // The route in runs of one speed band, each run starting where the last one ended; a
    // jump no car could drive (the car was put somewhere else) breaks the line.
    out << "</g>\n<g id=\"route\" fill=\"none\" stroke-width=\"4\" stroke-linecap=\"round\" "
           "stroke-linejoin=\"round\">\n";
    // Compares point i with the one before it, so i must be at least 1. Points 0.5 s apart may lie
    // 50 m from each other; the floor of 0.02 s allows 2 m between points with the same time.
    const auto jump = [&](std::size_t i) {
        const TrackPoint& a = sheet.track[i - 1];
        const TrackPoint& b = sheet.track[i];
        return glm::distance(a.position, b.position) > kJumpMetresPerSecond * std::max(b.time - a.time, 0.02);
    };
    // Each pass moves i on: past a jump, or through the inner loop, which takes at least point i
    // itself. A stretch has the colour of its end point: speeds 2, 10, 20, 40 give one run over
    // the first three points and another from the third to the fourth.
    for (std::size_t i = 1; i < sheet.track.size();) {
        if (jump(i)) {
            ++i;
            continue;
        }
        const std::size_t band = bandOf(sheet.track[i].kmh);
        out << "<polyline stroke=\"" << kBands[band].colour << "\" points=\""
            << num(v.x(sheet.track[i - 1].position.x)) << "," << num(v.y(sheet.track[i - 1].position.z));
        for (; i < sheet.track.size() && bandOf(sheet.track[i].kmh) == band && !jump(i); ++i)
            out << " " << num(v.x(sheet.track[i].position.x)) << "," << num(v.y(sheet.track[i].position.z));
        out << "\"/>\n";
    }
    out << "</g>\n<g id=\"markers\">\n";
    // Verdicts given at almost the same place are fanned out to the right of it, each
    // joined to the place by a thin line, so every number can be read.
    std::vector<std::pair<double, double>> placed;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const JournalEntry& e = *verdicts[i];
        const double px = v.x(e.position.x), py = v.y(e.position.z);
        // Only x changes, in steps that leave 21 pixels between centres: three verdicts at x = 100
        // end up at 100, 121 and 142, the third having moved past both others.
        double mx = px;
        // Until it is clear of all: a move past one may put it on another placed before.
        // It only ever moves right, so a spacing that rounding leaves a hair short ends it.
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& [ox, oy] : placed)
                if (std::abs(ox - mx) < kMarkerSpacing && std::abs(oy - py) < kMarkerSpacing &&
                    ox + kMarkerSpacing > mx) {
                    mx = ox + kMarkerSpacing;
                    moved = true;
                }
        }
        placed.emplace_back(mx, py);
        out << "<g class=\"marker\" data-number=\"" << i + 1 << "\" data-rule=\"" << e.rule << "\">";
        // mx is a copy of px until it is moved, so the exact comparison is enough to tell whether
        // a joining line is needed.
        if (mx != px)
            out << "<line x1=\"" << num(px) << "\" y1=\"" << num(py) << "\" x2=\"" << num(mx) << "\" y2=\""
                << num(py) << "\" stroke=\"#212529\" stroke-width=\"1\"/>";
        out << "<circle cx=\"" << num(mx) << "\" cy=\"" << num(py) << "\" r=\"" << num(kMarkerRadius)
            << "\" fill=\"" << (fine(e) ? "#c92a2a" : "#2b8a3e")
            << "\" stroke=\"#ffffff\" stroke-width=\"1.5\"/><text x=\"" << num(mx) << "\" y=\"" << num(py + 4)
            << "\" font-size=\"11\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#ffffff\">" << i + 1
            << "</text></g>\n";
    }
    // North and a 50 m bar in the map's lower left corner.
    const double barY = mapHeight + kPad - 8, bar = 50 * v.scale;
    // 50 m at the map's scale, about 173 pixels at 3.46 per metre. The texts switch off the
    // group's stroke, which would thicken their letters.
    out << "</g>\n<g id=\"scale\" stroke=\"#212529\" fill=\"#212529\">\n<line x1=\"" << num(kPad + 10)
        << "\" y1=\"" << num(barY) << "\" x2=\"" << num(kPad + 10 + bar) << "\" y2=\"" << num(barY)
        << "\" stroke-width=\"3\"/>\n<text x=\"" << num(kPad + 10) << "\" y=\"" << num(barY - 6)
        << "\" stroke=\"none\">50 m</text>\n<text x=\"" << num(kPad + 10) << "\" y=\"" << num(kPad + 14)
        << "\" stroke=\"none\" font-weight=\"bold\">N &#8593;</text>\n</g>\n</svg>\n";

    // The legend beside the map.
    double y = kPad + kLineHeight;
    const double x = kMapWidth + 2 * kPad + 10;
    // Writes the text unescaped, so callers escape whatever comes from the sheet. Each call moves
    // y down a line, which makes the order of calls the layout of the legend.
    auto line = [&](const std::string& text, const char* weight = "normal") {
        out << "<text x=\"" << num(x) << "\" y=\"" << num(y) << "\" font-weight=\"" << weight << "\">" << text
            << "</text>\n";
        y += kLineHeight;
    };
    out << "<g id=\"legend\">\n";
    line("Lesson " + std::to_string(sheet.lesson) + ": " + escaped(sheet.outcome), "bold");
    line("Cash score " + std::to_string(sheet.cashScore) + ", " +
         (sheet.countsMistakes ? "mistakes left " + std::to_string(sheet.mistakesLeft)
                               : "mistakes not counted") +
         ", damage left " + std::to_string(sheet.damageLeft));
    y += kLineHeight / 2;
    line("Speed", "bold");
    for (const SpeedBand& band : kBands) {
        out << "<rect x=\"" << num(x) << "\" y=\"" << num(y - 10) << "\" width=\"24\" height=\"6\" fill=\""
            << band.colour << "\"/>\n";
        out << "<text x=\"" << num(x + 32) << "\" y=\"" << num(y) << "\">" << band.label << "</text>\n";
        y += kLineHeight;
    }
    y += kLineHeight / 2;
    line("Zones of the lesson", "bold");
    // The swatches use the same opacity as the zones on the map, so the colours can be compared.
    for (const ZoneKey& key : kZoneKeys) {
        out << "<rect x=\"" << num(x) << "\" y=\"" << num(y - 11) << "\" width=\"24\" height=\"10\" fill=\""
            << zoneColour(key.kind) << "\" fill-opacity=\"0.45\"/>\n";
        out << "<text x=\"" << num(x + 32) << "\" y=\"" << num(y) << "\">" << key.label << "</text>\n";
        y += kLineHeight;
    }
    // Junctions are rings and not filled zones, so this row is drawn apart from the table. The
    // step of 1.5 lines after it covers the row itself and half a line of gap.
    out << "<circle cx=\"" << num(x + 12) << "\" cy=\"" << num(y - 5)
        << "\" r=\"6\" fill=\"none\" stroke=\"#343a40\" "
        << "stroke-width=\"2\"/>\n<text x=\"" << num(x + 32) << "\" y=\"" << num(y) << "\">junction</text>\n";
    y += kLineHeight * 1.5;
    line("Verdicts (red: fined or buzzed)", "bold");
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const JournalEntry& e = *verdicts[i];
        const std::int64_t change = std::int64_t{e.cashAfter} - e.cashBefore;
        char when[32];
        std::snprintf(when, sizeof when, "%.1f s", e.time);
        // Only a gain needs its sign added, since a loss prints its own: "(+100)", "(-20)", and
        // "(0)" for no change.
        out << "<text x=\"" << num(x) << "\" y=\"" << num(y) << "\" fill=\""
            << (fine(e) ? "#c92a2a" : "#2b8a3e") << "\">" << i + 1 << ". " << when << "  " << escaped(e.name)
            << " (" << (change > 0 ? "+" : "") << change << ")</text>\n";
        y += kLineHeight;
    }
    if (verdicts.empty()) line("none");
    out << "</g>\n</svg>\n";
    return out.str();
}

// The pointer goes to a literal in the constant table, so it stays valid and callers need not copy
// it.
const char* speedColour(float kmh) {
    return kBands[bandOf(kmh)].colour;
}

}  // namespace kerbside
