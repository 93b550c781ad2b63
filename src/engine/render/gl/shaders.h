#pragma once
// The renderer's shader sources, one per effect, without their version line: the
// device puts GLSL 3.30 core or GLSL ES 3.00 in front, so the same text runs on desktop
// GL, OpenGL ES 3 and WebGL 2.

namespace kerbside::shaders {

// Lit surfaces: sun with a shadow map, ambient, emission, texture, distance fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky: a gradient behind everything, at the far plane.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// A vertex's own colour (the overlay's lines).
extern const char* const kFlatFragment;
// Screen-space quads in pixels: the interface's panels, its text from the glyph atlas
// and the overlay's text.
extern const char* const kInterfaceVertex;
extern const char* const kInterfaceFragment;
extern const char* const kInterfaceFlatFragment;
// World-space lines (the overlay's zones and paths).
extern const char* const kLineVertex;
extern const char* const kLineFragment;

}  // namespace kerbside::shaders
