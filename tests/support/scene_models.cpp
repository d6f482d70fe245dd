// The scene goldens' test model.
#include "support/scene_models.h"

#include <cmath>
#include <utility>

namespace support {

using devdata::ModelShape;
using devdata::ModelVec;

namespace {

// Winds every face of the model so that its normal points away from centre.
void windoutward(ModelShape& model, const ModelVec& centre)
{
    for (devdata::ModelFaceShape& face : model.faces) {
        ModelVec p[3];
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a)
                p[k][a] = model.vertices[face.vertices[k]][a] - centre[a];
        const ModelVec e = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const ModelVec f = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        const ModelVec n = {e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2], e[0] * f[1] - e[1] * f[0]};
        const float out = n[0] * (p[0][0] + p[1][0] + p[2][0]) + n[1] * (p[0][1] + p[1][1] + p[2][1]) +
                          n[2] * (p[0][2] + p[1][2] + p[2][2]);
        if (out >= 0.0f) continue;
        std::swap(face.vertices[1], face.vertices[2]);
        std::swap(face.uv[2], face.uv[4]);
        std::swap(face.uv[3], face.uv[5]);
    }
}

} // namespace

// A 30-unit box with a checked texture, one flat red face and one face at
// half opacity, and a double-sided plane reaching from 200 units ahead of
// the camera to 5 units ahead of it (the model stands 400 units ahead).
ModelShape scene_testmodel()
{
    ModelShape model;
    devdata::ModelPaletteShape palette;
    palette.entries = {0xFF20C0F0u, 0xFF303030u};
    model.palettes.push_back(palette);
    devdata::ModelTextureShape checks;
    checks.width = checks.height = 16;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            checks.pixels.push_back(static_cast<uint8_t>(((x / 4) + (y / 4)) & 1));
    model.textures.push_back(checks);
    devdata::ModelMaterialShape skin;
    skin.flags0 = 0x01;
    devdata::ModelMaterialShape red;
    red.red = 220;
    red.green = 30;
    red.blue = 30;
    devdata::ModelMaterialShape glass;
    glass.flags0 = 0x40;
    glass.green = 200;
    glass.blue = 90;
    glass.opacity = 0.5f;
    devdata::ModelMaterialShape plane;
    plane.flags1 = 0x01;
    plane.red = 240;
    plane.green = 220;
    plane.blue = 60;
    model.materials = {skin, red, glass, plane};
    // The box's corners turned 0.4 radians about y, then 0.35 about x, so that
    // three of its faces show.
    const float cy = std::cos(0.4f), sy = std::sin(0.4f), cx = std::cos(0.35f), sx = std::sin(0.35f);
    for (int i = 0; i < 8; ++i) {
        const float x = (i & 1) ? 15.0f : -15.0f, y = (i & 2) ? 15.0f : -15.0f, z = (i & 4) ? 15.0f : -15.0f;
        const float x1 = x * cy + z * sy, z1 = -x * sy + z * cy;
        model.vertices.push_back({x1, y * cx - z1 * sx, y * sx + z1 * cx});
    }
    // Faces by the axis they face: -x, +x, -y, +y, -z (towards the camera), +z.
    const uint32_t quads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const uint32_t materials[6] = {0, 1, 2, 2, 0, 0};
    for (int q = 0; q < 6; ++q) {
        const uint32_t* v = quads[q];
        model.faces.push_back({materials[q], {v[0], v[1], v[2]}, {0, 0, 1, 0, 1, 1}});
        model.faces.push_back({materials[q], {v[0], v[2], v[3]}, {0, 0, 1, 1, 0, 1}});
    }
    windoutward(model, {0, 0, 0});
    const uint32_t first = uint32_t(model.vertices.size());
    model.vertices.push_back({-70, -5, -200});
    model.vertices.push_back({-70, 15, -200});
    model.vertices.push_back({-90, 15, -395});
    model.vertices.push_back({-90, -5, -395});
    // Wound to face the camera: a double-sided face still has to pass the winding test.
    model.faces.push_back({3, {first, first + 2, first + 1}, {}});
    model.faces.push_back({3, {first, first + 3, first + 2}, {}});
    return model;
}

} // namespace support
