#pragma once
// Vertex layouts the renderer batches: position (x, y, z), colour bytes, texture coordinate.

#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

struct Vec3F {
    float x = 0, y = 0, z = 0;
};

struct Tex2F {
    float u = 0, v = 0;
};

// 24 bytes; the layout of the renderer's shared vertex buffer.
struct V3F_C4B_T2F {
    Vec3F vertices;
    Color4B colors;
    Tex2F texCoords;
};

// Corners in the order the renderer indexes them: two triangles (bl, br, tl) and (tl, br, tr).
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F bl;
    V3F_C4B_T2F br;
    V3F_C4B_T2F tl;
    V3F_C4B_T2F tr;
};

// An indexed triangle list; indices refer to `verts`.
struct Triangles {
    const V3F_C4B_T2F* verts = nullptr;
    const uint16_t* indices = nullptr;
    uint32_t vertCount = 0;
    uint32_t indexCount = 0;
};

}  // namespace engine
