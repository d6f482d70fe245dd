// Character model entries: the one-time check of every offset and range in
// an entry, and the meshes of a kind's six levels of detail with their float
// copies of positions and normals.
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/uniint.h"

namespace {

bool UNI_fitsarray(ByteSpan m, uint32_t at, uint64_t count, uint32_t bytes)
{
    return count * bytes <= m.size && BYTES_fits(m, at, size_t(count * bytes));
}

// The triangle groups: each a header word (slot in the low byte, count in the
// high 16 bits) and its triangles, whose vertices lie in the mesh.
bool UNI_checkgroups(ByteSpan m, uint32_t mesh, uint32_t vertices)
{
    uint32_t at = UNI_meshword(m, mesh, UNI_MESHGROUPS);
    const uint32_t groups = UNI_meshword(m, mesh, UNI_MESHGROUPCOUNT);
    for (uint32_t g = 0; g < groups; ++g) {
        if (!BYTES_fits(m, at, 4)) return false;
        const uint32_t head = BYTES_le32(m, at);
        const uint32_t slot = head & 0xFF;
        const uint32_t triangles = head >> 16;
        if (slot >= UNI_SLOTS && slot != UNI_FLATSLOT) return false;
        if (!UNI_fitsarray(m, at + 4, triangles, UNI_TRIANGLEBYTES)) return false;
        for (uint32_t t = 0; t < triangles; ++t)
            for (uint32_t k = 0; k < 3; ++k)
                if (BYTES_le16(m, at + 4 + t * UNI_TRIANGLEBYTES + 2 * k) >= vertices) return false;
        at += 4 + triangles * UNI_TRIANGLEBYTES;
    }
    return true;
}

// The segments and their part lists (vertex ranges inside the mesh).
bool UNI_checksegments(ByteSpan m, uint32_t mesh, uint32_t vertices)
{
    const uint32_t segments = UNI_meshword(m, mesh, UNI_MESHSEGMENTCOUNT);
    const uint32_t at = UNI_meshword(m, mesh, UNI_MESHSEGMENTS);
    if (segments == 0) return true;
    if (!UNI_fitsarray(m, at, segments, UNI_SEGMENTBYTES)) return false;
    for (uint32_t s = 0; s < segments; ++s) {
        uint32_t part = BYTES_le32(m, at + s * UNI_SEGMENTBYTES);
        if (part == 0) continue;
        for (;;) {
            if (!BYTES_fits(m, part, 2)) return false;
            const uint32_t count = BYTES_le16(m, part);
            if (count == 0) break;
            if (!BYTES_fits(m, part, UNI_PARTBYTES)) return false;
            if (uint32_t{BYTES_le16(m, part + 2)} + count > vertices) return false;
            part += UNI_PARTBYTES;
        }
    }
    return true;
}

bool UNI_checkmesh(ByteSpan m, uint32_t mesh)
{
    if (!BYTES_fits(m, mesh, UNI_MESHBYTES)) return false;
    const uint32_t vertices = UNI_meshword(m, mesh, UNI_MESHVERTICES);
    if (vertices == 0 || vertices > 0xFFFF) return false;
    if (!UNI_fitsarray(m, UNI_meshword(m, mesh, UNI_MESHPOSITIONS), vertices, 6)) return false;
    if (!UNI_fitsarray(m, UNI_meshword(m, mesh, UNI_MESHNORMALS), vertices, 6)) return false;
    const uint32_t extras = UNI_meshword(m, mesh, UNI_MESHEXTRACOUNT);
    const uint32_t extra = UNI_meshword(m, mesh, UNI_MESHEXTRAS);
    if (extras != 0) {
        if (!UNI_fitsarray(m, extra, extras, UNI_EXTRABYTES)) return false;
        for (uint32_t e = 0; e < extras; ++e)
            for (uint32_t w = 1; w <= 2; ++w)
                if (BYTES_le32(m, extra + e * UNI_EXTRABYTES + 4 * w) > m.size) return false;
    }
    const uint32_t shadow = UNI_meshword(m, mesh, UNI_MESHSHADOW);
    if (shadow != 0 && !BYTES_fits(m, shadow, 4)) return false;
    return UNI_checkgroups(m, mesh, vertices) && UNI_checksegments(m, mesh, vertices);
}

} // namespace

