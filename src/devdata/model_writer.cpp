// Model files from their description, and the demo set's ball model and
// breath puff image, drawn by code.
#include "devdata/model_writer.h"

#include "devdata/putle.h"

#include <bit>
#include <cmath>
#include <utility>

namespace devdata {

namespace {

// Builds model files in memory as little-endian bytes. make_model works out where each table
// starts from the record sizes here and the element counts, writes the header from those offsets,
// then appends the tables in the same order. Palette entries and pixels follow the last table, and
// their offsets are counted ahead while the palette and texture records go out, so a record's size
// and its writes must change together. demo_ballmodel returns a description for make_model to
// write, while demo_puffimage builds its image bytes on its own.
constexpr uint32_t HEADERBYTES = 68;
constexpr uint32_t PALETTEBYTES = 12;
constexpr uint32_t TEXTUREBYTES = 44;
constexpr uint32_t FACEBYTES = 40;
constexpr uint32_t POINTBYTES = 24;
constexpr uint32_t VECBYTES = 12;

void put_float(std::vector<uint8_t>& out, float value)
{
    put_le32(out, std::bit_cast<uint32_t>(value));
}

void put_vec(std::vector<uint8_t>& out, const ModelVec& v)
{
    for (float f : v)
        put_float(out, f);
}

// Overwrites four bytes that are already there, so at + 4 must not pass the end of out; the put
// functions append instead.
void set_le32(std::vector<uint8_t>& out, uint32_t at, uint32_t value)
{
    for (uint32_t k = 0; k < 4; ++k)
        out[at + k] = static_cast<uint8_t>(value >> (8 * k));
}

} // namespace

// Offsets are settled first because the header names tables written after it. For demo_ballmodel's
// 42 vertices and 80 faces the tables start at 68 (palettes), 80 (textures), 124 (materials), 172
// (vertices), 676 (normals), 1180 (faces), 4380 (face normals) and 5340 (points), with the palette
// data at 5364.
std::vector<uint8_t> make_model(const ModelShape& model, ModelLayout* layout)
{
    ModelLayout at;
    at.palettes = HEADERBYTES;
    at.textures = at.palettes + uint32_t(model.palettes.size()) * PALETTEBYTES;
    at.materials = at.textures + uint32_t(model.textures.size()) * TEXTUREBYTES;
    at.vertices = at.materials + uint32_t(model.materials.size()) * MODELFILE_MATERIALBYTES;
    at.normals = at.vertices + uint32_t(model.vertices.size()) * VECBYTES;
    at.faces = at.normals + uint32_t(model.vertices.size()) * VECBYTES;
    at.facenormals = at.faces + uint32_t(model.faces.size()) * FACEBYTES;
    at.points = at.facenormals + uint32_t(model.faces.size()) * VECBYTES;
    uint32_t data = at.points + uint32_t(model.points.size()) * POINTBYTES;

    std::vector<uint8_t> out;
    // Seventeen words fill the 68 bytes of HEADERBYTES; one more or fewer would shift the tables
    // away from their offsets.
    put_le32(out, 0);
    put_le32(out, 0);
    put_le32(out, 1); // flag byte: bit 0 until the file is relocated
    put_le32(out, uint32_t(model.palettes.size()));
    put_le32(out, at.palettes);
    put_le32(out, uint32_t(model.textures.size()));
    put_le32(out, at.textures);
    put_le32(out, 0);
    put_le32(out, at.materials);
    put_le32(out, uint32_t(model.vertices.size()));
    put_le32(out, at.vertices);
    put_le32(out, at.normals);
    put_le32(out, uint32_t(model.faces.size()));
    put_le32(out, at.faces);
    put_le32(out, at.facenormals);
    put_le32(out, 0);
    put_le32(out, at.points);

    for (const ModelPaletteShape& palette : model.palettes) {
        put_le32(out, palette.flags);
        put_le32(out, uint32_t(palette.entries.size()));
        put_le32(out, data);
        // data advances in the order the last two loops append the bytes, palettes before
        // textures; the ball's 256 entries move it from 5364 to 6388.
        data += uint32_t(palette.entries.size()) * 4;
    }
    for (const ModelTextureShape& texture : model.textures) {
        put_le32(out, texture.flags);
        put_le32(out, texture.width);
        put_le32(out, texture.height);
        put_le32(out, texture.bits);
        put_le32(out, texture.kind);
        put_le32(out, 0);
        put_le32(out, texture.palette);
        for (int k = 0; k < 3; ++k)
            put_le32(out, 0);
        put_le32(out, data);
        // The step is the size of the pixel vector, not width x height, so later offsets hold even
        // if the pixels don't match the dimensions.
        data += uint32_t(texture.pixels.size());
    }
    for (const ModelMaterialShape& material : model.materials) {
        // The record starts as zeros, so the bytes not set below are written as 0 and its size
        // stays what at.vertices was computed from.
        std::vector<uint8_t> record(MODELFILE_MATERIALBYTES, 0);
        record[0] = material.flags0;
        record[1] = material.flags1;
        record[8] = material.red;
        record[9] = material.green;
        record[10] = material.blue;
        set_le32(record, 36, material.texture);
        set_le32(record, 44, std::bit_cast<uint32_t>(material.opacity));
        out.insert(out.end(), record.begin(), record.end());
    }
    for (const ModelVec& v : model.vertices)
        put_vec(out, v);
    // The face table's offset counts one normal per vertex, so the loop runs over the vertices and
    // surplus normals are dropped.
    for (size_t i = 0; i < model.vertices.size(); ++i)
        put_vec(out, i < model.normals.size() ? model.normals[i] : ModelVec{0.0f, 0.0f, 1.0f});
    for (const ModelFaceShape& face : model.faces) {
        put_le32(out, face.material * MODELFILE_MATERIALBYTES);
        for (uint32_t v : face.vertices)
            put_le32(out, v);
        for (float f : face.uv)
            put_float(out, f);
    }
    // Zero vectors fill the face normal table, 12 bytes a face, which the offset of the points
    // relies on.
    for (size_t i = 0; i < model.faces.size(); ++i)
        put_vec(out, {0.0f, 0.0f, 0.0f});
    for (const ModelPointSpec& point : model.points) {
        put_vec(out, point.position);
        put_vec(out, point.vector);
    }
    for (const ModelPaletteShape& palette : model.palettes)
        for (uint32_t entry : palette.entries)
            put_le32(out, entry);
    for (const ModelTextureShape& texture : model.textures)
        out.insert(out.end(), texture.pixels.begin(), texture.pixels.end());
    if (layout) *layout = at;
    return out;
}

// Makes 42 vertices (two tips and five rings of eight) and 80 triangles, ten to each strip between
// meridians: one at either tip and two in each of the four bands between the rings.
ModelShape demo_ballmodel()
{
    constexpr uint32_t AROUND = 8; // meridians about the long axis
    constexpr uint32_t ALONG = 6;  // bands from tip to tip
    // The game draws the ball at seven times its model's size: tip to tip
    // about a third of a yard and a fifth of a yard across.
    constexpr float HALFLENGTH = 1.65f;
    constexpr float RADIUS = 1.0f;
    constexpr float PI = 3.14159265f;
    ModelShape ball;

    // The skin: leather browns by a grain pattern, the lace stripe and its
    // stitches across the top of the texture.
    ModelPaletteShape palette;
    // Entries 0 to 31 are the browns the grain uses, from (96, 48, 24) to (127, 63, 24); the
    // stripe takes grey from 224 to 239 and white from 240 up.
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t red = 96 + (i & 31), green = 48 + (i & 31) / 2, blue = 24;
        if (i >= 240) red = green = blue = 255;
        if (i >= 224 && i < 240) red = green = blue = 200;
        palette.entries.push_back(red | green << 8 | blue << 16 | 255u << 24);
    }
    ball.palettes.push_back(palette);
    ModelTextureShape skin;
    skin.width = 64;
    skin.height = 32;
    skin.bits = 8;
    skin.kind = 1;
    for (uint32_t y = 0; y < skin.height; ++y)
        for (uint32_t x = 0; x < skin.width; ++x) {
            // The mask keeps the grain within 0 to 31, clear of the stripe's entries: x = 10, y =
            // 3 gives 70 + 39 + 0 = 109, which becomes 13.
            uint8_t pixel = static_cast<uint8_t>((x * 7 + y * 13 + (x * y) % 5) & 31);
            const bool stripe = x >= 28 && x < 36 && y >= 6 && y < 26;
            if (stripe) pixel = (y % 3 == 0) ? 240 : 228;
            skin.pixels.push_back(pixel);
        }
    ball.textures.push_back(skin);
    ModelMaterialShape leather;
    leather.flags0 = 0x01;
    ball.materials.push_back(leather);

