/*
 * Walks a finished object tree and swaps each "rect" for a RectTransform component. expandTree
 * visits an object before its children and builds the path used in messages, while rectTransform
 * recognises the three forms by their shape and keys. The first malformed rect stops the walk,
 * with the objects before it already converted, so the tree is of use only after success.
 */
#include "rect_sugar.h"

#include <algorithm>

#include "json_member.h"

namespace kerbside::builder {
namespace {

bool isNumbers(const Json& v, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    return std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); });
}

// One object's "rect" as its RectTransform; false with `error` when the rect is malformed.
bool rectTransform(Json& object, std::string& error) {
    // A copy, because the fields are still read from it after the key has been erased from the
    // object.
    const Json rect = object["rect"];
    object.erase("rect");
    Json fields = Json::object();
    auto twoOf = [&](const Json& v, std::size_t from) { return Json::array({v[from], v[from + 1]}); };
    // [0, 0.5, 1, 1] becomes anchorMin [0, 0.5] and anchorMax [1, 1]; a size delta of zero makes
    // the widget match its anchors exactly.
    if (isNumbers(rect, 4)) {
        fields["anchorMin"] = twoOf(rect, 0);
        fields["anchorMax"] = twoOf(rect, 2);
        fields["sizeDelta"] = Json::array({0, 0});
    } else if (rect.is_object() && rect.contains("anchors") && hasOnly(rect, {"anchors", "inset"}) &&
               isNumbers(rect["anchors"], 4)) {
        fields["anchorMin"] = twoOf(rect["anchors"], 0);
        fields["anchorMax"] = twoOf(rect["anchors"], 2);
        // Without an inset all four stay 0, which gives the same size as the plain array form.
        double l = 0, b = 0, r = 0, t = 0;
        if (rect.contains("inset")) {
            if (!isNumbers(rect["inset"], 4)) {
                error = "\"inset\" is [left, bottom, right, top]";
                return false;
            }
            l = rect["inset"][0].get<double>();
            b = rect["inset"][1].get<double>();
            r = rect["inset"][2].get<double>();
            t = rect["inset"][3].get<double>();
        }
        // With the pivot in the middle, the rect's centre moves by half the difference of
        // the insets and its size shrinks by their sum.
        fields["anchoredPosition"] = Json::array({(l - r) / 2, (b - t) / 2});
        // An inset of [10, 20, 30, 40] gives position (-10, -10) and size delta (-40, -60).
        fields["sizeDelta"] = Json::array({-(l + r), -(b + t)});
    } else if (rect.is_object() && rect.contains("anchor") &&
               hasOnly(rect, {"anchor", "size", "pos", "pivot"}) && isNumbers(rect["anchor"], 2)) {
        // Both anchors are the same point, so the size delta is the widget's full size, 100 by 100
        // when none is given.
        fields["anchorMin"] = rect["anchor"];
        fields["anchorMax"] = rect["anchor"];
        if (rect.contains("pivot")) fields["pivot"] = rect["pivot"];
        fields["anchoredPosition"] = rect.contains("pos") ? rect["pos"] : Json::array({0, 0});
        fields["sizeDelta"] = rect.contains("size") ? rect["size"] : Json::array({100, 100});
    } else {
        error =
            "\"rect\" is [x0, y0, x1, y1], {\"anchors\": [...], \"inset\": [...]} or "
            "{\"anchor\": [x, y], \"size\": [w, h], \"pos\": [x, y], \"pivot\": [x, y]}";
        return false;
    }
    Json components = object.contains("components") ? object["components"] : Json::array();
    if (!components.is_array()) {
        error = "\"components\" is an array";
        return false;
    }
    // Goes in front of the components the object already has, which keep their order.
    components.insert(components.begin(), Json{{"type", "RectTransform"}, {"fields", fields}});
    object["components"] = components;
    return true;
}

bool expandTree(Json& objects, const std::string& parent, std::string& error) {
    if (!objects.is_array()) return true;  // the loader names a malformed tree
    for (Json& object : objects) {
        // Entries that are not objects are passed over here, not reported.
        if (!object.is_object()) continue;
        const std::string path =
            parent + "/" +
            (object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>()
                                                                   : std::string("?"));
        // rectTransform knows only the reason; the object's path is put in front here, such as
        // "/Canvas/Panel", with "?" for an object without a name.
        if (object.contains("rect") && !rectTransform(object, error)) {
            error = path + ": " + error;
            return false;
        }
        if (object.contains("children") && !expandTree(object["children"], path, error)) return false;
    }
    return true;
}

}  // namespace

bool expandRects(Json& objects, std::string& error) {
    return expandTree(objects, "", error);
}

}  // namespace kerbside::builder
