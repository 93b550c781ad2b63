#pragma once
// A mesh seen from above and to one side, flat-shaded into an image: back faces are
// left out, so a face wound the wrong way shows as a hole.

#include "engine/render/art/mesh_data.h"

namespace kerbside::preview {

// `yawDegrees` turns the viewer about the mesh; the view is orthographic and fitted
// to the mesh's bounds.
art::TextureData viewMesh(const art::MeshData& mesh, int size, float yawDegrees);

}  // namespace kerbside::preview