    // Vertex 0 and 1 are the tips; the rings lie between them.
    ball.vertices.push_back({HALFLENGTH, 0.0f, 0.0f});
    ball.vertices.push_back({-HALFLENGTH, 0.0f, 0.0f});
    // Rings 0 and ALONG are left out because there the radius shrinks to nothing and a single tip
    // vertex stands for the whole ring.
    for (uint32_t ring = 1; ring < ALONG; ++ring) {
        const float t = PI * float(ring) / float(ALONG);
        for (uint32_t m = 0; m < AROUND; ++m) {
            const float a = 2.0f * PI * float(m) / float(AROUND);
            ball.vertices.push_back(
                {HALFLENGTH * std::cos(t), RADIUS * std::sin(t) * std::cos(a), RADIUS * std::sin(t) * std::sin(a)});
        }
    }
    for (const ModelVec& v : ball.vertices) {
        // This is the direction of the ellipsoid's gradient, which is perpendicular to the surface
        // but not of unit length: at a tip it is 1.65 / 2.7225, about 0.61.
        const ModelVec n = {v[0] / (HALFLENGTH * HALFLENGTH), v[1] / (RADIUS * RADIUS), v[2] / (RADIUS * RADIUS)};
        ball.normals.push_back(n); // normalised when the file is relocated
    }
    // The remainder closes the ring, so m = 8 gives the vertex of m = 0. u doesn't wrap: the last
    // strip runs from 0.875 to 1 instead of back to 0 across the whole skin.
    auto vertex = [](uint32_t ring, uint32_t m) { return 2 + (ring - 1) * AROUND + m % AROUND; };
    auto u = [](uint32_t m) { return float(m) / float(AROUND); };
    auto v = [](uint32_t ring) { return float(ring) / float(ALONG); };
    for (uint32_t m = 0; m < AROUND; ++m) {
        ball.faces.push_back({0, {0, vertex(1, m + 1), vertex(1, m)}, {u(m), 0.0f, u(m + 1), v(1), u(m), v(1)}});
        for (uint32_t ring = 1; ring + 1 < ALONG; ++ring) {
            // The four corners of one cell, cut along the diagonal from a to d into two triangles.
            const uint32_t a = vertex(ring, m), b = vertex(ring, m + 1);
            const uint32_t c = vertex(ring + 1, m), d = vertex(ring + 1, m + 1);
            ball.faces.push_back({0, {a, b, d}, {u(m), v(ring), u(m + 1), v(ring), u(m + 1), v(ring + 1)}});
            ball.faces.push_back({0, {a, d, c}, {u(m), v(ring), u(m + 1), v(ring + 1), u(m), v(ring + 1)}});
        }
        ball.faces.push_back({0,
                              {1, vertex(ALONG - 1, m), vertex(ALONG - 1, m + 1)},
                              {u(m), 1.0f, u(m), v(ALONG - 1), u(m + 1), v(ALONG - 1)}});
    }
    // Every face wound so that its normal points out of the ball.
    for (ModelFaceShape& face : ball.faces) {
        const ModelVec& a = ball.vertices[face.vertices[0]];
        const ModelVec& b = ball.vertices[face.vertices[1]];
        const ModelVec& c = ball.vertices[face.vertices[2]];
        const ModelVec e = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const ModelVec f = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const ModelVec n = {e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2], e[0] * f[1] - e[1] * f[0]};
        // n is the cross product of two edges, and the summed corners are three times the face's
        // centre. As the ball is convex about the origin, a negative dot product means that n
        // points inwards.
        if (n[0] * (a[0] + b[0] + c[0]) + n[1] * (a[1] + b[1] + c[1]) + n[2] * (a[2] + b[2] + c[2]) >= 0.0f) continue;
        std::swap(face.vertices[1], face.vertices[2]);
        // The texture coordinates move with their vertices; otherwise the two swapped corners
        // would show each other's part of the skin.
        std::swap(face.uv[2], face.uv[4]);
        std::swap(face.uv[3], face.uv[5]);
    }
    // The carrier's hand holds the ball at its middle.
    ball.points.push_back({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}});
    return ball;
}

