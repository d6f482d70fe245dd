// pigskinsw's model draw: the meshes' vertices projected once into the
// shared work array, sorted meshes' faces ordered far to near by a Shell
// sort, faces skipped below the depth cut, cut at the near plane, culled and
// filled flat or textured; large textured quads split into quarters.
#include "platform/bytes.h"
#include "raster/setup.h"
#include "scene/matrix.h"
#include "softbuild/fill.h"
#include "softbuild/model.h"

#include <algorithm>

// Shared by every model: drawface skips a face whose mean depth is below it. MODEL_drawmeshes sets
// it to 0 for a near model, and that 0 also tells it at the end that the usual near plane and cut
// must be put back.
int32_t MODEL_depthcut = SWMODEL_DEPTHCUT;

namespace {

// Face record sizes by kind, 0 to 7. Odd kinds are quads, and kinds from 4 up are textured.
// Nothing here tests the kind; the walks rely on MODEL_load having refused a file with a larger
// one.
constexpr uint8_t FACEBYTES[8] = {12, 12, 20, 24, 20, 24, 28, 36};
constexpr uint32_t MESHBYTES = 12;
constexpr uint32_t DEEPEST = 4;
constexpr int32_t NEARPLANE = 225, NEARMODELPLANE = 97;
constexpr float NEARPLANEF = 100.0f;

// The work arrays every model shares: at most 512 vertices, and a sorted
// mesh's faces with the sentinel.
ProjectedVertex projected[SWMODEL_MAXVERTICES];
// 511 faces at most, plus one slot for the sentinel.
ModelFaceKey facelist[SWMODEL_MAXVERTICES];

bool isquad(uint8_t kind)
{
    return kind & 1;
}

// The face's vertex indices in corner order.
void indices(const uint8_t* face, uint32_t out[4])
{
    // For a triangle the fourth entry is no vertex: a textured one keeps a texel corner at +8.
    // Callers must use only the first three then.
    out[0] = BYTES_le16(face + 6);
    out[1] = BYTES_le16(face + 4);
    out[2] = BYTES_le16(face + 10);
    out[3] = BYTES_le16(face + 8);
}

// Area in whole pixels of the upright box round the outline. The product is 64-bit because two
// 16-bit extents can pass 32 bits.
int64_t boxarea(const ClippedVertex* c, int n)
{
    int32_t left = c[0].x >> 16, right = left, top = c[0].y >> 16, bottom = top;
    for (int i = 1; i < n; ++i) {
        left = std::min(left, c[i].x >> 16);
        right = std::max(right, c[i].x >> 16);
        top = std::min(top, c[i].y >> 16);
        bottom = std::max(bottom, c[i].y >> 16);
    }
    return int64_t{right - left} * (bottom - top);
}

// Averages the unprojected positions and projects the result, rather than averaging screen points,
// so a split edge keeps its perspective. Texel corners are averaged in whole texels: u of 10 and
// 13 gives 11.
ProjectedVertex between(const ProjectedVertex* const* from, int n)
{
    int64_t x = 0, y = 0, z = 0, u = 0, v = 0;
    for (int i = 0; i < n; ++i) {
        x += from[i]->x;
        y += from[i]->y;
        z += from[i]->z;
        u += from[i]->u;
        v += from[i]->v;
    }
    const FixVec view = {static_cast<int32_t>(x / n), static_cast<int32_t>(y / n), static_cast<int32_t>(z / n)};
    ProjectedVertex out{};
    PROJ_project(&view, &out);
    out.u = static_cast<int16_t>(u / n);
    out.v = static_cast<int16_t>(v / n);
    return out;
}

void drawface(const uint8_t* face)
{
    const uint8_t kind = face[3];
    const int n = isquad(kind) ? 4 : 3;
    uint32_t index[4];
    indices(face, index);
    int32_t depth = 0;
    for (int k = 0; k < n; ++k)
        depth += projected[index[k]].z >> 16;
    // The mean is in whole units: depths 200, 250 and 300 give 250, which is under the usual cut
    // of 256, so the face is dropped. With the cut at 0 only a negative mean is.
    if (depth / n < MODEL_depthcut) return;
    ProjectedVertex corners[4];
    for (int k = 0; k < n; ++k)
        corners[k] = projected[index[k]];
    // Kinds 0 to 3 have no texel corners; their first three bytes choose the colour index.
    if (kind < 4) {
        MODEL_drawoutline(corners, n, SWMODEL_FLAT, SW_colourindexof(face[0], face[1], face[2]));
        return;
    }
    // Texel corners: 0 at +12, 1 at +16; a triangle's 2 at +8, a quad's 3 at
    // +20 and 2 at +22; u in the low byte, v in the high.
    const uint32_t at[4] = {12, 16, isquad(kind) ? 22u : 8u, 20};
    for (int k = 0; k < n; ++k) {
        corners[k].u = face[at[k]];
        corners[k].v = face[at[k] + 1];
    }
    // Bit 15 is the keyed flag and the rest is the page, so 0x8005 means page 5, keyed. The flag
    // must be cleared as well as set, since RAST_flags carries over from the face before.
    const uint16_t page = BYTES_le16(face + 18);
    if (page & 0x8000)
        RAST_flags |= RAST_KEYED;
    else
        RAST_flags &= static_cast<uint8_t>(~RAST_KEYED);
    if (isquad(kind))
        MODEL_subdividequad(corners, page & 0x7FFF, 0);
    else
        MODEL_drawoutline(corners, 3, page & 0x7FFF, 0);
}

// Draws in file order. The step from face to face comes from the kind byte, so first must be the
// start of a face.
void drawfaces(const uint8_t* b, uint32_t first, uint32_t end)
{
    for (uint32_t at = first; at < end; at += FACEBYTES[b[at + 3]])
        drawface(b + at);
}

void drawsorted(const uint8_t* b, uint32_t first, uint32_t end)
{
    uint32_t n = 0;
    for (uint32_t at = first; at < end && n < SWMODEL_MAXSORTED; at += FACEBYTES[b[at + 3]]) {
        const bool quad = isquad(b[at + 3]);
        uint32_t index[4];
        indices(b + at, index);
        // The depths are summed unsigned, so a large total wraps instead of overflowing a signed
        // value. A quad at depths 1, 2, 3 and 4 (16.16) sums to 0xA0000 and gets the key 0x28000,
        // which is 2.5.
        uint32_t sum = 0;
        for (int k = 0; k < (quad ? 4 : 3); ++k)
            sum += static_cast<uint32_t>(projected[index[k]].z);
        facelist[n++] = {at, static_cast<int32_t>(quad ? sum >> 2 : sum / 3)};
    }
    // The sentinel lies beyond the n entries that are sorted and drawn, so it stays last.
    facelist[n] = {0xFFFFFFFF, -1};
    MODEL_shellsort(facelist, n);
    for (uint32_t i = 0; i < n; ++i)
        drawface(b + facelist[i].face);
}

} // namespace

