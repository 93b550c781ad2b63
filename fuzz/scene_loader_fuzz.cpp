// Fuzzes the scene file loader: any bytes are read as scene text against a registry
// that knows a component with a field of every kind a scene can set, and whatever
// parses is built and thrown away. A damaged or hostile scene file must be refused
// with a message, never crash, leak or hit undefined behaviour. The quick JSON reader is
// held to nlohmann's parser on every input as well.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/json_quick_read.h"
#include "engine/engine.h"
#include "engine/scene/scene_loader.h"

namespace kerbside {
namespace {

class ProbeClip : public Asset {
  public:
    static constexpr const char* kAssetKind = "clip";
};

class Probe : public Component {
  public:
    static constexpr const char* kTypeName = "Probe";
    static void reflect(TypeBuilder<Probe>& t) {
        t.field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("on", &Probe::on)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("target", &Probe::target)
            .field("peer", &Probe::peer)
            .field("steps", &Probe::steps)
            .field("horn", &Probe::horn);
    }

    int count = 0;
    float speed = 0;
    std::string label;
    bool on = false;
    Vec3 offset{0, 0, 0};
    Color tint;
    Handle<SceneObject> target;
    Handle<Probe> peer;
    std::vector<int> steps;
    std::shared_ptr<ProbeClip> horn;
};

Runtime& fuzzRuntime() {
    static Engine engine;
    static Runtime& runtime = engine.runtime();
    static const bool registered = (runtime.types().ensure<Probe>(), true);
    (void)registered;
    return runtime;
}

}  // namespace
}  // namespace kerbside

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kerbside;
    Runtime& runtime = fuzzRuntime();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The quick reader must read nothing the full parser would not, and read it the same.
    if (nlohmann::json quick; quickReadJson(text, quick)) {
        nlohmann::json full = nlohmann::json::parse(text, nullptr, false);
        if (full.is_discarded() || full.dump() != quick.dump()) __builtin_trap();
    }
    ParseResult parsed = parseSceneText(text, "fuzz.json", runtime.types());
    if (!parsed.document) return 0;
    // Building resolves the references and sets the fields; the scene is then dropped.
    std::string error;
    buildScene(runtime, *parsed.document, 0, error);
    return 0;
}
