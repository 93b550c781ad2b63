/*
 * Reads the art catalogue's JSON, checks it, and hands out meshes, textures and materials by name.
 * `load` passes the file's text to `parse`, which gathers problems in a `Faults` list instead of
 * stopping at the first, and returns a catalogue only when that list stays empty. Mesh and texture
 * entries then hold a generator pointer and their own JSON; the piece itself is made under `lock_`
 * at the first request. After `parse` no map gains or loses an entry, so the pointers handed out
 * last as long as the catalogue.
 */
#include "engine/render/art/art_catalogue.h"

#include <fstream>
#include <sstream>

namespace kerbside::art {

using nlohmann::json;

namespace {

constexpr const char* kFormat = "kerbside-art/1";

// Collects problems so that one load can report them together. The text has one fault a line and
// no newline at the end, as in `catalogue.json: material "Sign30": field "unlit": must be true or
// false`.
class Faults {
  public:
    explicit Faults(std::string file) : file_(std::move(file)) {}
    void add(const std::string& where, const std::string& what) {
        lines_.push_back(file_ + ": " + where + ": " + what);
    }
    bool empty() const { return lines_.empty(); }
    std::string text() const {
        std::string out;
        for (const std::string& line : lines_) out += (out.empty() ? "" : "\n") + line;
        return out;
    }

  private:
    std::string file_;
    std::vector<std::string> lines_;
};

// The result points into `all` and ends up stored in the catalogue, so that list must outlive the
// catalogue and must not grow or move meanwhile. Null means no such name.
template <class Generator>
const Generator* findGenerator(const std::vector<Generator>& all, const std::string& name) {
    for (const Generator& g : all)
        if (g.name == name) return &g;
    return nullptr;
}

template <class Generator>
std::string generatorList(const std::vector<Generator>& all) {
    std::string out;
    for (const Generator& g : all) out += (out.empty() ? "" : ", ") + g.name;
    return out;
}

// One generated entry: its generator is known and every parameter suits it.
template <class Generator>
const Generator* checkGenerated(const std::vector<Generator>& all, const std::string& where,
                                const json& entry, Faults& faults) {
    if (!entry.is_object()) {
        faults.add(where, "must be an object with a \"generator\"");
        return nullptr;
    }
    const auto named = entry.find("generator");
    if (named == entry.end() || !named->is_string()) {
        faults.add(where, "has no \"generator\" (one of " + generatorList(all) + ")");
        return nullptr;
    }
    const Generator* generator = findGenerator(all, named->get<std::string>());
    if (!generator) {
        faults.add(where, "unknown generator \"" + named->get<std::string>() + "\" (one of " +
                              generatorList(all) + ")");
        return nullptr;
    }
    // Faults are noted and the loop goes on, so an entry with two bad fields yields two lines. A
    // parameter the entry leaves out is no fault here; the maker later gets the specs along with
    // the entry.
    bool good = true;
    for (const auto& [key, value] : entry.items()) {
        if (key == "generator" || key == "about") continue;
        const ParamSpec* spec = nullptr;
        for (const ParamSpec& s : generator->params)
            if (s.name == key) spec = &s;
        if (!spec) {
            std::string known;
            for (const ParamSpec& s : generator->params) known += (known.empty() ? "" : ", ") + s.name;
            faults.add(where, "field \"" + key + "\": " + generator->name +
                                  " has no such parameter (it has " + (known.empty() ? "none" : known) + ")");
            good = false;
        } else if (std::optional<std::string> fault = checkParam(*spec, value)) {
            faults.add(where, "field \"" + key + "\": " + *fault);
            good = false;
        }
    }
    return good ? generator : nullptr;
}

// Fields the entry leaves out keep the defaults of `MaterialDesc`.
std::optional<MaterialDesc> readMaterial(const std::string& where, const json& entry, const json& textures,
                                         Faults& faults) {
    if (!entry.is_object()) {
        faults.add(where, "must be an object");
        return std::nullopt;
    }
    MaterialDesc desc;
    bool good = true;
    for (const auto& [key, value] : entry.items()) {
        const std::string field = "field \"" + key + "\": ";
        if (key == "about") continue;
        if (key == "color" || key == "emission") {
            const std::optional<Color> c = parseColor(value);
            if (!c) {
                faults.add(where,
                           field + "must be a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] in 0..1");
                good = false;
            } else {
                (key == "color" ? desc.color : desc.emission) = *c;
            }
        } else if (key == "texture") {
            // The name is looked up in the raw JSON section, not among the accepted textures, so a
            // texture with a fault of its own does not cause a second one at the materials that
            // use it.
            if (!value.is_string() || !textures.is_object() || !textures.contains(value.get<std::string>())) {
                faults.add(where, field + "must name a texture of the catalogue");
                good = false;
            } else {
                desc.texture = value.get<std::string>();
            }
        } else if (key == "transparent" || key == "unlit") {
            if (!value.is_boolean()) {
                faults.add(where, field + "must be true or false");
                good = false;
            } else {
                (key == "transparent" ? desc.transparent : desc.unlit) = value.get<bool>();
            }
        } else {
            faults.add(where, field + "a material has color, texture, emission, transparent and unlit");
            good = false;
        }
    }
    if (good) return desc;
    return std::nullopt;
}

// The maps are ordered, so the names come out sorted.
template <class Map>
std::vector<std::string> keysOf(const Map& map) {
    std::vector<std::string> out;
    for (const auto& [name, entry] : map) out.push_back(name);
    return out;
}

}  // namespace

// `error` may be null. A file that cannot be opened is reported by its path as given; faults in
// the text carry just the file name.
std::unique_ptr<ArtCatalogue> ArtCatalogue::load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = file.string() + ": cannot read the art catalogue";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.filename().string(), error);
}

