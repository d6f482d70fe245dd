// pigskinsw's figure models: the model entries 205 and 207 read through one
// bounded view (meshes, face groups, joint-part records and their part
// lists checked against the entry once), each kind's four levels of detail
// with their converted positions and normals, and their teardown.
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "softbuild/uniform.h"

namespace {

// Turns a model entry into the tables that the drawing code uses. UNI_loadmodel first has
// UNI_checkmodel walk every mesh, and only a model that passes gets its levels filled. Later code
// can therefore follow vertex numbers and offsets without checking them again. Group offsets still
// point into the archive's bytes, which stay held until UNI_freemodels, while positions and
// normals are converted copies owned by each level.
constexpr uint32_t UNI_AT_MESHCOUNT = 12, UNI_AT_MESHES = 16;
constexpr uint32_t UNI_MAXMESHES = 64;

// Reads a 32-bit field of a mesh record: 0 vertex count, 4 positions, 8 normals, 16 group count,
// 20 groups, 24 joint-part count, 28 joint-part records. The offsets stored there count from the
// start of the entry, not from the mesh.
uint32_t UNI_meshfield(ByteSpan m, uint32_t mesh, uint32_t field)
{
    return BYTES_le32(m, size_t(mesh) + field);
}

// The face groups of a mesh lie in the entry, name slots 0-6 and vertices
// of the mesh.
bool UNI_checkgroups(ByteSpan m, uint32_t mesh, uint32_t vertices)
{
    const uint32_t count = UNI_meshfield(m, mesh, 16);
    if (count > SWUNI_MAXGROUPS) return false;
    // Groups follow one another without an index, so each one's place depends on the triangle
    // counts before it. The sum is kept in 64 bits so that it cannot wrap.
    uint64_t at = UNI_meshfield(m, mesh, 20);
    for (uint32_t g = 0; g < count; g++) {
        if (!BYTES_fits(m, size_t(at), SWUNI_GROUPHEADER)) return false;
        const uint32_t slot = BYTES_le16(m, size_t(at));
        const uint32_t triangles = BYTES_le16(m, size_t(at) + 4);
        if (slot >= SWUNI_SLOTS) return false;
        for (uint32_t k = 0; k < 3; k++)
            if (BYTES_le16(m, size_t(at) + 6 + 2 * k) >= vertices) return false;
        // A triangle is 12 bytes, three vertex numbers and then three texel words. The whole run
        // must fit before its vertex numbers are read.
        if (!BYTES_fits(m, size_t(at) + SWUNI_GROUPHEADER, size_t(triangles) * 12)) return false;
        for (uint32_t t = 0; t < triangles; t++)
            for (uint32_t k = 0; k < 3; k++)
                if (BYTES_le16(m, size_t(at) + SWUNI_GROUPHEADER + t * 12 + 2 * k) >= vertices) return false;
        at += SWUNI_GROUPHEADER + uint64_t(triangles) * 12;
    }
    return true;
}

// The joint-part records and their part lists, each list ended within the
// entry by a count of 0 and naming vertices of the mesh.
bool UNI_checkparts(ByteSpan m, uint32_t mesh, uint32_t vertices)
{
    const uint32_t count = UNI_meshfield(m, mesh, 24);
    const uint32_t at = UNI_meshfield(m, mesh, 28);
    if (count > SWUNI_JOINTS || !BYTES_fits(m, at, size_t(count) * SWUNI_JOINTPARTBYTES)) return false;
    for (uint32_t j = 0; j < count; j++) {
        size_t list = BYTES_le32(m, at + size_t(j) * SWUNI_JOINTPARTBYTES);
        // An offset of 0 means that the joint has no list.
        if (!list) continue;
        for (;;) {
            if (!BYTES_fits(m, list, 6)) return false;
            const uint32_t n = BYTES_le16(m, list), first = BYTES_le16(m, list + 2);
            if (n == 0) break;
            // The range may end exactly at the last vertex: first 10 with 5 vertices passes in a
            // mesh of 15 and fails in one of 14.
            if (uint64_t(first) + n > vertices) return false;
            list += 6;
        }
    }
    return true;
}

bool UNI_checkmesh(ByteSpan m, uint32_t mesh)
{
    if (mesh == 0 || !BYTES_fits(m, mesh, SWUNI_MESHBYTES)) return false;
    const uint32_t vertices = UNI_meshfield(m, mesh, 0);
    // Triangles name vertices by 16-bit numbers. The limit also keeps the later size calculations
    // small.
    if (vertices > 0xFFFF) return false;
    if (vertices && (!BYTES_fits(m, UNI_meshfield(m, mesh, 4), size_t(vertices) * 6) ||
                     !BYTES_fits(m, UNI_meshfield(m, mesh, 8), size_t(vertices) * 6)))
        return false;
    return UNI_checkgroups(m, mesh, vertices) && UNI_checkparts(m, mesh, vertices);
}

// Every mesh of the model checks; the mesh count when so, else 0.
uint32_t UNI_checkmodel(ByteSpan m)
{
    const uint32_t count = BYTES_le32(m, UNI_AT_MESHCOUNT);
    if (count == 0 || count > UNI_MAXMESHES || !BYTES_fits(m, UNI_AT_MESHES, size_t(count) * 4)) return 0;
    for (uint32_t i = 0; i < count; i++)
        if (!UNI_checkmesh(m, BYTES_le32(m, UNI_AT_MESHES + size_t(i) * 4))) return 0;
    return count;
}

// Widens three signed words per vertex and scales them. Positions use 65536 to become 16.16, so -3
// becomes -196608, and even -32768 still fits in 32 bits. The caller owns the block, which is null
// when allocation fails.
int32_t* UNI_points(ByteSpan m, uint32_t at, uint32_t vertices, int32_t scale)
{
    auto* out = static_cast<int32_t*>(MEM_alloc(0, vertices * 3 * sizeof(int32_t)));
    if (!out) return nullptr;
    for (uint32_t i = 0; i < vertices * 3; i++)
        out[i] = int32_t(int16_t(BYTES_le16(m, at + size_t(i) * 2))) * scale;
    return out;
}

void UNI_freelod(FigureLod* lod)
{
    if (lod->groups) MEM_free(0, lod->groups);
    if (lod->positions) MEM_free(0, lod->positions);
    if (lod->normals) MEM_free(0, lod->normals);
    *lod = {};
}

} // namespace

