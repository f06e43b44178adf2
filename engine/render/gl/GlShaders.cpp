/*
 * Holds the GLSL text for three programs: lit or text meshes, overlay quads, and a full-target
 * stretch of the scene texture. The mesh sources are bodies without a version line. MeshVertex and
 * MeshFragment put the version and the build's defines in front, so one body serves several
 * builds, while the overlay and stretch strings are complete as they stand. Within a program the
 * two stages meet through the v_ variables, whose names and types must agree on both sides.
 */
#include "engine/render/gl/GlShaders.h"

#include <string>

namespace eng::glshaders {

// Coverage of a distance-field glyph (0.5 at the edge); weight > 0 thickens it.
#define TIDY_GLSL_GLYPH_ALPHA                                     \
  "\nfloat GlyphAlpha(float d, float weight) {\n"                 \
  "  float w = max(fwidth(d) * 0.75, 0.001);\n"                   \
  "  return smoothstep(0.5 - weight - w, 0.5 - weight + w, d);\n" \
  "}\n"
// Adjacent literals join at compile time, so the glyph function has to be a macro to fit between
// this head and a raw string. The version directive must be the very start of the source, and the
// float precision must come before GlyphAlpha because a fragment shader has no default one.
#define TIDY_GLSL_FRAGMENT_HEAD "#version 300 es\nprecision highp float;" TIDY_GLSL_GLYPH_ALPHA

namespace {
// The same text as a pointer, for the source that is put together at run time.
const char* const kGlyphAlpha = TIDY_GLSL_GLYPH_ALPHA;
}

// The mesh program comes in builds: ONE_SLOT (instanced batches of one texture, most of a
// scene) leaves out the member table and the other slots, and FOG (a scene with fog) adds
// the fog, which a GPU without real branches would otherwise run for every vertex and
// pixel.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_emission;
layout(location = 9) in vec4 i_uvTransform;
uniform mat4 u_viewProj;
out vec3 v_normal;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_emission;
#if !ONE_SLOT
// A merged mesh: each vertex's a_uv.x names its member's slot in the table, a row of
// 64 slots of 7 texels (the model's columns, colour, emission, uv transform).
uniform int u_merged;
uniform highp sampler2D u_members;
flat out int v_slot;
vec4 Member(ivec2 at, int texel) { return texelFetch(u_members, at + ivec2(texel, 0), 0); }
#endif
void main() {
  mat4 model;
  vec4 color, emission;
  vec2 uv;
#if !ONE_SLOT
  if (u_merged == 1) {
    int slot = int(a_uv.x + 0.5);
    ivec2 at = ivec2((slot % 64) * 7, slot / 64);
    model = mat4(Member(at, 0), Member(at, 1), Member(at, 2), Member(at, 3));
    color = Member(at, 4);
    emission = Member(at, 5);
    uv = vec2(0.5);
  } else
#endif
  {
    model = mat4(i_model0, i_model1, i_model2, i_model3);
    color = i_color;
    emission = i_emission;
    uv = a_uv * i_uvTransform.xy + i_uvTransform.zw;
  }
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = transpose(inverse(mat3(model))) * a_normal;
  v_uv = uv;
  v_color = color;
  v_emission = emission;
#if !ONE_SLOT
  v_slot = int(emission.w + 0.5);
#endif
  gl_Position = u_viewProj * world;
}
)";

