// Writes pigskinsw's "1FMP" model files: a header of ten table offsets,
// the mesh table, flat and textured faces, vertices, attachment points,
// texture records and their 8-bit texel images.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace devdata {

// Kinds 0 flat triangle, 1 flat quad, 4 textured triangle, 5 textured quad.
struct SoftModelFaceShape {
    uint8_t kind = 0;
    std::array<uint8_t, 3> colour = {}; // red, green, blue (flat faces)
    std::array<uint16_t, 4> vertices = {};
    uint16_t texture = 0; // textured faces: the texture record
    bool transparent = false;
    std::array<std::array<uint8_t, 2>, 4> uv = {}; // (u, v) per corner, in texels
};

struct SoftModelMeshShape {
    bool enabled = true;
    bool sorted = false;
    std::vector<SoftModelFaceShape> faces;
};

struct SoftModelTextureShape {
    uint32_t width = 0, height = 0; // 1 to 256
    std::vector<uint8_t> texels;    // width x height game-palette indices
};

struct SoftModelPointShape {
    std::array<int16_t, 3> a = {}, b = {};
};

struct SoftModelShape {
    uint8_t flags = 0; // 0x04 is added when there are textures
    std::vector<std::array<int16_t, 3>> vertices;
    std::vector<SoftModelMeshShape> meshes;
    std::vector<SoftModelTextureShape> textures;
    std::vector<SoftModelPointShape> points;
};

std::vector<uint8_t> soft_model_bytes(const SoftModelShape& shape);

} // namespace devdata
