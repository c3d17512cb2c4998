/*
 * Holds, as string constants, the GLSL text of four vertex and fragment pairs: lit solids, shadow
 * depth, sky and sea. kShared has to stand before a shader's own text, because several use uTime
 * or Swayed without declaring them. The depth pair fills the map that the solid pair samples, so
 * it has to be drawn first, with the same light matrix and the same uTime. Solids are lit per
 * vertex, leaving the shadow look-up and the fog blend to the pixel, while sky and sea work out
 * their colours per pixel.
 */
#pragma once

// The world's shaders. GLSL 3.30 core that maps line for line to GLSL ES 3.00 (WebGL 2): no
// desktop-only built-ins, shadow maps through sampler2DShadow, loops of fixed length.
namespace castaway::window::shaders {

// Each shader is these two, then its own text: a web build gives its own version line.
#ifdef __EMSCRIPTEN__
// WebGL 2 speaks GLSL ES 3.00: the same shaders under its version line, at full precision.
inline constexpr const char* kVersion = "#version 300 es\nprecision highp float;\n";
#else
// GLSL wants #version before any declaration, so this string leads the joined text. Version 330 is
// the first desktop one whose core has layout(location = n) on vertex inputs, which the shaders
// below use to fix their attribute slots.
inline constexpr const char* kVersion = "#version 330 core\n";
#endif
// Declares uTime for the shaders that follow, so they must not declare it again. Swayed takes its
// phase from the resting position: two points 2 units apart in x are 0.7 radians out of step. A
// sway of 1 moves a point by up to 0.12 along x and along z and 0.036 in height; a sway of 0
// returns it unmoved.
inline constexpr const char* kShared = R"(
uniform float uTime;
// Leaves sway in the wind, each tree a little out of step with the next.
vec3 Swayed(vec3 p, float sway) {
    if (sway <= 0.0) return p;
    float phase = uTime * 1.6 + p.x * 0.35 + p.z * 0.27;
    return p + vec3(sin(phase), 0.3 * sin(phase * 1.7), cos(phase * 0.8)) * (0.12 * sway);
}
)";

// The light of a face is worked out at its corners: the models are flat-shaded (a face's
// corners share its normal) and the ground's faces are small, so lighting per pixel would look
// the same and cost a software renderer most of its frame. What is left for each pixel is the
// sun's shadow and the fog.
inline constexpr const char* kSolidVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in vec2 aGlowSway;
uniform mat4 uViewProj;
uniform mat4 uShadowProj;
uniform ivec2 uHighlight;  // first vertex and one past the last of what the player looks at
uniform vec3 uEye;
uniform vec2 uFog;
uniform vec3 uKeyDir;      // towards the sun by day, the moon by night
uniform vec3 uKeyColor;
uniform vec3 uSkyLight;    // what the sky gives a face turned up
uniform vec3 uGroundLight; // and a face turned down
uniform int uTwoSided;
uniform vec4 uLights[8];   // position and reach of each fire and torch
uniform vec3 uLightColors[8];
uniform int uLightCount;
out vec3 vLit;     // the colour with every light but the sun's (or the moon's)
out vec3 vKeyLit;  // what the sun adds where no shadow falls
out vec4 vShadow;
out float vFog;
void main() {
    vec3 p = Swayed(aPos, aGlowSway.y);
    vec3 n = normalize(aNormal);
    // Thin parts (leaves, sails) are seen from both sides: light the side that faces the eye.
    float through = 0.0;
    if (uTwoSided == 1 && dot(n, uEye - p) < 0.0) {
        n = -n;
        through = 0.45;  // a leaf seen from beneath glows with the light through it
    }
    float key = max(dot(n, uKeyDir), 0.0) + through * max(-dot(n, uKeyDir), 0.0);
    vec3 light = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 d = uLights[i].xyz - p;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uLights[i].w, 0.0, 1.0);
        light += uLightColors[i] * fall * fall * (0.3 + 0.7 * max(dot(n, d / max(dist, 0.001)), 0.0));
    }
    float glow = aGlowSway.x;
    float highlight = (gl_VertexID >= uHighlight.x && gl_VertexID < uHighlight.y) ? 1.0 : 0.0;
    vLit = mix(aColor * light, aColor * 1.25, glow) +
           highlight * (0.16 + 0.08 * sin(uTime * 6.0)) * vec3(1.0, 0.92, 0.7);
    vKeyLit = aColor * uKeyColor * (key * (1.0 - glow));
    float fog = clamp((distance(p, uEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    vFog = fog * (1.0 - 0.6 * glow);
    vShadow = uShadowProj * vec4(p + aNormal * 0.04, 1.0);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline constexpr const char* kSolidFragment = R"(in vec3 vLit;
in vec3 vKeyLit;
in vec4 vShadow;
in float vFog;
uniform vec3 uFogColor;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
float Shadow() {
    vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    // One look-up: the map's linear filter compares the four texels around and blends them.
    return texture(uShadowMap, s);
}
void main() {
    vec3 c = vLit + (uShadows == 1 ? vKeyLit * Shadow() : vKeyLit);
    fragColor = vec4(mix(c, uFogColor, vFog), 1.0);
}
)";

// Attribute slots 0 and 3 match kSolidVertex, so the same vertex layout serves both. Positions go
// through the same Swayed, which keeps a leaf's shadow moving with the leaf. uLightViewProj has to
// be the transform the solid shader gets as uShadowProj, or the look-up lands on the wrong texel.
inline constexpr const char* kDepthVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 3) in vec2 aGlowSway;
uniform mat4 uLightViewProj;
void main() {
    vec3 p = Swayed(aPos, aGlowSway.y);
    gl_Position = uLightViewProj * vec4(p, 1.0);
}
)";

