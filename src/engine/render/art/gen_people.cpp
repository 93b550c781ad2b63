// Walkers. The body is centred on its origin (the walker's capsule), feet at
// -height / 2, facing +z; the legs are a separate mesh hung from the hip at their origin,
// so that a scene puts each on an object of its own and swings it as the walker walks.
// Clothes and skin are vertex colours under one material.

#include "engine/render/art/generator.h"
#include "engine/render/art/mesh_builder.h"

namespace kerbside::art {
namespace {

MeshData walker(const Params& p) {
    MeshBuilder b;
    const float h = p.number("height"), feet = -h / 2;
    const float hip = feet + h * 0.47f, shoulder = feet + h * 0.8f;
    b.setColor(p.color("shirt"));
    b.box({-0.19f, hip, -0.11f}, {0.19f, shoulder, 0.11f});
    for (float side : {-1.0f, 1.0f})  // arms, hanging
        b.box({side > 0 ? 0.19f : -0.28f, hip + 0.04f, -0.06f}, {side > 0 ? 0.28f : -0.19f, shoulder, 0.06f});
    b.setColor(p.color("skin"));
    b.box({-0.05f, shoulder, -0.05f}, {0.05f, shoulder + 0.05f, 0.05f});
    b.sphere({0, shoulder + h * 0.1f, 0.01f}, {0.11f, 0.13f, 0.12f}, 5, 8);
    b.setColor(p.color("hair"));
    b.sphere({0, shoulder + h * 0.13f, -0.02f}, {0.115f, 0.1f, 0.115f}, 4, 8);
    return b.finish();
}

MeshData walkerLeg(const Params& p) {
    MeshBuilder b;
    const float length = p.number("length");
    b.setColor(p.color("trousers"));
    b.box({-0.075f, -length + 0.08f, -0.08f}, {0.075f, 0, 0.08f});
    b.setColor(p.color("shoes"));
    b.box({-0.08f, -length, -0.09f}, {0.08f, -length + 0.08f, 0.16f});
    return b.finish();
}

}  // namespace

void addPeopleGenerators(std::vector<MeshGenerator>& out) {
    out.push_back({"walker",
                   {num("height", 1.8, 0.8, 2.5), color("shirt", "#3a6ea5"), color("skin", "#e0b48a"),
                    color("hair", "#3b2a1a")},
                   walker});
    out.push_back({"walkerLeg",
                   {num("length", 0.85, 0.3, 1.3), color("trousers", "#2f3440"), color("shoes", "#1a1a1a")},
                   walkerLeg});
}

}  // namespace kerbside::art