// Replaces the levels of one kind. When the model is bad its levels stay empty, so nothing is
// drawn from it, but the entry remains recorded for UNI_freemodels to release.
void UNI_loadmodel(ArchiveHandle models, int32_t entry, int32_t kind)
{
    if (kind < 0 || kind >= int32_t(SWUNI_KINDS)) return;
    for (FigureLod& lod : UNI_soft.lods[kind])
        UNI_freelod(&lod);
    const uint8_t* bytes = models == ARC_NONE ? nullptr : ARC_getentry(models, entry);
    UNI_soft.model[kind] = bytes;
    UNI_soft.modelsize[kind] = bytes ? ARC_entrysize(models, entry) : 0;
    UNI_soft.modelentry[kind] = entry;
    if (!bytes) return;
    const ByteSpan m = {bytes, UNI_soft.modelsize[kind]};
    const uint32_t meshes = UNI_checkmodel(m);
    if (!meshes) {
        APP_report("UNI_loadmodel - BAD MODEL %d\n", entry);
        return;
    }
    for (uint32_t j = 0; j < SWUNI_LODS; j++) {
        // The entry's first mesh goes to the highest level slot, and the last mesh fills any
        // levels left over. With four levels and two meshes, slot 3 gets mesh 0 and slots 2, 1 and
        // 0 get mesh 1. Levels that share a mesh still own separate blocks, so each is freed on
        // its own.
        const uint32_t mesh = BYTES_le32(m, UNI_AT_MESHES + size_t(j < meshes ? j : meshes - 1) * 4);
        FigureLod& lod = UNI_soft.lods[kind][SWUNI_LODS - 1 - j];
        lod.mesh = mesh;
        lod.vertexcount = UNI_meshfield(m, mesh, 0);
        lod.groupcount = UNI_meshfield(m, mesh, 16);
        if (lod.groupcount) {
            lod.groups = static_cast<FigureGroupEntry*>(MEM_alloc(0, lod.groupcount * sizeof(FigureGroupEntry)));
            uint32_t at = UNI_meshfield(m, mesh, 20);
            for (uint32_t g = 0; lod.groups && g < lod.groupcount; g++) {
                lod.groups[g] = {at, 0, nullptr, nullptr};
                // Steps over the header and triangles to the next group, the same walk that
                // UNI_checkgroups made.
                at += SWUNI_GROUPHEADER + uint32_t(BYTES_le16(m, size_t(at) + 4)) * 12;
            }
            // The drawing loops trust the count alone, so it must be 0 when there is no array.
            if (!lod.groups) lod.groupcount = 0;
        }
        if (!lod.vertexcount) continue;
        lod.positions = UNI_points(m, UNI_meshfield(m, mesh, 4), lod.vertexcount, 65536);
        lod.normals = UNI_points(m, UNI_meshfield(m, mesh, 8), lod.vertexcount, 2);
        if (lod.vertexcount > UNI_soft.largest) UNI_soft.largest = lod.vertexcount;
    }
}

// Must run while UNI_soft.models still holds the archive, since the entries are given back through
// it.
void UNI_freemodels()
{
    for (int32_t kind = 0; kind < int32_t(SWUNI_KINDS); kind++) {
        for (FigureLod& lod : UNI_soft.lods[kind])
            UNI_freelod(&lod);
        if (UNI_soft.model[kind] && UNI_soft.models != ARC_NONE)
            ARC_release(UNI_soft.models, UNI_soft.modelentry[kind]);
        UNI_soft.model[kind] = nullptr;
        UNI_soft.modelsize[kind] = 0;
    }
    UNI_soft.largest = 0;
}