void MODEL_shellsort(ModelFaceKey* list, uint32_t count)
{
    // Gaps run 1, 4, 13, 40 and so on, the largest kept below the count. Ten faces start at gap 4
    // and finish at gap 1; dividing by 3 leads back down the same series, and 1 / 3 ends the loop.
    uint32_t gap = 1;
    while (gap * 3 + 1 < count)
        gap = gap * 3 + 1;
    for (; gap > 0; gap /= 3)
        for (uint32_t i = gap; i < count; ++i) {
            const ModelFaceKey moving = list[i];
            uint32_t j = i;
            while (j >= gap && list[j - gap].key < moving.key) {
                list[j] = list[j - gap];
                j -= gap;
            }
            list[j] = moving;
        }
}

void MODEL_drawoutline(const ProjectedVertex* vertices, int32_t n, uint32_t page, uint8_t colour)
{
    // Cutting a quad at one plane can add a corner, hence room for five.
    ClippedVertex c[5];
    const int m = PROJ_clippoly(vertices, n, c);
    if (m < 3 || m > 5) return;
    // Twice the signed area of the first three corners, in 64 bits because 16.16 differences are
    // multiplied. Corners (0,0), (0,10), (10,0) give a negative value and are drawn; the reverse
    // order, or three corners in a line, is dropped.
    const int64_t cross = (int64_t{c[1].x} - c[0].x) * (int64_t{c[2].y} - c[0].y) -
                          (int64_t{c[2].x} - c[0].x) * (int64_t{c[1].y} - c[0].y);
    if (cross >= 0) return;
    // Each triangle contains corner 0 and keeps the outline's turning direction. Five corners use
    // all three rows, four use two.
    const int fans[3][3] = {{0, 1, 2}, {2, 3, 0}, {3, 4, 0}};
    for (int t = 0; t < m - 2; ++t) {
        const ClippedVertex &a = c[fans[t][0]], &b = c[fans[t][1]], &d = c[fans[t][2]];
        // SWMODEL_FLAT is above any 16-bit value, so it can't be mistaken for a page.
        if (page == SWMODEL_FLAT) {
            const SoftVertex p[3] = {{static_cast<int16_t>(a.x >> 16), static_cast<int16_t>(a.y >> 16), 0, 0},
                                     {static_cast<int16_t>(b.x >> 16), static_cast<int16_t>(b.y >> 16), 0, 0},
                                     {static_cast<int16_t>(d.x >> 16), static_cast<int16_t>(d.y >> 16), 0, 0}};
            SW_flattri8(&p[0], &p[1], &p[2], colour);
        } else {
            const SoftSetupVertex p[3] = {{static_cast<int16_t>(a.x >> 16), static_cast<int16_t>(a.y >> 16),
                                           static_cast<uint8_t>(a.u), static_cast<uint8_t>(a.v), 0},
                                          {static_cast<int16_t>(b.x >> 16), static_cast<int16_t>(b.y >> 16),
                                           static_cast<uint8_t>(b.u), static_cast<uint8_t>(b.v), 0},
                                          {static_cast<int16_t>(d.x >> 16), static_cast<int16_t>(d.y >> 16),
                                           static_cast<uint8_t>(d.u), static_cast<uint8_t>(d.v), 0}};
            RAST_triangle(&p[0], &p[1], &p[2], static_cast<uint16_t>(page));
        }
    }
}

