#pragma once
// MeshRenderer: draws a mesh of the content with one material per sub-mesh. Scene
// fields "mesh" (the mesh's name) and "materials" (["material:Body", ...]); switched on
// and off by its component switch.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/render/material.h"

namespace kerbside {

class MeshRenderer : public Component {
  public:
    static constexpr const char* kTypeName = "MeshRenderer";
    static void reflect(TypeBuilder<MeshRenderer>& t) {
        t.field("mesh", &MeshRenderer::mesh);
        t.field("materials", &MeshRenderer::materials);
    }

    std::string mesh;
    // Entries may be null (a sub-mesh left undrawn).
    std::vector<std::shared_ptr<Material>> materials;
};

}  // namespace kerbside
