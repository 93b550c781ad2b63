#pragma once
// The art a scene names, checked against an art source when the scene loads: every
// mesh renderer's mesh and materials (objects and prefabs alike). A name the source
// lacks would draw nothing; each is reported with the object's path and the name.

#include <string>
#include <vector>

namespace kerbside {
class Log;
class Scene;
}  // namespace kerbside

namespace kerbside::art {

class ArtSource;

// Every name the source lacks, one message each ("/Roads/RoadNS0: MeshRenderer names
// the mesh \"roads/x\", which the art has not got").
std::vector<std::string> findMissingArt(const Scene& scene, ArtSource& art);
// The same, each logged as an error; returns how many there were.
std::size_t checkArtNames(const Scene& scene, ArtSource& art, Log& log);

}  // namespace kerbside::art