// The flag byte of the entry is the file's own: a damaged or crafted entry
// can set its "relocated" bit, so the check runs on every load and the bytes
// are left as they are.  A kind's model span is set only after it passed.
uint32_t UNI_relocatemodel(uint8_t* entry, uint32_t size)
{
    const ByteSpan m = {entry, size};
    if (!entry || !BYTES_fits(m, UNI_MESHTABLE, 0)) return 0;
    const uint32_t meshes = BYTES_le32(m, UNI_MESHCOUNT);
    if (meshes == 0 || !UNI_fitsarray(m, UNI_MESHTABLE, meshes, 4)) return 0;
    for (uint32_t i = 0; i < meshes; ++i)
        if (!UNI_checkmesh(m, BYTES_le32(m, UNI_MESHTABLE + 4 * i))) return 0;
    return 1;
}

// The meshes of a kind: level l uses mesh min(5 - l, count - 1); float copies
// of positions and normals, and the largest vertex count kept.
bool UNI_setupmeshes(UniformKind* kind)
{
    const ByteSpan m = kind->model;
    const uint32_t meshes = BYTES_le32(m, UNI_MESHCOUNT);
    for (uint32_t level = 0; level < UNI_LEVELS; ++level) {
        const uint32_t index = std::min<uint32_t>(UNI_LEVELS - 1 - level, meshes - 1);
        const uint32_t mesh = BYTES_le32(m, UNI_MESHTABLE + 4 * index);
        const uint32_t n = UNI_meshword(m, mesh, UNI_MESHVERTICES);
        // The check bounded n by the entry; the sizes are worked out wide all the same.
        const uint32_t positions = UNI_meshword(m, mesh, UNI_MESHPOSITIONS);
        const uint32_t normals = UNI_meshword(m, mesh, UNI_MESHNORMALS);
        if (n == 0 || n > 0xFFFF || !UNI_fitsarray(m, positions, n, 6) || !UNI_fitsarray(m, normals, n, 6)) {
            APP_report("UNI_setupmeshes - BAD MESH %u\n", index);
            return false;
        }
        const size_t bytes = size_t{n} * sizeof(FloatVec);
        kind->mesh[level] = mesh;
        kind->vertices[level] = n;
        kind->positions[level] = static_cast<FloatVec*>(MEM_alloc(0, uint32_t(bytes)));
        kind->normals[level] = static_cast<FloatVec*>(MEM_alloc(0, uint32_t(bytes)));
        if (!kind->positions[level] || !kind->normals[level]) {
            APP_report("UNI_setupmeshes - OUT OF MEMORY\n");
            return false;
        }
        const uint8_t* p = m.data + positions;
        const uint8_t* q = m.data + normals;
        for (uint32_t i = 0; i < n; ++i) {
            kind->positions[level][i] = {float(BYTES_les16(p + 6 * i)), float(BYTES_les16(p + 6 * i + 2)),
                                         float(BYTES_les16(p + 6 * i + 4))};
            kind->normals[level][i] = {float(BYTES_les16(q + 6 * i)) / UNI_NORMALONE,
                                       float(BYTES_les16(q + 6 * i + 2)) / UNI_NORMALONE,
                                       float(BYTES_les16(q + 6 * i + 4)) / UNI_NORMALONE};
        }
        if (n > UNI_state.largest) UNI_state.largest = n;
    }
    return true;
}

void UNI_freemeshes(UniformKind* kind)
{
    for (uint32_t level = 0; level < UNI_LEVELS; ++level) {
        if (kind->positions[level]) MEM_free(0, kind->positions[level]);
        if (kind->normals[level]) MEM_free(0, kind->normals[level]);
        kind->positions[level] = kind->normals[level] = nullptr;
        kind->mesh[level] = kind->vertices[level] = 0;
    }
}
