// pigskin3d's field-mark draw: each mark as a textured quad on the ground,
// sorted into the marks' bucket.
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/packet.h"
#include "graphics/texpage.h"
#include "scene/fieldmark.h"
#include "scene/hooks.h"
#include "scene/proj.h"
#include "scene/view.h"

namespace {

void FIELD_drawmark(const FieldMark& mark, OrderingTable* table)
{
    const SceneHooks& replay = SCENE_hooks;
    if (replay.replayviewing && replay.replayviewing() && replay.replaytick &&
        int64_t{mark.tick} > int64_t{replay.replaytick()})
        return;
    const FieldMarkImage& image = FIELD_images[mark.kind];
    if (!image.texture) return;
    const int32_t cx = int32_t((int64_t{mark.x} * 0x4CCCC)), cy = int32_t((int64_t{mark.y} * 0x4CCCC));
    const int32_t s = int32_t{mark.size} << 16;
    const FixPoint corners[4] = {
        {cx - s, cy - s, 0, 0}, {cx + s, cy - s, 0, 0}, {cx + s, cy + s, 0, 0}, {cx - s, cy + s, 0, 0}};
    FixPoint screen[4];
    PROJ_projectpoints(corners, screen, 4);
    int64_t sum = 0;
    for (const FixPoint& p : screen)
        sum += p.z;
    if (sum < int64_t{900} << 16 || sum > int64_t{15360} << 16) return;
    auto* quad = reinterpret_cast<PacketTexGouraudQuad*>(RENDER_allocpacket(table, PACKET_TEXGOURAUDQUAD));
    if (!quad) return;
    quad->head.flags0 = PACKET_PRODUCED;
    quad->head.flags1 = PACKET_BILINEAR;
    quad->page = image.texture->page;
    const int16_t u0 = int16_t(mark.u + 1), u1 = int16_t(mark.u + image.width / 4 - 1);
    const int16_t v0 = int16_t(mark.v + 1), v1 = int16_t(mark.v + image.height / 2 - 1);
    const int16_t texels[4][4][2] = {
        {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}},
        {{u1, v0}, {u0, v0}, {u0, v1}, {u1, v1}},
        {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}},
        {{u1, v1}, {u0, v1}, {u0, v0}, {u1, v0}},
    };
    for (int n = 0; n < 4; ++n) {
        quad->points[n] = {screen[n].x, screen[n].y, texels[mark.orientation & 3][n][0],
                           texels[mark.orientation & 3][n][1], screen[n].z};
        quad->colours[n] = {255, 255, 255, 200};
    }
    if (RENDER_depthkey) {
        quad->head.key = FIELD_MARKBUCKET;
        RENDER_insert(table, &quad->head, 2047);
    } else {
        RENDER_insert(table, &quad->head, FIELD_MARKBUCKET);
    }
}

} // namespace

void FIELD_drawmarks(void*)
{
    const Viewport* view = VIEW_current;
    if (!view || !view->table) return;
    for (uint32_t i = 0; i < FIELD_markcount(); ++i)
        FIELD_drawmark(*FIELD_mark(i), view->table);
}
