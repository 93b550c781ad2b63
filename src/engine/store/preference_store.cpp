/*
 * Keeps typed preferences in a map and gives subclasses a persist hook. Reads are answered from
 * the map alone; set changes the map first and then calls persist, which does nothing in this base
 * class, so a plain store lives only in memory. Snapshots and key comparison work on the same map.
 */
#include "engine/store/preference_store.h"

#include <algorithm>
#include "engine/core/bit_cast.h"

namespace kerbside {

PrefType prefTypeOf(const PrefValue& value) {
    if (std::holds_alternative<std::int32_t>(value)) return PrefType::Int;
    if (std::holds_alternative<float>(value)) return PrefType::Float;
    return PrefType::String;
}

std::string_view prefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "string";
}

PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

void PreferenceStore::persist(const std::string&, const PrefValue&) {}

void PreferenceStore::endFrame() {}

template <typename T>
const T* PreferenceStore::lookup(std::string_view key) const {
    auto it = values_.find(key);
    // Null stands for both a missing key and a value of another type, so getInt on a key that
    // holds a float returns the fallback and converts nothing.
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
    const auto* value = lookup<std::int32_t>(key);
    return value != nullptr ? *value : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    const auto* value = lookup<float>(key);
    return value != nullptr ? *value : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    const auto* value = lookup<std::string>(key);
    return value != nullptr ? *value : std::string(fallback);
}

std::optional<PrefValue> PreferenceStore::find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::unique_ptr<PreferenceStore> PreferenceStore::snapshot() const {
    std::unique_ptr<PreferenceStore> copy = inMemory();
    // The copy is a plain in-memory store whatever this one is, so later sets on it change nothing
    // here and are not persisted.
    copy->copyValuesOf(*this);
    return copy;
}

namespace {

// Byte for byte: a float is the same only with the same bits (a NaN equals itself, -0 is
// not 0).
bool sameBytes(const PrefValue& a, const PrefValue& b) {
    const float* x = std::get_if<float>(&a);
    const float* y = std::get_if<float>(&b);
    if (x && y) return bitCast<std::uint32_t>(*x) == bitCast<std::uint32_t>(*y);
    // Variant equality compares the held type too, so the int 1 and the float 1 count as
    // different.
    return a == b;
}

}  // namespace

std::vector<std::string> PreferenceStore::keysDifferingFrom(const PreferenceStore& other) const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values_) {
        const auto it = other.values_.find(key);
        if (it == other.values_.end() || !sameBytes(it->second, value)) keys.push_back(key);
    }
    // The first loop covers keys held here, changed or missing in the other store; this one adds
    // only keys the other store has alone, so no key is listed twice.
    for (const auto& [key, value] : other.values_)
        if (!values_.contains(key)) keys.push_back(key);
    // Puts the keys from both loops into one order that does not depend on how either map
    // iterates.
    std::sort(keys.begin(), keys.end());
    return keys;
}

void PreferenceStore::set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    // The value has been moved into the map, so persist is given the stored key and value, not the
    // emptied parameter. It is called on every set, even when the value is unchanged.
    persist(it->first, it->second);
}

}  // namespace kerbside
