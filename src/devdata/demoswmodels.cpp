// pigskinsw's model archive in the demo set: the other program's archive
// with the ball, the goalposts, pylon, marker, props and stands given again
// as "1FMP" files of the same geometry.  Vertices keep their model units
// (this program's default model scale takes them to its world units), the
// ball's finer; triangles become flat or textured faces, both sides of
// double-sided ones, in one depth-sorted mesh; palettised textures are taken
// to the game colour table.
#include "devdata/charmodel_writer.h"
#include "devdata/demoset.h"
#include "devdata/model_writer.h"
#include "devdata/softmodel_writer.h"
#include "devdata/swfigure_writer.h"

#include <algorithm>
#include <cmath>

namespace devdata {

namespace {

int16_t unit(float value, float fine)
{
    return static_cast<int16_t>(std::lround(std::clamp(value * fine, -32767.0f, 32767.0f)));
}

uint8_t texelof(float coordinate, uint32_t size)
{
    const float texel = std::floor(coordinate * float(size));
    return static_cast<uint8_t>(std::clamp(texel, 0.0f, float(std::min<uint32_t>(size, 256) - 1)));
}

SoftModelTextureShape softtexture(const ModelShape& model, const ModelTextureShape& texture)
{
    SoftModelTextureShape out;
    out.width = std::min<uint32_t>(texture.width, 256);
    out.height = std::min<uint32_t>(texture.height, 256);
    const ModelPaletteShape* palette =
        texture.palette < model.palettes.size() ? &model.palettes[texture.palette] : nullptr;
    for (uint32_t y = 0; y < out.height; ++y)
        for (uint32_t x = 0; x < out.width; ++x) {
            const size_t at = size_t{y} * texture.width + x;
            const uint8_t index = at < texture.pixels.size() ? texture.pixels[at] : 0;
            const uint32_t colour = palette && index < palette->entries.size() ? palette->entries[index] : 0;
            out.texels.push_back(demo_swcolour(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF));
        }
    return out;
}

SoftModelShape softmodel(const ModelShape& model, float fine, float pointscale)
{
    SoftModelShape out;
    for (const ModelVec& v : model.vertices)
        out.vertices.push_back({unit(v[0], fine), unit(v[1], fine), unit(v[2], fine)});
    for (const ModelTextureShape& t : model.textures)
        out.textures.push_back(softtexture(model, t));
    SoftModelMeshShape mesh;
    mesh.sorted = true;
    for (const ModelFaceShape& f : model.faces) {
        const ModelMaterialShape& m = model.materials[f.material];
        SoftModelFaceShape face;
        face.colour = {m.red, m.green, m.blue};
        face.vertices = {uint16_t(f.vertices[0]), uint16_t(f.vertices[1]), uint16_t(f.vertices[2]), 0};
        if ((m.flags0 & 0x01) && m.texture < out.textures.size()) {
            const SoftModelTextureShape& t = out.textures[m.texture];
            face.kind = 4;
            face.texture = static_cast<uint16_t>(m.texture);
            for (uint32_t k = 0; k < 3; ++k)
                face.uv[k] = {texelof(f.uv[2 * k], t.width), texelof(f.uv[2 * k + 1], t.height)};
        }
        mesh.faces.push_back(face);
        if (m.flags1 & 0x01) {
            std::swap(face.vertices[1], face.vertices[2]);
            std::swap(face.uv[1], face.uv[2]);
            mesh.faces.push_back(face);
        }
    }
    out.meshes.push_back(mesh);
    const float outward = fine * pointscale;
    for (const ModelPointSpec& p : model.points)
        out.points.push_back(
            {{unit(p.position[0], outward), unit(p.position[1], outward), unit(p.position[2], outward)},
             {unit(p.vector[0], outward), unit(p.vector[1], outward), unit(p.vector[2], outward)}});
    return out;
}

} // namespace

std::vector<uint8_t> demo_swmodel(const ModelShape& model, float fine, float pointscale)
{
    return soft_model_bytes(softmodel(model, fine, pointscale));
}

std::vector<uint8_t> demo_swmodels()
{
    std::vector<ArchiveMember> members(3528 / ARCHIVE_ENTRYBYTES, stored_member({}));
    // The other program's figure entries stay beside this program's own
    // figure models and glyph sheets (205, 207, 184-186).
    members[DEMO_POINTER] = stored_member(demo_pointerimage());
    for (uint32_t k = 0; k < DEMO_SWPOINTERIMAGES; ++k)
        members[DEMO_SWPOINTER + k] = stored_member(demo_swpointerimage(k));
    demo_charmembers(members);
    demo_swfiguremembers(members);
    const std::vector<uint8_t> ball = demo_swmodel(demo_ballmodel(), float(DEMO_SWBALLFINE));
    members[0] = stored_member(ball);
    members[1] = stored_member(ball);
    for (const auto& [entry, model] : demo_stadiummodels()) {
        uint32_t at = entry;
        for (uint32_t k = 0; k < 3; ++k)
            if (entry == DEMO_STADIUMMODEL + 2 * k) at = DEMO_SWSTANDS[k];
        // The field-side points are at the default scale, not the stadium's.
        const float points = entry == DEMO_FIELDSIDEMODEL ? DEMO_SWSTADIUMSCALE / 8.0f : DEMO_SWSTADIUMSCALE;
        members[at] = stored_member(demo_swmodel(model, 1.0f, points));
    }
    return make_archive(members).bytes;
}

} // namespace devdata