// Text returns before lighting, emission and fog, and reads v_emission.x as the glyph's weight, so
// a text instance cannot glow. Back faces flip the normal, so they are lit from the side being
// seen. The wrap lets light reach past the edge: a normal square to the sun still gets 0.15 /
// 1.15, about 0.13, and reaches 0 at a dot of -0.15. With fog from 10 to 30, a point 20 away is
// half fogged; the 0.001 floor avoids dividing by zero when start equals end. Alpha is left
// unfogged.
const char* const kMeshFragment = R"(
// One draw holds up to four textures, each with its shading; v_slot picks this copy's.
uniform sampler2D u_texture0;
#if !ONE_SLOT
uniform sampler2D u_texture1;
uniform sampler2D u_texture2;
uniform sampler2D u_texture3;
flat in int v_slot;
#endif
uniform vec4 u_modes;          // per slot: 0 lit, 1 unlit, 2 distance-field text
uniform vec4 u_alphaTextures;  // 1 where that texture is alpha only
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform vec3 u_cameraPos;
#if FOG
uniform vec3 u_fog;  // start, end
uniform vec3 u_fogColor;
#endif
in vec3 v_normal;
in vec3 v_world;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_emission;
out vec4 o_color;
void main() {
  // Gradients taken before any branch: sampling inside one has none of its own.
  vec2 dx = dFdx(v_uv), dy = dFdy(v_uv);
  vec4 texel;
  float mode, alphaOnly;
#if ONE_SLOT
  texel = textureGrad(u_texture0, v_uv, dx, dy); mode = u_modes.x; alphaOnly = u_alphaTextures.x;
#else
  if (v_slot == 0) { texel = textureGrad(u_texture0, v_uv, dx, dy); mode = u_modes.x; alphaOnly = u_alphaTextures.x; }
  else if (v_slot == 1) { texel = textureGrad(u_texture1, v_uv, dx, dy); mode = u_modes.y; alphaOnly = u_alphaTextures.y; }
  else if (v_slot == 2) { texel = textureGrad(u_texture2, v_uv, dx, dy); mode = u_modes.z; alphaOnly = u_alphaTextures.z; }
  else { texel = textureGrad(u_texture3, v_uv, dx, dy); mode = u_modes.w; alphaOnly = u_alphaTextures.w; }
#endif
  if (mode > 1.5) {
    o_color = vec4(v_color.rgb, v_color.a * GlyphAlpha(texel.r, v_emission.x));
    return;
  }
  if (alphaOnly > 0.5) texel = vec4(1.0, 1.0, 1.0, texel.r);
  vec4 base = v_color * texel;
  vec3 rgb = base.rgb;
  if (mode < 0.5) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    // Wrapped diffuse keeps the shaded side soft; the hemisphere fills it with sky and ground.
    float diffuse = max((dot(n, -u_lightDir) + 0.15) / 1.15, 0.0);
    vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    rgb = base.rgb * (ambient * 0.5 + u_lightColor * diffuse * 0.7);
  }
  rgb += v_emission.rgb;
#if FOG
  float f = clamp((distance(v_world, u_cameraPos) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
  rgb = mix(rgb, u_fogColor, f);
#endif
  o_color = vec4(rgb, base.a);
}
)";

// Pair this with a MeshFragment of the same oneSlot: only the general build writes v_slot, and its
// fragment stage reads it. The body opens with a newline, which ends the define line. For a merged
// mesh, slot 70 reads texels 42 to 48 of row 1 (70 % 64 = 6, times 7), and every vertex samples
// the middle of its texture because a_uv.x is taken by the slot number.
std::string MeshVertex(bool oneSlot) {
  return std::string("#version 300 es\n#define ONE_SLOT ") + (oneSlot ? "1" : "0") + kMeshVertex;
}

// Fog exists only in this stage, so one vertex source serves both fog settings. Both names are
// defined even when 0, since GLSL ES rejects an undefined name in an #if. The newline that opens
// kGlyphAlpha ends the FOG line; without it the function would become part of the define.
std::string MeshFragment(bool oneSlot, bool fog) {
  return std::string("#version 300 es\nprecision highp float;\n#define ONE_SLOT ") + (oneSlot ? "1" : "0") +
         "\n#define FOG " + (fog ? "1" : "0") + kGlyphAlpha + kMeshFragment;
}

