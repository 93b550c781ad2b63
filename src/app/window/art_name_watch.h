#pragma once
// ArtNameWatch: checks each scene the window shows against the art once, as it becomes
// the active scene, so a mesh or material name the art lacks is logged as an error
// naming the object and the name (art_check.h) rather than quietly drawing nothing.
// The windowed program calls it after every frame; a scene is known by its id, so a
// scene loaded again is checked again and one kept running is not.

#include <cstdint>
#include <optional>

namespace kerbside {
class Log;
class LoadedScenes;
namespace art {
class ArtSource;
}

class ArtNameWatch {
  public:
    // Checks the active scene if it is new since the last call; returns how many names
    // were missing from it (0 when nothing new was checked).
    std::size_t afterFrame(const LoadedScenes& scenes, art::ArtSource& art, Log& log);

  private:
    std::optional<std::uint32_t> checked_;
};

}  // namespace kerbside