// The depth comes from gl_Position through the rasteriser, so the constant colour carries no data.
// Nothing is discarded here, so a triangle casts its whole outline.
inline constexpr const char* kDepthFragment = R"(out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex buffer, just a draw of three vertices: IDs 0, 1 and 2 become (-1,-1), (3,-1) and
// (-1,3), and the screen's square lies inside that triangle. A z of 1 puts the sky on the far
// plane, so a depth test of LESS against a buffer cleared to 1 would reject it, while LEQUAL lets
// it through.
inline constexpr const char* kSkyVertex = R"(out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Builds a view ray per pixel, then lays on gradient, sun, stars, moon and clouds in that order,
// so clouds cover what is behind them. uSun and uMoon must be unit vectors, because their dot
// products are compared with cosines: 0.9994 is a disc edge about 2 degrees from the sun's centre.
// The warm glow is full with uSun.y at 0 and gone at 1/3 or at -1/6. Adding 0.12 to `up` keeps the
// cloud coordinates from stretching without limit near the horizon.
inline constexpr const char* kSkyFragment = R"(in vec2 vNdc;
uniform mat3 uBasis;   // right, up, forward of the camera
uniform vec2 uLens;    // tan of half the view across and up
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSun;
uniform vec3 uMoon;
uniform float uDay;    // 1 at noon, 0 at night
uniform float uNight;  // how dark it is: stars show with it
out vec4 fragColor;
float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = Hash(vec3(i, 0.0)), b = Hash(vec3(i + vec2(1.0, 0.0), 0.0));
    float c = Hash(vec3(i + vec2(0.0, 1.0), 0.0)), d = Hash(vec3(i + vec2(1.0, 1.0), 0.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
void main() {
    vec3 dir = normalize(uBasis * vec3(vNdc.x * uLens.x, vNdc.y * uLens.y, 1.0));
    float up = dir.y;
    vec3 sky = mix(uHorizon, uZenith, sqrt(clamp(up, 0.0, 1.0)));
    if (up < 0.0) sky = mix(uHorizon, uHorizon * 0.8, clamp(-up * 4.0, 0.0, 1.0));
    // The low sun warms the sky around it.
    float s = max(dot(dir, uSun), 0.0);
    float low = 1.0 - clamp(uSun.y * 3.0, 0.0, 1.0);
    sky += vec3(1.0, 0.5, 0.2) * pow(s, 6.0) * 0.35 * low * clamp(uSun.y * 6.0 + 1.0, 0.0, 1.0);
    sky += vec3(1.0, 0.95, 0.8) * (smoothstep(0.9994, 0.9997, s) + 0.2 * pow(s, 64.0)) * step(-0.05, uSun.y);
    // Stars, on a fixed sphere so they hold still as the view turns.
    if (uNight > 0.0 && up > 0.0) {
        vec3 cell = floor(dir * 150.0);
        float h = Hash(cell);
        if (h > 0.994) {
            vec3 centre = (cell + 0.5) / 150.0;
            float star = smoothstep(0.0045, 0.0, length(dir - normalize(centre)));
            sky += vec3(0.9, 0.92, 1.0) * star * uNight * (h - 0.994) * 160.0 * clamp(up * 4.0, 0.0, 1.0);
        }
    }
    // The moon, with a darker sea on its face.
    float m = dot(dir, uMoon);
    if (m > 0.9985 && uMoon.y > -0.05) {
        float edge = smoothstep(0.9985, 0.9988, m);
        float sea = Noise(dir.xy * 900.0) * 0.25;
        sky = mix(sky, vec3(0.93, 0.93, 0.85) * (1.0 - sea), edge * (0.35 + 0.65 * uNight));
    }
    if (uNight > 0.0) sky += vec3(0.6, 0.7, 0.9) * pow(max(m, 0.0), 200.0) * 0.25 * uNight;
    // A few soft clouds drifting over the dome.
    if (up > 0.02) {
        vec2 uv = dir.xz / (up + 0.12) * 1.4 + vec2(uTime * 0.004, uTime * 0.0015);
        float c = Noise(uv) * 0.65 + Noise(uv * 2.3 + 7.0) * 0.35;
        c = smoothstep(0.58, 0.85, c) * smoothstep(0.02, 0.25, up);
        vec3 cloud = mix(vec3(0.08, 0.09, 0.13), mix(vec3(1.0, 0.75, 0.6), vec3(1.0), clamp(uSun.y * 3.0, 0.0, 1.0)),
                         uDay);
        sky = mix(sky, cloud, c * 0.75);
    }
    fragColor = vec4(min(sky, vec3(1.0)), 1.0);
}
)";

inline constexpr const char* kWaterVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in float aDepth;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out float vDepth;
void main() {
    vec3 p = aPos;
    // Three swells crossing; they calm where the water is shallow.
    float calm = clamp(aDepth / 3.0, 0.15, 1.0);
    vec2 d1 = vec2(0.8, 0.6), d2 = vec2(-0.4, 0.9), d3 = vec2(0.95, -0.3);
    float a1 = dot(d1, p.xz) * 0.21 + uTime * 1.1, a2 = dot(d2, p.xz) * 0.37 + uTime * 1.7,
          a3 = dot(d3, p.xz) * 0.73 + uTime * 2.3;
    p.y += (0.16 * sin(a1) + 0.08 * sin(a2) + 0.035 * sin(a3)) * calm;
    vec2 slope = (d1 * 0.21 * 0.16 * cos(a1) + d2 * 0.37 * 0.08 * cos(a2) + d3 * 0.73 * 0.035 * cos(a3)) * calm;
    vNormal = normalize(vec3(-slope.x, 1.0, -slope.y));
    vWorld = p;
    vDepth = aDepth;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Seen at a grazing angle the water takes up to 55% of uFogColor as its reflection; looking
// straight down on it, none. The seven squarings raise the glint to the power of 128, so a cosine
// of 0.99 already drops to about 0.28. Alpha grows from 0.45 at the shore to 0.9 at a depth of 4,
// so blending must be on and the sea bed drawn earlier to show through. Fog pulls alpha to 1, or
// the ground behind would show through the distant sea.
inline constexpr const char* kWaterFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in float vDepth;
uniform vec3 uEye;
uniform vec2 uFog;
uniform vec3 uFogColor;
uniform vec3 uKeyDir;
uniform vec3 uKeyColor;
uniform vec3 uSkyLight;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    vec3 shallow = vec3(0.2, 0.7, 0.66), deep = vec3(0.03, 0.2, 0.36);
    vec3 c = mix(shallow, deep, smoothstep(0.0, 9.0, vDepth));
    vec3 light = uSkyLight * 1.1 + uKeyColor * (0.35 + 0.65 * max(dot(n, uKeyDir), 0.0));
    c *= light;
    float rim = 1.0 - max(dot(n, toEye), 0.0);
    rim *= rim;
    float fresnel = rim * rim;
    c = mix(c, uFogColor, fresnel * 0.55);
    vec3 h = normalize(uKeyDir + toEye);
    // A tight glint: the seventh square is near enough to the power of 120.
    float glint = max(dot(n, h), 0.0);
    glint *= glint; glint *= glint; glint *= glint; glint *= glint; glint *= glint; glint *= glint; glint *= glint;
    c += uKeyColor * glint * 1.2;
    // Foam where the sea meets the shore, coming and going with the swell.
    float surge = 0.35 + 0.25 * sin(uTime * 1.3 + vWorld.x * 0.35 + vWorld.z * 0.25);
    float foam = smoothstep(surge + 0.45, surge * 0.2, vDepth) * step(-0.4, vDepth);
    // Lace of soft, drifting bands (a grain in cells shows its squares up close).
    float lace = 0.5 + 0.3 * sin(vWorld.x * 2.3 + uTime * 0.7) * sin(vWorld.z * 2.9 - uTime * 0.5) +
                 0.2 * sin((vWorld.x + vWorld.z) * 1.7 + uTime);
    foam *= 0.6 + 0.4 * lace;
    c = mix(c, (uSkyLight + uKeyColor) * 0.9, foam * 0.85);
    float alpha = mix(0.45, 0.9, smoothstep(0.0, 4.0, vDepth));
    alpha = max(alpha, foam * 0.9);
    float d = distance(vWorld, uEye);
    float fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, fog), mix(alpha, 1.0, fog));
}
)";

}  // namespace castaway::window::shaders
