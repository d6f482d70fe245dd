// The shadow pass of the character draw: the posed mesh taken back to the
// character's world axes, sheared onto the ground plane, projected, and its
// shadow list emitted as one triangle-list packet at a shared depth.
#include "scene/mesh.h"

#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "platform/report.h"
#include "scene/frame.h"
#include "scene/modelint.h"
#include "scene/proj.h"
#include "scene/view.h"

#include <cstring>

// Flattens a character's posed mesh into a ground shadow and queues it for drawing.
// MESH_drawshadow undoes the view rotation on a temporary matrix, shears the vertices to height 0
// and projects them into the caller's scratch array, which MESH_shadowtriangles turns into Gouraud
// records in RENDER_packets. MESH_shadowdepth is the depth the next packet will carry; it drops by
// 0x10000 per packet, so successive shadows differ in depth. VIEW_current must be set and the view
// matrix must be current on entry.
int32_t MESH_shadowdepth = MESH_SHADOWSTART;
uint32_t MESH_shadowbucket = 2047;

namespace {

constexpr double MESH_FIELDSTEP = 1.52587890625e-05; // 1 / 65536
constexpr double MESH_WORLD = 4.8;
constexpr float MESH_ANGLE = static_cast<float>(6.283185307 / 4096);
constexpr uint32_t MESH_SHADOWLIST = 40;
constexpr uint32_t MESH_TRIANGLEBYTES = 8;
constexpr uint8_t MESH_SHADOWGREY = 16;
constexpr uint8_t MESH_SHADOWALPHA = 128;
constexpr uint32_t MESH_MAXRECORDS = 0xFFFF;

// The frame whose shadow was last cut short, so that a frame reports it once.
uint32_t cutframe = 0xFFFFFFFFu;

float MESH_toworld(int64_t field)
{
    return static_cast<float>(double(field) * MESH_FIELDSTEP * MESH_WORLD);
}

} // namespace

// Asks for 44 bytes rather than the 4 of the count, so a non-zero result also means that the list
// offset at byte 40 can be read, as MESH_shadowtriangles does.
uint32_t MESH_vertexcount(const ShadowMesh* mesh)
{
    if (!mesh || !BYTES_fits(mesh->model, mesh->mesh, MESH_SHADOWLIST + 4)) return 0;
    return BYTES_le32(mesh->model, mesh->mesh);
}

// A flipped view negates x and y but not z, and drops the half turn from the angle: heading 1024
// returns 1024 unflipped and 3072 flipped.
int32_t MESH_figureposition(const DisplayObject* object, FloatVec* out, int32_t heading, uint32_t flipped)
{
    const int64_t sign = flipped ? -1 : 1;
    *out = {MESH_toworld(sign * object->x), MESH_toworld(sign * object->y), MESH_toworld(object->z)};
    return (-heading - (flipped ? 0 : 2048)) & 0xFFF;
}

void MESH_drawshadow(DisplayObject* character, const ShadowMesh* mesh, OrderingTable* table, FloatVec* shadowvertices,
                     FloatVec* scratch)
{
    const Viewport* view = VIEW_current;
    const uint32_t n = MESH_vertexcount(mesh);
    if (!view || n == 0) return;
    const MathHookTable& h = MTX_hooks;
    FloatVec s;
    MESH_figureposition(character, &s, 0, VIEW_isflipped(view));
    MTX_push();
    h.FVecTrans(&s);
    const FloatVec zero = {0.0f, 0.0f, 0.0f};
    FloatVec origin;
    // Sending the zero vector through the matrix yields the character's origin in camera space,
    // which is subtracted below before the view angles are undone.
    h.FVecMulTrans(&zero, &origin, 1);
    const FloatVec v = {-origin.x, -origin.y, -origin.z};
    MTX_pushidentityfloat();
    h.FMatRotZ(-float(view->anglez) * MESH_ANGLE);
    h.FMatRotY(-float(view->angley) * MESH_ANGLE);
    h.FMatRotX(-float(view->anglex) * MESH_ANGLE);
    h.FVecTrans(&v);
    h.FVecMulTrans(shadowvertices, scratch, int32_t(n));
    // Height is traded for an equal shift in x and y: (10, 20, 8) lands on (14, 24, 0). This
    // overwrites the caller's posed vertices.
    for (uint32_t i = 0; i < n; ++i)
        shadowvertices[i] = {scratch[i].x + 0.5f * scratch[i].z, scratch[i].y + 0.5f * scratch[i].z, 0.0f};
    MTX_pop();
    MTX_pop();
    MTX_push();
    // The shear is linear, so shearing the position separately and adding it gives the same point
    // as shearing the whole world position.
    const FloatVec ground = {s.x + 0.5f * s.z, s.y + 0.5f * s.z, 0.0f};
    h.FVecTrans(&ground);
    PROJ_projectfloatinplace(shadowvertices, scratch, int32_t(n));
    MTX_pop();
    MESH_shadowtriangles(mesh, table, scratch);
}