// The result is a 10-byte header and 4096 bytes of pixels, two to a byte; no palette is appended.
std::vector<uint8_t> demo_puffimage()
{
    constexpr uint32_t WIDTH = 128, HEIGHT = 64;
    std::vector<uint8_t> out;
    put_le32(out, 0);
    put_le16(out, WIDTH);
    put_le16(out, HEIGHT);
    put_le16(out, 4);
    std::vector<uint8_t> pixels(WIDTH * HEIGHT / 2, 0);
    for (uint32_t y = 0; y < HEIGHT; ++y)
        for (uint32_t x = 0; x < WIDTH; ++x) {
            // Each frame's puff is a little larger and lumpier than the last.
            const uint32_t frame = (y / 16) * 8 + x / 16;
            // Pixels in a cell run from 0 to 15, so its centre lies at 7.5, between two pixels.
            const float dx = float(x % 16) - 7.5f, dy = float(y % 16) - 7.5f;
            const float lump = 0.6f * std::sin(float(frame) * 0.7f + std::atan2(dy, dx) * 3.0f);
            // The sine adds three lobes of up to 0.6, turned by the frame number. The radius stays
            // between 2.9 and about 7.8, so the division by it below is never by zero.
            const float radius = 3.5f + float(frame) * 0.12f + lump;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float level = d >= radius ? 0.0f : 15.0f * (1.0f - d / radius);
            const uint8_t value = static_cast<uint8_t>(level);
            uint8_t& byte = pixels[(y * WIDTH + x) / 2];
            // An even x goes to the high half of the byte and an odd x to the low half, each
            // keeping the other half.
            byte = (x & 1) ? static_cast<uint8_t>((byte & 0xF0) | value)
                           : static_cast<uint8_t>((byte & 0x0F) | value << 4);
        }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

} // namespace devdata
