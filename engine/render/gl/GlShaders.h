// GLSL ES 3.00 sources of the backend, shared by native GL ES 3 and WebGL2.
#pragma once
#include <string>

namespace eng::glshaders {

// Instanced meshes: per-vertex position, normal, uv (locations 0-2); per-instance
// model matrix (3-6), colour (7), emission (8), uv scale and offset (9). oneSlot: the
// build for instanced batches of one texture; the other also draws merged meshes and
// up to four textures a call.
std::string MeshVertex(bool oneSlot);
// u_modes: 0 lit (sun + sky/ground ambient + emission), 1 unlit, 2 distance-field text.
std::string MeshFragment(bool oneSlot, bool fog);
// Overlay quads in screen pixels.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;

}  // namespace eng::glshaders
