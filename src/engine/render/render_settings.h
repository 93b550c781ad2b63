#pragma once
// RenderSettings: what the renderer draws behind the scene: the sky material (the game
// picks a cheaper sky on phones with little memory). A runtime service:
// runtime.service<RenderSettings>(); null draws a plain clear colour.

#include <memory>

#include "engine/render/material.h"

namespace kerbside {

class RenderSettings {
  public:
    const std::shared_ptr<Material>& skybox() const { return skybox_; }
    void setSkybox(std::shared_ptr<Material> material) { skybox_ = std::move(material); }

  private:
    std::shared_ptr<Material> skybox_;
};

}  // namespace kerbside