// Pixels run down from the top left while clip space runs up, hence the flipped y: on an 800 x 600
// screen, (0, 0) goes to (-1, 1) and (400, 150) to (0, 0.5). The half added to a_slot rounds it,
// as int() alone would cut 1.9999 down to 1. v_pixel passes the position on untouched, so the
// fragment stage can test it against the clip box in the same units.
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_params;  // text, weight, fill mode, fill amount
layout(location = 5) in vec4 a_clip;
layout(location = 6) in float a_slot;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec4 v_params;
out vec4 v_clip;
out vec2 v_pixel;
flat out int v_slot;
void main() {
  v_slot = int(a_slot + 0.5);
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_params = a_params;
  v_clip = a_clip;
  v_pixel = a_position;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// The clip box is left, top, right, bottom. Fill mode 0 keeps the whole quad, 1 fills from the
// left, 2 from the bottom, and 3 sweeps clockwise from the top: the middle of the right edge is a
// quarter turn, so it shows from an amount of 0.25, and the middle of the left edge from 0.75. The
// modes arrive as interpolated floats, so they are compared with halfway values instead of tested
// for equality.
const char* const kOverlayFragment = TIDY_GLSL_FRAGMENT_HEAD R"(
// One draw holds up to four textures; v_slot picks this quad's.
uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform sampler2D u_texture2;
uniform sampler2D u_texture3;
uniform vec4 u_alphaTextures;  // 1 where that texture is alpha only
flat in int v_slot;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec4 v_params;
in vec4 v_clip;
in vec2 v_pixel;
out vec4 o_color;
void main() {
  // Gradients taken before any branch: sampling inside one has none of its own.
  vec2 dx = dFdx(v_uv), dy = dFdy(v_uv);
  if (v_pixel.x < v_clip.x || v_pixel.y < v_clip.y || v_pixel.x > v_clip.z || v_pixel.y > v_clip.w) discard;
  float amount = v_params.w;
  if (v_params.z > 0.5 && v_params.z < 1.5 && v_local.x > amount) discard;
  if (v_params.z > 1.5 && v_params.z < 2.5 && 1.0 - v_local.y > amount) discard;
  if (v_params.z > 2.5) {
    vec2 p = v_local - 0.5;  // y down: the top is p.y < 0
    float a = atan(p.x, -p.y);
    if (a < 0.0) a += 6.2831853;
    if (a / 6.2831853 > amount) discard;
  }
  vec4 texel;
  float alphaOnly;
  if (v_slot == 0) { texel = textureGrad(u_texture0, v_uv, dx, dy); alphaOnly = u_alphaTextures.x; }
  else if (v_slot == 1) { texel = textureGrad(u_texture1, v_uv, dx, dy); alphaOnly = u_alphaTextures.y; }
  else if (v_slot == 2) { texel = textureGrad(u_texture2, v_uv, dx, dy); alphaOnly = u_alphaTextures.z; }
  else { texel = textureGrad(u_texture3, v_uv, dx, dy); alphaOnly = u_alphaTextures.w; }
  if (v_params.x > 0.5) {
    o_color = vec4(v_color.rgb, v_color.a * GlyphAlpha(texel.r, v_params.y));
    return;
  }
  if (alphaOnly > 0.5) texel = vec4(1.0, 1.0, 1.0, texel.r);
  o_color = v_color * texel;
}
)";

// The scene drawn at a lower resolution, stretched over the screen: one triangle that
// covers it, no vertex data.
const char* const kStretchVertex = R"(#version 300 es
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertex ids 0, 1 and 2 give v_uv (0, 0), (2, 0) and (0, 2), placed at (-1, -1), (3, -1) and (-1,
// 3). The part of the triangle inside the screen therefore spans exactly 0 to 1 in both
// directions.
const char* const kStretchFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_scene;
in vec2 v_uv;
out vec4 o_color;
void main() { o_color = texture(u_scene, v_uv); }
)";

}  // namespace eng::glshaders
