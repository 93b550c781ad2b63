#pragma once
// A small software rasteriser for looking at the art: orthographic, seen from above
// and to one side, flat-shaded with one light, textures sampled where a part has one.
// Back faces are left out, so a face wound the wrong way shows as a hole.

#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/art/mesh_data.h"

namespace kerbside::preview {

struct View {
    Vec3 centre{0, 0, 0};
    float extent = 1;  // half the width of the picture, in world units
    float yawDegrees = 35, pitchDegrees = 30;
};

// How one sub-mesh is painted.
struct Paint {
    Color colour{};
    const art::TextureData* texture = nullptr;
};

class Raster {
  public:
    Raster(int width, int height, const View& view);
    void draw(const art::MeshData& mesh, const glm::mat4& world, const std::vector<Paint>& paints);
    const art::TextureData& image() const { return image_; }

  private:
    int width_, height_;
    Vec3 forward_, right_, up_, centre_;
    float scale_;
    art::TextureData image_;
    std::vector<float> depth_;
};

}  // namespace kerbside::preview