std::unique_ptr<ArtCatalogue> ArtCatalogue::parse(const std::string& text, const std::string& fileName,
                                                  std::string* error) {
    Faults faults(fileName);
    // With exceptions switched off, bad JSON gives a discarded value, tested next. Nothing in it
    // could be checked, so the parse ends there.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = fileName + ": not a JSON object";
        return nullptr;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "format" && key != "about" && key != "meshes" && key != "textures" && key != "materials")
            faults.add(key, "unknown key (a catalogue has format, meshes, textures and materials)");
    }
    if (doc.value("format", std::string()) != kFormat)
        faults.add("format", std::string("must be \"") + kFormat + "\"");
    // Indexing a const JSON object with a missing key is undefined, hence the `contains` tests. An
    // absent section reads as this empty object, which makes it valid with no entries. It has to
    // be a named local, because the references below may bind to it.
    const json none = json::object();
    const json& meshes = doc.contains("meshes") ? doc["meshes"] : none;
    const json& textures = doc.contains("textures") ? doc["textures"] : none;
    const json& materials = doc.contains("materials") ? doc["materials"] : none;
    // A section of the wrong kind is faulted once here and then skipped by the `is_object` tests
    // below, so the other sections still get checked.
    for (const auto& [section, value] : {std::pair{"meshes", &meshes}, std::pair{"textures", &textures},
                                         std::pair{"materials", &materials}}) {
        if (!value->is_object()) faults.add(section, "must be an object of named entries");
    }

    auto catalogue = std::unique_ptr<ArtCatalogue>(new ArtCatalogue());
    if (meshes.is_object()) {
        for (const auto& [name, entry] : meshes.items()) {
            // The entry's JSON is copied in, since `doc` dies with this call, and the null marks a
            // mesh not yet made.
            if (const MeshGenerator* g =
                    checkGenerated(meshGenerators(), "mesh \"" + name + "\"", entry, faults))
                catalogue->meshes_[name] = {g, entry, nullptr};
        }
    }
    if (textures.is_object()) {
        for (const auto& [name, entry] : textures.items()) {
            if (const TextureGenerator* g =
                    checkGenerated(textureGenerators(), "texture \"" + name + "\"", entry, faults))
                catalogue->textures_[name] = {g, entry, nullptr};
        }
    }
    if (materials.is_object()) {
        for (const auto& [name, entry] : materials.items()) {
            if (std::optional<MaterialDesc> desc =
                    readMaterial("material \"" + name + "\"", entry, textures, faults))
                catalogue->materials_[name] = *desc;
        }
    }
    // One fault anywhere drops the whole catalogue, including the entries that passed.
    if (!faults.empty()) {
        if (error) *error = faults.text();
        return nullptr;
    }
    return catalogue;
}

// The lock is held while the generator runs, so two threads asking for the same mesh make it once.
// It also covers textures: a slow piece holds up the others, and a generator that called back into
// `mesh` or `texture` would deadlock, as a `std::mutex` is not recursive.
const MeshData* ArtCatalogue::mesh(std::string_view name) {
    std::lock_guard guard(lock_);
    const auto found = meshes_.find(name);
    if (found == meshes_.end()) return nullptr;
    MeshEntry& e = found->second;
    if (!e.made)
        e.made = std::make_unique<MeshData>(e.generator->make(Params(e.params, e.generator->params)));
    return e.made.get();
}

const TextureData* ArtCatalogue::texture(std::string_view name) {
    std::lock_guard guard(lock_);
    const auto found = textures_.find(name);
    if (found == textures_.end()) return nullptr;
    TextureEntry& e = found->second;
    // `made` is set only once the generator has returned; if it throws, the entry stays unmade and
    // the next request tries again.
    if (!e.made)
        e.made = std::make_unique<TextureData>(e.generator->make(Params(e.params, e.generator->params)));
    return e.made.get();
}

// No lock is taken, because `materials_` is filled in `parse` and not changed afterwards.
const MaterialDesc* ArtCatalogue::material(std::string_view name) {
    const auto found = materials_.find(name);
    return found == materials_.end() ? nullptr : &found->second;
}

std::vector<std::string> ArtCatalogue::meshNames() const {
    return keysOf(meshes_);
}
std::vector<std::string> ArtCatalogue::textureNames() const {
    return keysOf(textures_);
}
std::vector<std::string> ArtCatalogue::materialNames() const {
    return keysOf(materials_);
}

std::filesystem::path gameArtFile(const std::filesystem::path& folder) {
    return folder / "art" / "catalogue.json";
}

std::unique_ptr<ArtSource> loadGameArt(const std::filesystem::path& folder, std::string* error) {
    return ArtCatalogue::load(gameArtFile(folder), error);
}

}  // namespace kerbside::art
