/*
 * Turns each declared field of a component into JSON and compares that with the field's limits, so
 * one set of rules serves fields of different C++ types. A Checker lives for one pass: it visits
 * the fields in order, and its helpers append to a shared list of problems. The component is only
 * read, and a problem found does not stop the checks after it.
 */
#include "engine/core/reflect/field_check.h"

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

namespace {

using nlohmann::json;

std::string entry(const FieldInfo& f, std::size_t i) {
    return f.name + "[" + std::to_string(i) + "]";
}

class Checker {
  public:
    explicit Checker(const Component& component) : component_(component), type_(component.typeInfo()) {}

    std::vector<std::string> run() {
        for (const FieldInfo& f : type_.fields()) check(f, f.write(component_));
        // The list is moved out of the member, so a Checker is good for one run.
        return std::move(problems_);
    }

  private:
    // The name must be that of a field the type declares, because the lookup result is used
    // directly.
    std::size_t sizeOf(const std::string& field) const {
        return type_.field(field)->write(component_).size();
    }

    // Only a shortage is a problem; an array with more entries than needed passes.
    void needs(const FieldInfo& f, std::size_t has, std::size_t needed) {
        if (has < needed)
            problems_.push_back(f.name + " has " + std::to_string(has) + " entries, needs " +
                                std::to_string(needed) + " (" + f.limits.indexedBecause + ")");
    }

    // Both bounds are inclusive and either may be absent. Values that are not numbers are passed
    // over.
    void inRange(const std::string& where, const json& v, const FieldLimits& l) {
        if (!v.is_number()) return;
        const double d = v.get<double>();
        if ((l.min && d < *l.min) || (l.max && d > *l.max))
            problems_.push_back(where + " is " + numberText(d) + ", outside " + rangeText(l));
    }

    void check(const FieldInfo& f, const json& value) {
        const FieldLimits& l = f.limits;
        // A vector or colour is also a JSON array, but its kind is not Array, so it is not checked
        // entry by entry.
        const bool array = f.type.kind == FieldKind::Array && value.is_array();
        if (array && !l.indexedBecause.empty()) {
            // A fixed count and the size of another array are separate demands, so one field can
            // be reported for both.
            if (l.count) needs(f, value.size(), *l.count);
            if (!l.countOf.empty()) needs(f, value.size(), sizeOf(l.countOf));
        }
        if (array && !l.indexes.empty()) {
            const std::size_t size = sizeOf(l.indexes);
            for (std::size_t i = 0; i < value.size(); ++i) {
                const json& v = value[i];
                if (!v.is_number_integer()) continue;
                const auto index = v.get<std::int64_t>();
                // With 3 entries in the indexed array, 0 to 2 pass while -1 and 3 are reported.
                // The sign is tested before the cast to unsigned.
                if (index < 0 || static_cast<std::uint64_t>(index) >= size)
                    problems_.push_back(entry(f, i) + " is " + l.indexNoun + " " + std::to_string(index) +
                                        ", but " + l.indexes + " has " + std::to_string(size) + " entries");
            }
        }
        if (l.min || l.max) {
            if (array)
                for (std::size_t i = 0; i < value.size(); ++i) inRange(entry(f, i), value[i], l);
            else
                inRange(f.name, value, l);
        }
        // An unset reference is written as null, which is what is looked for here. An empty array
        // has no null entry and so passes.
        if (l.required && f.type.refers()) {
            if (!array && value.is_null()) problems_.push_back(f.name + " is not set");
            if (array)
                for (std::size_t i = 0; i < value.size(); ++i)
                    if (value[i].is_null()) problems_.push_back(entry(f, i) + " is not set");
        }
    }

    const Component& component_;
    const TypeInfo& type_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> checkFieldLimits(const Component& component) {
    return Checker(component).run();
}

}  // namespace kerbside
