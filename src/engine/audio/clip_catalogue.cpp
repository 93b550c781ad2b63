/*
 * Turns a JSON catalogue into checked entries and makes audio clips from them on demand. read()
 * loads the document and parse() checks each entry against the known generators, then resolves
 * aliases; the first fault found in a clip ends the load with a message naming it. install() gives
 * the asset library a maker that sets a clip's length at once and leaves the synthesis to a
 * callback. installClipCatalogue() runs these steps for a runtime and keeps the catalogue as a
 * service.
 */
#include "engine/audio/clip_catalogue.h"

#include <cmath>
#include <fstream>

#include "engine/core/runtime.h"

namespace kerbside {

namespace {

using nlohmann::json;

// The type is tested first because get<double>() throws on a value such as a string.
bool finiteNumber(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

bool checkParams(const json& params, std::string& why) {
    if (!params.is_object()) return (why = "\"params\" must be an object"), false;
    for (const auto& [key, value] : params.items()) {
        // False for an array, which the branch below judges afresh: [200, 400] passes, while []
        // and a nested array fail.
        bool ok = finiteNumber(value);
        if (value.is_array()) {
            ok = !value.empty();
            for (const json& v : value) ok = ok && finiteNumber(v);
        }
        if (!ok)
            return (why = "parameter \"" + key + "\" must be a number or a non-empty array of numbers"),
                   false;
    }
    return true;
}

// Keys left out keep the defaults of Entry. On failure `out` may be half filled, so the caller
// must discard it.
bool readEntry(const std::string& name, const json& e, ClipCatalogue::Entry& out, std::string& why) {
    if (!e.is_object()) return (why = "an entry must be an object"), false;
    // Refusing unknown keys reports a misspelling such as "peakdb", which would otherwise leave
    // the default in place unnoticed.
    for (const auto& [key, value] : e.items())
        if (key != "generator" && key != "seconds" && key != "peakDb" && key != "loop" && key != "params")
            return (why = "unknown key \"" + key + "\""), false;
    out.name = name;
    if (!e.contains("generator") || !e["generator"].is_string())
        return (why = "\"generator\" must be a name"), false;
    out.generator = e["generator"].get<std::string>();
    if (!synth::findGenerator(out.generator))
        return (why = "no generator \"" + out.generator + "\" (there are " + synth::generatorNames() + ")"),
               false;
    // contains() must come first: operator[] on a const json has no defined result for a missing
    // key. A length of 0 is refused and 60 is accepted.
    if (!e.contains("seconds") || !finiteNumber(e["seconds"]) || e["seconds"].get<double>() <= 0 ||
        e["seconds"].get<double>() > 60)
        return (why = "\"seconds\" must be a number above 0 and at most 60"), false;
    out.seconds = e["seconds"].get<double>();
    if (e.contains("peakDb")) {
        if (!finiteNumber(e["peakDb"]) || e["peakDb"].get<double>() > 0 || e["peakDb"].get<double>() < -60)
            return (why = "\"peakDb\" must be a number from -60 to 0"), false;
        out.peakDb = e["peakDb"].get<double>();
    }
    if (e.contains("loop")) {
        if (!e["loop"].is_boolean()) return (why = "\"loop\" must be true or false"), false;
        out.loop = e["loop"].get<bool>();
    }
    if (e.contains("params")) {
        if (!checkParams(e["params"], why)) return false;
        out.params = e["params"];
    }
    return true;
}

}  // namespace

std::optional<ClipCatalogue> ClipCatalogue::parse(const json& document, std::string& error) {
    // is_object() guards value(), which throws when called on anything but an object.
    if (!document.is_object() || document.value("format", "") != "kerbside-clips/1") {
        error = "the clip catalogue must be an object with \"format\": \"kerbside-clips/1\"";
        return std::nullopt;
    }
    if (!document.contains("clips") || !document["clips"].is_object()) {
        error = "the clip catalogue needs a \"clips\" object";
        return std::nullopt;
    }
    ClipCatalogue catalogue;
    const json& clips = document["clips"];
    // Plain entries first, then the aliases, which copy one.
    for (const auto& [name, e] : clips.items()) {
        // An entry that is not an object goes on to readEntry(), which refuses it with a message.
        if (e.is_object() && e.contains("sameAs")) continue;
        std::string why;
        Entry entry;
        if (name.empty() || !readEntry(name, e, entry, why)) {
            error = "clip \"" + name + "\": " + (name.empty() ? "a clip needs a name" : why);
            return std::nullopt;
        }
        catalogue.entries_[name] = std::move(entry);
    }
    // With the plain entries already stored, an alias can name one that comes after it in the
    // document.
    for (const auto& [name, e] : clips.items()) {
        if (!e.is_object() || !e.contains("sameAs")) continue;
        const json& target = e["sameAs"];
        const Entry* original = target.is_string() ? catalogue.find(target.get<std::string>()) : nullptr;
        // The size check stops an alias from overriding settings such as "seconds", which would
        // otherwise be ignored.
        if (e.size() != 1 || !original) {
            error =
                "clip \"" + name + "\": \"sameAs\" must be the only key and name a clip described in full";
            return std::nullopt;
        }
        Entry copy = *original;
        copy.name = name;
        catalogue.entries_[name] = std::move(copy);
    }
    return catalogue;
}

std::optional<ClipCatalogue> ClipCatalogue::read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    json document = json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return std::nullopt;
    }
    auto catalogue = parse(document, error);
    if (!catalogue) error = file.string() + ": " + error;
    return catalogue;
}

