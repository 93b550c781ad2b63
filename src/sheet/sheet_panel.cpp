/*
 * Builds the examiner's sheet out of UI objects whenever the component is enabled, and swaps it
 * for a replay when a marker is tapped. fill() takes a fresh DriveSheet, then fillLines() and
 * fillMap() turn its verdict entries into text rows and a map of roads, route dots and buttons,
 * noting what they create in made_ so the next fill can remove it. Verdicts are numbered from 1 in
 * entry order by separate loops for rows, markers and Replay(); these must skip the same entries,
 * or a marker replays another line's verdict. Back() and onDisable() both end a running replay
 * through endReplay().
 */
#include "sheet/sheet_panel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/art/generator.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sheet/sheet_svg.h"
#include "sheet/town_map.h"

namespace kerbside {

namespace {

// The verdict panels' keys under "town.verdicts.", by rule number in tenths.
constexpr std::array<std::pair<std::int32_t, std::string_view>, 20> kVerdictKeys{{
    {10, "doubleLine"},    {20, "stopFine"},          {21, "stopCorrect"},
    {30, "seatBeltOn"},    {31, "seatBeltOff"},       {40, "greenLight"},
    {41, "redLight"},      {50, "accident"},          {60, "yieldCorrect"},
    {61, "yieldFine"},     {70, "enterCorrect"},      {71, "enterFine"},
    {80, "uTurnCorrect"},  {81, "uTurnFine"},         {90, "rightTurnCorrect"},
    {91, "rightTurnFine"}, {110, "roadSignFollowed"}, {111, "roadSignNotFollowed"},
    {230, "overSpeeding"}, {360, "indicatorUsed"},
}};

// Also the least distance between markers and, halved, their distance from the map's edge, so a
// larger marker leaves room for fewer of them.
constexpr float kMarkerSize = 136;  // canvas units: 9 mm on a 6.1-inch phone at 2340 x 1080
constexpr float kDotSize = 9;
constexpr double kDotSpacing = 3;  // metres of the route between two dots
// Metres shown across the shorter side of the box at the least. With kMargin added on both sides,
// a drive 100 m wide comes to exactly 160; anything shorter is padded up to it.
constexpr double kMinimumSpan = 160;
constexpr double kMargin = 30;
constexpr int kMinimumRows = 10;  // fewer lines than this keep the height of a tenth

// A string that does not parse gives a default Color and no error, so a mistyped literal shows up
// only as a wrong colour on screen.
Color colour(const char* hex) {
    return art::parseColor(nlohmann::json(hex)).value_or(Color{});
}

// A verdict can be a fine without costing cash: the buzzer or a non-empty counts is enough, so a
// line ending in "+0" may still be red.
bool isFine(const JournalEntry& e) {
    return e.cashAfter < e.cashBefore || e.buzzer || !e.counts.empty();
}

// The panels end in the amount they give or take ("...  -20"); the line shows the
// amount this verdict really changed, so the panel's own is left off.
std::string withoutAmount(std::string words) {
    // Only the tail after the last double space is looked at: "You gave way  +100" becomes "You
    // gave way", while words without a double space come back whole.
    const std::size_t gap = words.rfind("  ");
    if (gap == std::string::npos) return words;
    const std::string_view tail = std::string_view(words).substr(gap + 2);
    // A sign and at least one digit are required, so a tail that is a lone "-" or holds any other
    // character stays part of the words.
    const bool amount =
        tail.size() > 1 && (tail[0] == '+' || tail[0] == '-') &&
        std::all_of(tail.begin() + 1, tail.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (amount) words.erase(gap);
    return words;
}

// Anchors are fractions of the parent. Equal anchors with a size pin a widget of that size to a
// point, as for dots and markers; spread anchors with no size stretch it between them, as for rows
// and roads.
SceneObject& widget(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 size = {0, 0}) {
    SceneObject& o = parent.scene()->createObject(name, &parent);
    auto& rect = o.addComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = size;
    return o;
}

// Raycasts are off so that decoration does not take taps; fillMap() turns them on again for the
// markers alone.
Image& solid(SceneObject& o, Color c, const char* sprite = "") {
    Image& image = o.addComponent<Image>();
    image.color = c;
    image.sprite = sprite;
    image.raycastTarget = false;
    return image;
}

// `size` is the upper limit: best fit may shrink long words down to 12 to keep them in their box.
Text& label(SceneObject& o, const std::string& words, int size, TextAlignment alignment, Color c) {
    Text& text = o.addComponent<Text>();
    text.text = words;
    text.fontSize = size;
    text.bestFit = true;
    text.minSize = 12;
    text.maxSize = size;
    text.alignment = alignment;
    text.color = c;
    text.raycastTarget = false;
    return text;
}

// Where the map puts the world: a square of metres around the drive, fitted into the
// box with north up.
struct MapFrame {
    double cx = 0, cz = 0;
    double unitsPerMetre = 1;
    Rect box;
    // Gives fractions of the box, 0.5 being its centre. Dividing by width and height separately
    // keeps a metre equally long both ways: in an 800 by 400 box at 2.5 units per metre, a point
    // 40 m east and 40 m north of the centre lands at (0.625, 0.75).
    Vec2 at(double x, double z) const {
        return {static_cast<float>(0.5 + (x - cx) * unitsPerMetre / box.width),
                static_cast<float>(0.5 + (z - cz) * unitsPerMetre / box.height)};
    }
    static bool inside(Vec2 f) { return f.x >= 0 && f.x <= 1 && f.y >= 0 && f.y <= 1; }
};

MapFrame frameFor(const DriveSheet& sheet, Rect box) {
    double x0 = 1e30, x1 = -1e30, z0 = 1e30, z1 = -1e30;
    auto take = [&](const Vec3& p) {
        x0 = std::min(x0, double(p.x)), x1 = std::max(x1, double(p.x));
        z0 = std::min(z0, double(p.z)), z1 = std::max(z1, double(p.z));
    };
    for (const TrackPoint& t : sheet.track) take(t.position);
    for (const JournalEntry& e : sheet.entries) take(e.position);
    // The range starts inverted and is still so when no point was taken; the map is then centred
    // on the world's origin.
    if (x0 > x1) x0 = x1 = z0 = z1 = 0;
    MapFrame f;
    f.box = box;
    f.cx = (x0 + x1) / 2;
    f.cz = (z0 + z1) / 2;
    // The span is laid over the shorter side of the box, so the drive fits both ways. A drive 200
    // m by 50 m gives max(160, 260, 110) = 260 m.
    const double span = std::max({kMinimumSpan, x1 - x0 + 2 * kMargin, z1 - z0 + 2 * kMargin});
    f.unitsPerMetre = std::min(box.width, box.height) / span;
    return f;
}

}  // namespace

// The rule picks a key, and the text component of that object in the active scene supplies the
// words: rule 40 reads "town.verdicts.greenLight". A rule without a key, no active scene, or an
// object missing or without text all fall back to entry.name, which is not trimmed.
std::string verdictWords(Runtime& runtime, const JournalEntry& entry) {
    const auto row = std::find_if(kVerdictKeys.begin(), kVerdictKeys.end(),
                                  [&](const auto& k) { return k.first == entry.rule; });
    Scene* scene = runtime.scenes().active();
    if (row == kVerdictKeys.end() || !scene) return entry.name;
    const SceneObject* panel = scene->findById("town.verdicts." + std::string(row->second));
    const Text* text = panel ? panel->getComponent<Text>() : nullptr;
    return text ? withoutAmount(text->text) : entry.name;
}

// Time is rounded to whole seconds and negative time counts as 0, so 41.6 gives "0:42". Minutes
// are not split into hours: 3725 s gives "62:05".
std::string sheetLine(int number, const JournalEntry& entry, const std::string& words) {
    const long whole = std::lround(std::max(0.0, entry.time));
    // Widened before the subtraction, so two amounts far apart do not overflow on the way.
    const std::int64_t change = std::int64_t(entry.cashAfter) - entry.cashBefore;
    char head[48];
    std::snprintf(head, sizeof head, "%d  %ld:%02ld  ", number, whole / 60, whole % 60);
    char cash[32];
    std::snprintf(cash, sizeof cash, "  %+lld", static_cast<long long>(change));
    return head + words + cash;
}

// These strings are what bindings call by: the markers made in fillMap() name "Replay", so a
// rename must be made in both places.
void SheetPanel::reflect(TypeBuilder<SheetPanel>& t) {
    t.op("Replay", &SheetPanel::Replay);
    t.op("Back", &SheetPanel::Back);
}

SheetPanel::SheetPanel() = default;

// A missing object is logged and returned as null; callers then skip just the part that needs it.
SceneObject* SheetPanel::byId(const char* id) const {
    Scene* scene = gameObject().scene();
    SceneObject* found = scene ? scene->findById(id) : nullptr;
    if (!found) runtime().log().error("SheetPanel on " + gameObject().path() + ": no object \"#" + id + "\"");
    return found;
}

// The replay player is made once and kept, while the sheet is taken anew at each showing, so
// verdicts given since the last one appear.
void SheetPanel::onEnable() {
    if (!replay_) replay_ = std::make_unique<SheetReplay>(runtime());
    fill();
}

// A replay left running would keep the time scale at 0 and the cars at their recorded places after
// the panel has gone.
void SheetPanel::onDisable() {
    endReplay();
}

// Unscaled time is needed because the replay sets the time scale to 0; scaled time would leave it
// on its first frame.
void SheetPanel::lateUpdate() {
    if (replaying()) replay_->advance(runtime().time().unscaledDeltaTime());
}

void SheetPanel::clearMade() {
    for (const Handle<SceneObject>& h : made_)
        if (SceneObject* o = h.get()) runtime().destroy(*o);
    made_.clear();
    markers_.clear();
    lines_.clear();
}

// Clearing comes first because the fill functions append to lines_, markers_ and made_. The "none"
// notice comes last, since it depends on lines_ being filled.
void SheetPanel::fill() {
    clearMade();
    sheet_ = makeDriveSheet(runtime());
    if (SceneObject* replayView = byId("sheetReplay")) replayView->setActive(false);
    if (SceneObject* panel = byId("sheetPanel")) panel->setActive(true);
    if (SceneObject* box = byId("sheetLines")) fillLines(sheet_, *box);
    if (SceneObject* box = byId("sheetMap")) fillMap(sheet_, *box);
    if (SceneObject* none = byId("town.sheet.none")) none->setActive(lines_.empty());
}

// Goes over the entries twice: the number of lines must be known before the height of a row can be
// set.
void SheetPanel::fillLines(const DriveSheet& sheet, SceneObject& box) {
    int number = 0;
    for (const JournalEntry& e : sheet.entries)
        if (e.kind == JournalEntry::Kind::Verdict)
            lines_.push_back(sheetLine(++number, e, verdictWords(runtime(), e)));
    // Four verdicts give rows of 0.1 of the box, as ten would; 25 give rows of 0.04, so the list
    // always fits without scrolling.
    const float height = 1.0f / static_cast<float>(std::max<std::size_t>(lines_.size(), kMinimumRows));
    number = 0;
    for (const JournalEntry& e : sheet.entries) {
        if (e.kind != JournalEntry::Kind::Verdict) continue;
        const float top = 1 - height * static_cast<float>(number);
        SceneObject& row = widget(box, "Line" + std::to_string(number + 1), {0, top - height}, {1, top});
        label(row, lines_[static_cast<std::size_t>(number)], 30, TextAlignment::MiddleLeft,
              isFine(e) ? colour("#ffb4a2") : colour("#b7e4c7"));
        made_.push_back(row.handle());
        ++number;
    }
}

void SheetPanel::fillMap(const DriveSheet& sheet, SceneObject& box) {
    const auto* rect = box.getComponent<RectTransform>();
    const std::optional<Rect> area = rect ? rect->canvasRect() : std::nullopt;
    // Positions are divided by the box's width and height, so a box without a size gets no map and
    // no markers; the lines are not affected.
    if (!area || area->width <= 0 || area->height <= 0) return;
    const MapFrame frame = frameFor(sheet, *area);
    auto keep = [&](SceneObject& o) { made_.push_back(o.handle()); };

    const TownMap town = collectTownMap(runtime(), sheet.lesson);
    for (const MapRect& road : town.roads) {
        // Roads are drawn upright: the town's streets run north-south and east-west.
        const double turn = road.yaw * 3.14159265358979 / 180;
        // Sides of the upright box around the turned road: 100 m by 8 m at a yaw of 90 degrees
        // becomes 8 m wide and 100 m high.
        const double w = std::abs(std::cos(turn)) * road.sizeX + std::abs(std::sin(turn)) * road.sizeZ;
        const double h = std::abs(std::sin(turn)) * road.sizeX + std::abs(std::cos(turn)) * road.sizeZ;
        Vec2 lo = frame.at(road.centre.x - w / 2, road.centre.z - h / 2);
        Vec2 hi = frame.at(road.centre.x + w / 2, road.centre.z + h / 2);
        // Roads are cut at the map's edge. One lying wholly outside collapses to no width or no
        // height and is skipped below.
        lo = {std::clamp(lo.x, 0.0f, 1.0f), std::clamp(lo.y, 0.0f, 1.0f)};
        hi = {std::clamp(hi.x, 0.0f, 1.0f), std::clamp(hi.y, 0.0f, 1.0f)};
        if (hi.x <= lo.x || hi.y <= lo.y) continue;
        SceneObject& o = widget(box, "Road", lo, hi);
        solid(o, colour("#6c757d"));
        keep(o);
    }

    // Distance is measured from the last point taken, not from the previous sample, so a standing
    // car adds no dots and a crawling one still gets a dot once it is 3 m away.
    const TrackPoint* last = nullptr;
    for (const TrackPoint& t : sheet.track) {
        if (last) {
            const double dx = t.position.x - last->position.x, dz = t.position.z - last->position.z;
            if (dx * dx + dz * dz < kDotSpacing * kDotSpacing) continue;
        }
        last = &t;
        const Vec2 at = frame.at(t.position.x, t.position.z);
        if (!MapFrame::inside(at)) continue;
        SceneObject& o = widget(box, "Route", at, at, {kDotSize, kDotSize});
        solid(o, colour(speedColour(t.kmh)));
        keep(o);
    }

    // Markers over each other are moved to the right until each can be tapped alone.
    std::vector<Vec2> placed;
    int number = 0;
    for (const JournalEntry& e : sheet.entries) {
        if (e.kind != JournalEntry::Kind::Verdict) continue;
        ++number;
        Vec2 at = frame.at(e.position.x, e.position.z);
        const float stepX = kMarkerSize / area->width, stepY = kMarkerSize / area->height;
        at = {std::clamp(at.x, stepX / 2, 1 - stepX / 2), std::clamp(at.y, stepY / 2, 1 - stepY / 2)};
        // The tries are bounded by the number of markers placed, so the search ends even on a
        // crowded map; the marker then goes where the last move put it.
        for (std::size_t tries = 0; tries <= placed.size(); ++tries) {
            const bool covered = std::any_of(placed.begin(), placed.end(), [&](Vec2 p) {
                return std::abs(p.x - at.x) < stepX && std::abs(p.y - at.y) < stepY;
            });
            if (!covered) break;
            at.x += stepX;
            // Past the right edge the search goes on at the left edge, one marker lower, and stays
            // in the bottom row once there. With stepX 0.1, a marker at 0.93 moves to 1.03, which
            // is over 0.95, and so to 0.05.
            if (at.x > 1 - stepX / 2) at = {stepX / 2, std::max(stepY / 2, at.y - stepY)};
        }
        placed.push_back(at);
        SceneObject& marker =
            widget(box, "Marker" + std::to_string(number), at, at, {kMarkerSize, kMarkerSize});
        Image& image = solid(marker, isFine(e) ? colour("#e03131") : colour("#2f9e44"), "ui/button");
        image.raycastTarget = true;
        // The button carries only the verdict's number; Replay() finds the entry again in sheet_,
        // which is the sheet these markers were made from.
        marker.addComponent<Button>().onClick.push_back(
            UiBinding::call(gameObject().handle(), kTypeName, "Replay", OpArg(std::int32_t(number))));
        SceneObject& digits = widget(marker, "Number", {0, 0}, {1, 1});
        label(digits, std::to_string(number), 56, TextAlignment::MiddleCenter, colour("#ffffff"));
        keep(marker);
        markers_.push_back(marker.handle());
    }
}

// Counts verdict entries only: if an entry of another kind lies between two verdicts, number 2 is
// the third entry. Zero or a number past the last verdict matches none and is logged.
void SheetPanel::Replay(int number) {
    int seen = 0;
    const JournalEntry* verdict = nullptr;
    for (const JournalEntry& e : sheet_.entries)
        if (e.kind == JournalEntry::Kind::Verdict && ++seen == number) verdict = &e;
    if (!verdict) {
        runtime().log().error("SheetPanel on " + gameObject().path() + ": the sheet has no verdict " +
                              std::to_string(number) + " to replay");
        return;
    }
    // Started before anything is hidden, so when no frames are held around the verdict the panel
    // stays as it is.
    if (!replay_ || !replay_->start(verdict->time)) {
        runtime().log().warning("SheetPanel: no recorded frames around verdict " + std::to_string(number) +
                                " at " + std::to_string(verdict->time) + " s; nothing to replay");
        return;
    }
    if (SceneObject* panel = byId("sheetPanel")) panel->setActive(false);
    if (SceneObject* replayView = byId("sheetReplay")) replayView->setActive(true);
    putAway_.clear();
    if (Scene* scene = gameObject().scene()) {
        // Looked up directly and not through byId(), so a scene without one of these windows logs
        // no error. Only windows now open are noted, which keeps endReplay() from opening one that
        // was closed.
        for (const char* id : {"pauseWindow", "completeWindow", "failWindow"}) {
            SceneObject* window = scene->findById(id);
            if (window && window->activeSelf()) {
                window->setActive(false);
                putAway_.push_back(window->handle());
            }
        }
    }
}

// Does nothing unless a replay is playing, so Back() and onDisable() may both call it, in either
// order.
void SheetPanel::endReplay() {
    if (!replaying()) return;
    replay_->stop();
    for (const Handle<SceneObject>& h : putAway_)
        if (SceneObject* window = h.get()) window->setActive(true);
    putAway_.clear();
}

void SheetPanel::Back() {
    endReplay();
    if (SceneObject* replayView = byId("sheetReplay")) replayView->setActive(false);
    if (SceneObject* panel = byId("sheetPanel")) panel->setActive(true);
}

}  // namespace kerbside
