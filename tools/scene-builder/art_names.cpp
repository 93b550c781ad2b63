/*
 * Walks a built scene's objects and collects a fault for each mesh or material name that the art
 * catalogue lacks. withArtChecks() loads the catalogue and hands each top-level object to an
 * ArtNameCheck, which descends through components and children. Faults are appended to the
 * caller's list rather than stopping the walk, so one run reports them all.
 */
#include "art_names.h"

#include "engine/render/art/art_catalogue.h"

namespace kerbside::builder {
namespace {

constexpr std::string_view kMaterial = "material:";

// Holds references only: the catalogue and the fault list must outlive it, and the faults land
// directly in the list given.
class ArtNameCheck {
  public:
    ArtNameCheck(const art::ArtCatalogue& art, std::vector<std::string>& faults)
        : art_(art), faults_(faults) {}

    // Paths grow on the way down: a "Wheel" inside a top-level "Car" is "/Car/Wheel", and an
    // object without a text name shows as "?". Parts of an unexpected shape are skipped, not
    // reported.
    void object(const Json& o, const std::string& parent) {
        if (!o.is_object()) return;
        const std::string path =
            parent + "/" + (o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "?");
        if (o.contains("components") && o["components"].is_array()) {
            for (const Json& c : o["components"]) {
                if (!c.is_object()) continue;
                const std::string type = c.value("type", std::string("?"));
                const Json fields = c.value("fields", Json::object());
                if (type == "MeshRenderer") meshOf(fields, path);
                for (const auto& [field, value] : fields.items())
                    materials(value, path + ": " + type + "." + field);
            }
        }
        if (o.contains("children") && o["children"].is_array())
            for (const Json& child : o["children"]) object(child, path);
    }

  private:
    void meshOf(const Json& fields, const std::string& path) {
        const auto mesh = fields.find("mesh");
        if (mesh == fields.end() || !mesh->is_string() || mesh->get<std::string>().empty()) {
            faults_.push_back(path + ": MeshRenderer.mesh: names no mesh");
        } else if (!art_.hasMesh(mesh->get<std::string>())) {
            faults_.push_back(path + ": MeshRenderer.mesh: the art catalogue has no mesh \"" +
                              mesh->get<std::string>() + "\"");
        }
    }

    // Every "material:..." text in a field's value, in lists too.
    void materials(const Json& value, const std::string& where) {
        // The index goes into the message, as in "MeshRenderer.materials[1]", and lists inside
        // lists add one each. Objects inside a value are not searched.
        if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i)
                materials(value[i], where + "[" + std::to_string(i) + "]");
        } else if (value.is_string()) {
            const std::string text = value.get<std::string>();
            if (!text.starts_with(kMaterial)) return;
            const std::string name = text.substr(kMaterial.size());
            if (!art_.hasMaterial(name))
                faults_.push_back(where + ": the art catalogue has no material \"" + name + "\"");
        }
    }

    const art::ArtCatalogue& art_;
    std::vector<std::string>& faults_;
};

}  // namespace

std::vector<std::string> withArtChecks(std::vector<std::string> faults, const Json& scene,
                                       const std::filesystem::path& content) {
    std::string error;
    // Without a catalogue no name can be judged, so a failed load adds a single fault and ends the
    // check.
    const std::unique_ptr<art::ArtCatalogue> art = art::ArtCatalogue::load(art::gameArtFile(content), &error);
    if (!art) {
        faults.push_back("the art catalogue is refused: " + error);
        return faults;
    }
    // The check writes into this function's own copy of the list, so new faults follow those
    // passed in, with objects before prefabs.
    ArtNameCheck check(*art, faults);
    for (const char* list : {"objects", "prefabs"}) {
        if (!scene.contains(list) || !scene[list].is_array()) continue;
        for (const Json& o : scene[list]) check.object(o, "");
    }
    return faults;
}

}  // namespace kerbside::builder
