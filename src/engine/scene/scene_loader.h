#pragma once
// The scene file loader. A scene file is JSON ("format": "kerbside-scene/1"; the whole
// format is in docs/scene-format.md). Loading has two halves:
//   parse  - any thread: read, parse and check the file against the type registry
//            (structure, known component types and field names, ids, nesting);
//   build  - main thread: make the objects and components and set every field,
//            resolving "#id" references to objects and components.
// Either half refuses a bad file with one message naming the file and the place (line
// and column for bad JSON; object path, component and field otherwise). Nothing is
// half-loaded: a scene that fails to build is thrown away before anything wakes.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kerbside {

class Runtime;
class Scene;
class TypeRegistry;
class Workers;

struct SceneDocument {
    std::string file;  // for messages
    std::string name;
    nlohmann::json root;
};

struct ParseResult {
    std::optional<SceneDocument> document;
    std::string error;
};

inline constexpr std::string_view kSceneFormat = "kerbside-scene/1";
// Deeper trees than this are refused rather than risk the stack.
inline constexpr int kMaxSceneDepth = 128;

// Large files are parsed and checked on several threads, one top-level object at a time
// (scene files keep their bulk in many top-level objects), when the process may use more
// than one core; `parallelFromBytes` is the size from which that pays. Without threads
// the same objects are parsed a slice at a time instead, each slice whole objects of
// about kParseSliceBytes of text, so that a run without threads can take a slice a frame.
inline constexpr std::size_t kParallelParseBytes = 256 * 1024;
inline constexpr std::size_t kMaxParseThreads = 8;
inline constexpr std::size_t kParseSliceBytes = 256 * 1024;
ParseResult parseSceneText(std::string_view text, std::string file, const TypeRegistry& types,
                           std::size_t parallelFromBytes = kParallelParseBytes);
ParseResult parseSceneFile(const std::filesystem::path& path, const TypeRegistry& types);

// One parse taken a part at a time: the reading and the quick scan, the objects (all at
// once over `workers`' threads, or a slice per step without threads), then the check
// of ids and the assembly. Both functions above are one of these taken to its end on
// threads of their own. `types` and `workers` must outlive it.
class SceneParse {
  public:
    SceneParse(const std::filesystem::path& path, const TypeRegistry& types, Workers& workers);
    SceneParse(std::string text, std::string file, const TypeRegistry& types, Workers& workers,
               std::size_t parallelFromBytes = kParallelParseBytes);
    ~SceneParse();
    SceneParse(const SceneParse&) = delete;
    SceneParse& operator=(const SceneParse&) = delete;

    // Does the next part; false once the result is ready.
    bool step();
    bool done() const;
    // The result, after whatever parts are left.
    ParseResult take();

    struct State;

  private:
    std::unique_ptr<State> state_;
};

// The built scene is not running yet; SceneManager starts it.
std::unique_ptr<Scene> buildScene(Runtime& runtime, const SceneDocument& document, int buildIndex,
                                  std::string& error);

}  // namespace kerbside