const ClipCatalogue::Entry* ClipCatalogue::find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

// A generator that cannot be found gives silence of the entry's full length.
AudioClip::Samples ClipCatalogue::synthesise(const Entry& entry) {
    const synth::Generator generate = synth::findGenerator(entry.generator);
    const std::size_t frames = synth::frameCount(entry.seconds);
    AudioClip::Samples samples =
        generate ? generate(synth::ClipParams(entry.params), frames) : AudioClip::Samples{};
    // Pads or cuts the result to the exact frame count, which is also the length install() gives
    // the clip. Samples that are not finite are zeroed before normalise() so that it does not see
    // them.
    samples.resize(frames, 0.0f);
    for (float& s : samples)
        if (!std::isfinite(s)) s = 0;
    synth::normalise(samples, entry.peakDb);
    return samples;
}

void ClipCatalogue::install(AssetLibrary& assets) const {
    // The maker shares its own copy of the entries, so it does not depend on this catalogue's
    // lifetime; installClipCatalogue() moves the catalogue away right after installing it.
    auto entries = std::make_shared<const std::map<std::string, Entry>>(entries_);
    assets.setMaker<AudioClip>([entries](AudioClip& clip) {
        auto it = entries->find(clip.name());
        if (it == entries->end()) return false;
        const Entry& entry = it->second;
        // The length comes from the whole number of frames rather than from entry.seconds, so it
        // matches the samples made later.
        clip.setSynth(static_cast<double>(synth::frameCount(entry.seconds)) / synth::kRate,
                      [entry] { return synthesise(entry); });
        return true;
    });
}

void ClipCatalogue::synthesiseAll(AssetLibrary& assets) const {
    for (const auto& [name, entry] : entries_) assets.get<AudioClip>(name)->samples();
}

bool installClipCatalogue(Runtime& runtime, const std::filesystem::path& file) {
    std::string error;
    auto catalogue = ClipCatalogue::read(file, error);
    if (!catalogue) {
        runtime.log().error("Clip catalogue: " + error + "; the game has no sounds");
        return false;
    }
    // install() must run before the move below, which takes the entries out of the local
    // catalogue. On a failed read neither step is reached.
    catalogue->install(runtime.assets());
    runtime.service<ClipCatalogue>() = std::move(*catalogue);
    return true;
}

}  // namespace kerbside
