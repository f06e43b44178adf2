// GLSL ES 3.00 sources of the backend, shared by native GL ES 3 and WebGL2.
#pragma once

namespace eng::glshaders {

// Instanced meshes: per-vertex position, normal, uv (locations 0-2); per-instance
// model matrix (3-6), colour (7), emission (8), uv scale and offset (9).
extern const char* const kMeshVertex;
// u_mode: 0 lit (sun + sky/ground ambient + emission), 1 unlit, 2 distance-field text.
extern const char* const kMeshFragment;
// Overlay quads in screen pixels.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;

}  // namespace eng::glshaders
