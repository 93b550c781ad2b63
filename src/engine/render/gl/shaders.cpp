/*
 * Holds the GLSL sources for the scene's lit, shadow, sky and line passes and for the 2D
 * interface, as plain strings without a #version line, so one has to be put in front before they
 * compile. A vertex and a fragment source work together only while the names and types of their
 * "out" and "in" variables match. The lit pass depends on two others: it compares against the
 * depth the shadow pass leaves, and its fog fades into the gradient the sky pass paints. Attribute
 * locations are fixed in the text, so vertex layouts must follow them.
 */
#include "engine/render/gl/shaders.h"

namespace kerbside::shaders {

// The model matrix arrives as four column vectors in locations 4 to 7. mat3(model) drops the
// translation, which must not bend a normal; the length it may change is put right in
// kLitFragment. uShadowMatrix has to end in the 0..1 range, because the fragment stage tests and
// samples vShadow without remapping it.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    vUv = aUv;
    vColor = aColor;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uUnlit;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
// Point and spot lights: position and range; colour times intensity; the spot's
// direction and the cosine of its half angle (below -1: a point light).
const int kMaxLights = 8;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];
uniform vec3 uLightColor[kMaxLights];
uniform vec4 uLightSpot[kMaxLights];
uniform vec2 uFogRange;
out vec4 fragColor;
// The sky's colour in a direction, as the sky pass paints it: what a surface fades into.
vec3 skyColour(vec3 direction) {
    float up = direction.y;
    return up > 0.0 ? mix(uSkyHorizon, uSkyTop, clamp(up * 2.5, 0.0, 1.0)) : uSkyHorizon * 0.9;
}
void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, uSunDirection), 0.0);
    if (uShadowOn > 0.5 && sun > 0.0) {
        vec3 s = vShadow.xyz / vShadow.w;
        if (s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0)
            sun *= mix(0.35, 1.0, texture(uShadowMap, vec3(s.xy, s.z - 0.0015)));
    }
    vec3 local = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float d = length(toLight);
        vec3 l = toLight / max(d, 0.0001);
        float fall = clamp(1.0 - d / uLightPosition[i].w, 0.0, 1.0);
        float cone = uLightSpot[i].w < -1.0 ? 1.0
                   : smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.3), dot(-l, uLightSpot[i].xyz));
        local += uLightColor[i] * max(dot(n, l), 0.0) * fall * fall * cone;
    }
    vec3 light = mix(uAmbient + uSunColor * sun + local, vec3(1.0), uUnlit);
    vec3 rgb = base.rgb * light + uEmission;
    vec3 toSurface = vWorld - uCameraPosition;
    float d = length(toSurface);
    float fog = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(rgb, skyColour(toSurface / max(d, 0.0001)), fog), base.a);
}
)";

// Uses the same locations for position and model columns as kLitVertex, so the same buffers can
// feed both. uViewProj is the light's matrix here and must agree with the lit pass's
// uShadowMatrix, or shadows shift away from their casters.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

// The colour is a constant because the lit pass compares against depth, which the rasterizer
// writes without help from this code.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), which cover the
// screen. Depth comes out as exactly 1.0, so a depth test against a buffer cleared to 1.0 must
// accept equal values. The direction stays unnormalized so that it interpolates correctly between
// the corners.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
    // One triangle over the whole screen, at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProj * vec4(p, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The blend reaches uTop at a height of 0.4; at 0.2 it is half way. Change these constants
// together with skyColour in kLitFragment.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    // The lit surfaces' fog uses the same gradient, so the far clip never shows an edge.
    float up = normalize(vDirection).y;
    vec3 c = up > 0.0 ? mix(uHorizon, uTop, clamp(up * 2.5, 0.0, 1.0)) : uHorizon * 0.9;
    fragColor = vec4(c, 1.0);
}
)";

// Works with a vertex stage that writes a vec4 vColor.
const char* const kFlatFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The interface: flat quads (uv below 0) and glyphs, whose coverage is the atlas page's
// alpha.
const char* const kInterfaceVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform vec2 uScreen;
uniform vec2 uAtlasSize;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv / uAtlasSize;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vUv is already divided by the atlas size. Alpha multiplies as well: coverage 0.5 under a colour
// alpha of 0.8 gives 0.4.
const char* const kInterfaceFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    // Sprites tinted by the colour; glyphs are white with their coverage in alpha, flat
    // quads sample white.
    fragColor = vColor * texture(uAtlas, vUv);
}
)";

const char* const kInterfaceFlatFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    // A flat quad: its colour, with no texture to read.
    fragColor = vColor;
}
)";

// Positions are already in world space, so there is no model matrix.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The same pointer, not a copy: an edit to kFlatFragment changes the lines too.
const char* const kLineFragment = kFlatFragment;

}  // namespace kerbside::shaders