void MODEL_subdividequad(const ProjectedVertex* q, uint16_t page, uint32_t depth)
{
    // Ends the recursion: after four splits, up to 256 pieces, a piece is drawn whatever its size.
    if (depth >= DEEPEST) return MODEL_drawoutline(q, 4, page, 0);
    int64_t area = 0;
    // With all four corners in front, their screen points can be measured directly. Otherwise the
    // outline is clipped first, as only what is left of it has a usable box.
    if (std::all_of(q, q + 4, [](const ProjectedVertex& p) { return p.clip == PROJ_INFRONT; })) {
        ClippedVertex box[4];
        for (int i = 0; i < 4; ++i)
            box[i] = {q[i].sx, q[i].sy, 0, 0, 0};
        area = boxarea(box, 4);
    } else {
        ClippedVertex c[5];
        const int n = PROJ_clippoly(q, 4, c);
        if (n < 3 || n > 5) return;
        // A triangle fills at most half its box, so a 400 by 200 box counts as 40,000 and is not
        // split.
        area = n == 3 ? boxarea(c, 3) / 2 : boxarea(c, n);
    }
    if (area < SWMODEL_LARGEST) return MODEL_drawoutline(q, 4, page, 0);
    const ProjectedVertex* e01[2] = {&q[0], &q[1]};
    const ProjectedVertex* e12[2] = {&q[1], &q[2]};
    const ProjectedVertex* e23[2] = {&q[2], &q[3]};
    const ProjectedVertex* e30[2] = {&q[3], &q[0]};
    const ProjectedVertex* all[4] = {&q[0], &q[1], &q[2], &q[3]};
    // The midpoints are worked out once and shared, so neighbouring pieces meet exactly.
    const ProjectedVertex m01 = between(e01, 2), m12 = between(e12, 2), m23 = between(e23, 2), m30 = between(e30, 2),
                          centre = between(all, 4);
    // Each piece keeps its corners in the parent's order, so the culling test sees them turn the
    // same way.
    const ProjectedVertex pieces[4][4] = {
        {q[0], m01, centre, m30}, {m01, q[1], m12, centre}, {m30, centre, m23, q[3]}, {centre, m12, q[2], m23}};
    for (const auto& piece : pieces)
        MODEL_subdividequad(piece, page, depth + 1);
}

void MODEL_drawmeshes(const SoftModelInstance* instance, const SoftModelFile* file)
{
    if (!file) return;
    // Done before the vertices are projected, so that projection and clipping both run under the
    // near model's plane.
    if (instance->flags & SWMODEL_NEAR) {
        PROJ_setnearplane(NEARMODELPLANE, NEARPLANEF);
        MODEL_depthcut = 0;
    }
    const uint8_t* b = file->bytes;
    // Holds any loaded file, since MODEL_load refuses more than 512 vertices.
    ShortPoint points[SWMODEL_MAXVERTICES];
    for (uint32_t i = 0; i < file->vertexcount; ++i) {
        const uint8_t* v = b + file->offsets[SWMODEL_VERTICES] + 8 * i;
        points[i] = {BYTES_les16(v), BYTES_les16(v + 2), BYTES_les16(v + 4), 0};
    }
    // The faces index this array, so it must be filled before any mesh is drawn, and the next
    // model overwrites it.
    PROJ_transformproject16(points, projected, static_cast<int32_t>(file->vertexcount));
    RAST_mode = RAST_MODECOPY;
    RAST_flags = RAST_CLIPX | RAST_INSET;
    for (uint32_t m = 0; m < file->meshcount; ++m) {
        const uint8_t* mesh = b + file->offsets[SWMODEL_MESHES] + MESHBYTES * m;
        if (BYTES_le16(mesh) == 0) continue;
        // Byte offsets from the start of the file, with end exclusive.
        const uint32_t first = BYTES_le32(mesh + 4), end = BYTES_le32(mesh + 8);
        if (mesh[2] & 1)
            drawsorted(b, first, end);
        else
            drawfaces(b, first, end);
    }
    if (MODEL_depthcut == 0) {
        PROJ_setnearplane(NEARPLANE, NEARPLANEF);
        MODEL_depthcut = SWMODEL_DEPTHCUT;
    }
}

// The callback behind both the bucket and the depth-sorted list, also called directly by
// MODEL_drawnow. It uses the position already stored in the instance and leaves the matrix stack
// as it found it.
void MODEL_sorteddraw(void* object)
{
    const SoftModelInstance* m = MODEL_soft(static_cast<DisplayObject*>(object));
    if (!m->file) return;
    MTX_push();
    const FixVec position = {m->position[0], m->position[1], m->position[2]};
    // Translation, scale and rotations don't commute, so changing the order of these calls moves
    // or skews the model.
    MTX_translate(&position);
    MTX_scale(m->scale[0], m->scale[1], m->scale[2]);
    MTX_rotatex(m->angles[0]);
    MTX_rotatey(m->angles[1]);
    MTX_rotatez(m->angles[2]);
    MODEL_drawmeshes(m, m->file);
    MTX_pop();
}
