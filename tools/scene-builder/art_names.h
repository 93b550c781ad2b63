#pragma once
// The art a built scene names, checked against the game's art catalogue
// (content/art/catalogue.json): every mesh renderer's mesh and materials, and every
// other "material:..." field (the sky materials). A name the catalogue lacks fails the
// build, naming the object's path, the field and the name.

#include <filesystem>
#include <string>
#include <vector>

#include "expression.h"

namespace kerbside::builder {

// `faults` with the art faults of `scene` added; the catalogue is read from `content`.
std::vector<std::string> withArtChecks(std::vector<std::string> faults, const Json& scene,
                                       const std::filesystem::path& content);

}  // namespace kerbside::builder
