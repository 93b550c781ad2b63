#pragma once
// ClipCatalogue: every sound the game has, as data (content/audio/clips.json): each
// clip's name, generator (synth/generators.h), length, loudness and parameters. Once
// installed in a runtime, a scene naming a clip the catalogue lacks is refused at load,
// naming the object and the clip; each clip is synthesised the first time it is asked
// for (synthesiseAll() does them all, as the windowed program does at start).
//
//   {"format": "kerbside-clips/1",
//    "clips": {"car/horn": {"generator": "horn", "seconds": 0.8, "peakDb": -3,
//                           "loop": false, "params": {"lowHz": 415}},
//              "click": {"sameAs": "ui/next"}}}

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth/generators.h"

namespace kerbside {

class AssetLibrary;
class Runtime;

class ClipCatalogue {
  public:
    struct Entry {
        std::string name;
        std::string generator;
        double seconds = 1;
        double peakDb = -3;
        bool loop = false;
        nlohmann::json params = nlohmann::json::object();
    };

    // Null with `error` set (naming the clip and the fault) when the text is no
    // catalogue.
    static std::optional<ClipCatalogue> parse(const nlohmann::json& document, std::string& error);
    static std::optional<ClipCatalogue> read(const std::filesystem::path& file, std::string& error);

    const Entry* find(const std::string& name) const;
    const std::map<std::string, Entry>& entries() const { return entries_; }
    // The samples of one entry, normalised to its peak.
    static AudioClip::Samples synthesise(const Entry& entry);

    // Makes the catalogue the maker of the runtime's clips (AssetLibrary::setMaker).
    void install(AssetLibrary& assets) const;
    // Synthesises every clip now.
    void synthesiseAll(AssetLibrary& assets) const;

  private:
    std::map<std::string, Entry> entries_;
};

// Reads `file` and installs it in `runtime` (kept as the service ClipCatalogue); an unreadable or bad
// catalogue is logged as an error and leaves the runtime without one (false).
bool installClipCatalogue(Runtime& runtime, const std::filesystem::path& file);

}  // namespace kerbside
