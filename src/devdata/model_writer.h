// Writes model files (the rigid 3D models of display type 8): a header of
// table offsets, palettes, textures of kinds 1-5, materials, vertices with
// normals, faces and attachment points; and the demo set's ball and breath
// puff image.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace devdata {

struct ModelPaletteShape {
    uint32_t flags = 0;            // bit 0: keyed
    std::vector<uint32_t> entries; // 0xAABBGGRR: the bytes red, green, blue, alpha
};

struct ModelTextureShape {
    uint32_t flags = 0; // bit 1: a page of its own
    uint32_t width = 0, height = 0;
    uint32_t bits = 8;
    uint32_t kind = 1; // 1 palettised, 2 R5G6B5, 3 A1R5G5B5, 4 X8R8G8B8, 5 A8R8G8B8
    uint32_t palette = 0;
    std::vector<uint8_t> pixels; // rows of width x bits / 8 bytes
};

struct ModelMaterialShape {
    uint8_t flags0 = 0; // bit 0 textured, bit 6 own opacity
    uint8_t flags1 = 0; // bit 0 double-sided
    uint8_t red = 0, green = 0, blue = 0;
    uint32_t texture = 0;
    float opacity = 1.0f;
};

struct ModelFaceShape {
    uint32_t material = 0; // index into the materials (written as its byte offset)
    std::array<uint32_t, 3> vertices = {};
    std::array<float, 6> uv = {}; // (u, v) per vertex, 0..1
};

using ModelVec = std::array<float, 3>;

struct ModelPointSpec {
    ModelVec position = {};
    ModelVec vector = {};
};

struct ModelShape {
    std::vector<ModelPaletteShape> palettes;
    std::vector<ModelTextureShape> textures;
    std::vector<ModelMaterialShape> materials;
    std::vector<ModelVec> vertices;
    std::vector<ModelVec> normals; // one per vertex; missing ones are written as (0, 0, 1)
    std::vector<ModelFaceShape> faces;
    std::vector<ModelPointSpec> points;
};

// Bytes of one material record in the material area.
constexpr uint32_t MODELFILE_MATERIALBYTES = 48;

// Where the writer put each table, for tests that damage a file on purpose.
struct ModelLayout {
    uint32_t palettes = 0, textures = 0, materials = 0, vertices = 0, normals = 0, faces = 0, facenormals = 0,
             points = 0;
};

std::vector<uint8_t> make_model(const ModelShape& model, ModelLayout* layout = nullptr);

// The demo ball: a low-polygon ellipsoid with an 8-bit palettised leather
// skin and a white lace stripe.
ModelShape demo_ballmodel();
// The breath puff image: 4-bit, 128 x 64, 8 x 4 cells of 16 x 16 soft puffs.
std::vector<uint8_t> demo_puffimage();

} // namespace devdata