void MESH_shadowtriangles(const ShadowMesh* mesh, OrderingTable* table, const FloatVec* projected)
{
    const uint32_t n = MESH_vertexcount(mesh);
    if (n == 0 || !table) return;
    const ByteSpan bytes = mesh->model;
    const uint32_t list = BYTES_le32(bytes, mesh->mesh + MESH_SHADOWLIST);
    if (!BYTES_fits(bytes, list, 4)) return;
    // The count sits in the upper half of the word: 0x00120000 means 18 triangles.
    uint32_t triangles = BYTES_le32(bytes, list) >> 16;
    // A list that runs past the entry is read as far as it goes.
    const size_t room = bytes.size - list - 4;
    if (size_t{triangles} * MESH_TRIANGLEBYTES > room) triangles = uint32_t(room / MESH_TRIANGLEBYTES);

    PacketBuffer& buffer = RENDER_packets;
    const uint32_t header = sizeof(PacketTriangleList);
    const uint32_t record = sizeof(PacketGouraudRecord);
    uint32_t capacity = 0;
    if (buffer.current && buffer.remaining >= header) capacity = (buffer.remaining - header) / record;
    // The packet stores its count in 16 bits.
    if (capacity > MESH_MAXRECORDS) capacity = MESH_MAXRECORDS;

    const uint32_t savedflags = table->flags;
    table->flags |= OT_TABLEORDERED;
    uint32_t count = 0;
    bool cut = false;
    for (uint32_t t = 0; t < triangles; ++t) {
        const uint8_t* triangle = bytes.data + list + 4 + t * MESH_TRIANGLEBYTES;
        const uint32_t index[3] = {BYTES_le16(triangle), BYTES_le16(triangle + 2), BYTES_le16(triangle + 4)};
        if (index[0] >= n || index[1] >= n || index[2] >= n) continue;
        // There is no clipping here: one corner at or before MESH_SHADOWNEAR drops the whole
        // triangle.
        bool beyond = true;
        for (uint32_t k : index)
            beyond = beyond && projected[k].z > MESH_SHADOWNEAR;
        if (!beyond) continue;
        // Tested only once a drawable triangle is waiting, so a list that fits exactly is not
        // reported as cut.
        if (count == capacity) {
            cut = true;
            break;
        }
        PacketGouraudRecord out;
        for (uint32_t k = 0; k < 3; ++k) {
            const FloatVec& p = projected[index[k]];
            out.points[k] = {MODEL_trunc(65536.0 * double(p.x)), MODEL_trunc(65536.0 * double(p.y)), MESH_shadowdepth};
            out.colours[k] = {MESH_SHADOWGREY, MESH_SHADOWGREY, MESH_SHADOWGREY, MESH_SHADOWALPHA};
        }
        std::memcpy(buffer.current + header + count * record, &out, record);
        count++;
    }
    if (cut && cutframe != VIEW_frameparity) {
        cutframe = VIEW_frameparity;
        APP_report("MESH_shadowtriangles - PACKET BUFFER FULL\n");
    }
    // With no records the buffer, the table and the shared depth stay as they were.
    if (count > 0) {
        auto* packet = reinterpret_cast<PacketTriangleList*>(buffer.current);
        packet->head.type = PACKET_TRIANGLELIST;
        packet->head.key = MESH_SHADOWKEY;
        packet->head.flags1 |= PACKET_BILINEAR;
        packet->count = static_cast<uint16_t>(count);
        const uint32_t used = header + count * record;
        buffer.current += used;
        buffer.remaining -= used;
        RENDER_insert(table, &packet->head, MESH_shadowbucket);
        MESH_shadowdepth -= 0x10000;
    }
    table->flags = savedflags;
}
