// The "1FMP" model file writer: the tables laid out one after another in the
// order of their offsets, texel images last.
#include "devdata/softmodel_writer.h"

#include <cstddef>

namespace devdata {

namespace {

// Computes the position of every table from the element counts first, then allocates the file once
// and fills it in place. soft_model_bytes walks the meshes twice, once to add up the face sizes
// and once to write the faces, and both passes take the sizes from FACEBYTES so that the offsets
// in the header agree with the data. writeface fills a single face record, and put16 and put32
// store numbers low byte first. Padding and fields that are not written stay 0 from the
// allocation.
constexpr uint32_t HEADERBYTES = 48;
// Record size by face kind, indexed with the low three bits. A flat triangle takes 12 bytes and a
// textured quad 24.
constexpr uint8_t FACEBYTES[8] = {12, 12, 20, 24, 20, 24, 28, 36};

void put16(std::vector<uint8_t>& out, uint32_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put32(std::vector<uint8_t>& out, uint32_t at, uint32_t value)
{
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}

// Puts u in the low byte, so put16 writes u before v: (10, 3) becomes 0x030A and is stored as 0A
// 03.
uint32_t uvword(const std::array<uint8_t, 2>& uv)
{
    return uint32_t{uv[0]} | uint32_t{uv[1]} << 8;
}

void writeface(std::vector<uint8_t>& out, uint32_t at, const SoftModelFaceShape& f)
{
    const bool quad = f.kind & 1;
    out[at] = f.colour[0];
    out[at + 1] = f.colour[1];
    out[at + 2] = f.colour[2];
    out[at + 3] = f.kind;
    put16(out, at + 4, f.vertices[1]);
    // The corners are not stored in order: corner 1 comes first, then 0, then 3 for a quad, then
    // 2.
    put16(out, at + 6, f.vertices[0]);
    put16(out, at + 10, f.vertices[2]);
    if (quad) put16(out, at + 8, f.vertices[3]);
    if (f.kind < 4) return;
    put16(out, at + 12, uvword(f.uv[0]));
    put16(out, at + 16, uvword(f.uv[1]));
    // The top bit marks transparency, so the texture number has to stay below 0x8000.
    put16(out, at + 18, f.texture | (f.transparent ? 0x8000u : 0u));
    if (quad) {
        put16(out, at + 20, uvword(f.uv[3]));
        put16(out, at + 22, uvword(f.uv[2]));
    } else {
        // A triangle has no fourth corner, so its third texture coordinate takes the two bytes at
        // 8 where a quad keeps vertex 3. This is how the record fits in 20 bytes.
        put16(out, at + 8, uvword(f.uv[2]));
    }
}

} // namespace

std::vector<uint8_t> soft_model_bytes(const SoftModelShape& shape)
{
    uint32_t facebytes = 0;
    for (const SoftModelMeshShape& m : shape.meshes)
        for (const SoftModelFaceShape& f : m.faces)
            facebytes += FACEBYTES[f.kind & 7];
    const uint32_t meshes = HEADERBYTES;
    // One mesh with two flat triangles and three vertices puts the faces at 48 + 12 = 60, the
    // vertices at 60 + 24 = 84 and their end at 84 + 24 = 108.
    const uint32_t faces = meshes + 12 * static_cast<uint32_t>(shape.meshes.size());
    const uint32_t vertices = faces + facebytes;
    const uint32_t vertexend = vertices + 8 * static_cast<uint32_t>(shape.vertices.size());
    const uint32_t points = vertexend;
    const uint32_t textures = points + 4 + 12 * static_cast<uint32_t>(shape.points.size());
    const uint32_t eightbyte = textures + 12 * static_cast<uint32_t>(shape.textures.size());
    const uint32_t texels = eightbyte;
    uint32_t size = texels;
    for (const SoftModelTextureShape& t : shape.textures)
        size += t.width * t.height;

    std::vector<uint8_t> out(size, 0);
    out[0] = '1';
    out[1] = 'F';
    out[2] = 'M';
    out[3] = 'P';
    out[4] = static_cast<uint8_t>(shape.flags | (shape.textures.empty() ? 0 : 0x04));
    out[7] = 2;
    // Ten offsets of 4 bytes from byte 8 on fill the header up to 48. Tables without content
    // repeat the offset of whatever follows them.
    const uint32_t offsets[10] = {meshes, faces,  vertices, vertexend, vertexend,
                                  points, points, textures, eightbyte, texels};
    for (uint32_t i = 0; i < 10; ++i)
        put32(out, 8 + 4 * i, offsets[i]);

    uint32_t at = faces;
    for (std::size_t m = 0; m < shape.meshes.size(); ++m) {
        const SoftModelMeshShape& mesh = shape.meshes[m];
        const uint32_t record = meshes + 12 * static_cast<uint32_t>(m);
        put16(out, record, mesh.enabled ? 1 : 0);
        out[record + 2] = mesh.sorted ? 1 : 0;
        // A mesh record holds the start and the end of its faces. The position runs on from mesh
        // to mesh, so each end is the next start, and a mesh without faces has both equal.
        put32(out, record + 4, at);
        for (const SoftModelFaceShape& f : mesh.faces) {
            writeface(out, at, f);
            at += FACEBYTES[f.kind & 7];
        }
        put32(out, record + 8, at);
    }
    for (std::size_t v = 0; v < shape.vertices.size(); ++v)
        for (uint32_t k = 0; k < 3; ++k)
            put16(out, vertices + 8 * static_cast<uint32_t>(v) + 2 * k, static_cast<uint16_t>(shape.vertices[v][k]));
    put32(out, points, static_cast<uint32_t>(shape.points.size()));
    for (std::size_t p = 0; p < shape.points.size(); ++p)
        for (uint32_t k = 0; k < 3; ++k) {
            put16(out, points + 4 + 12 * static_cast<uint32_t>(p) + 2 * k, static_cast<uint16_t>(shape.points[p].a[k]));
            // The second triple starts 6 bytes into the 12-byte point record, after the 4-byte
            // count: 4 + 6 = 10.
            put16(out, points + 10 + 12 * static_cast<uint32_t>(p) + 2 * k,
                  static_cast<uint16_t>(shape.points[p].b[k]));
        }
    uint32_t image = texels;
    for (std::size_t t = 0; t < shape.textures.size(); ++t) {
        const SoftModelTextureShape& tex = shape.textures[t];
        const uint32_t record = textures + 12 * static_cast<uint32_t>(t);
        // Stored less one so that the largest size, 256, fits in a byte as 255. A size of 0 would
        // wrap to the same value.
        out[record] = static_cast<uint8_t>(tex.width - 1);
        out[record + 1] = static_cast<uint8_t>(tex.height - 1);
        put32(out, record + 8, image);
        for (uint32_t i = 0; i < tex.width * tex.height && i < tex.texels.size(); ++i)
            out[image + i] = tex.texels[i];
        // Advances by the full image size even when fewer texels were given, which matches the
        // sizes added up before the allocation. The missing texels stay 0.
        image += tex.width * tex.height;
    }
    return out;
}

} // namespace devdata
