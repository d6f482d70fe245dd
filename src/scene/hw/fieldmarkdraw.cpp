// pigskin3d's field-mark draw: each mark as a textured quad on the ground,
// sorted into the marks' bucket.
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/packet.h"
#include "graphics/texpage.h"
#include "scene/fieldmark.h"
#include "scene/proj.h"
#include "scene/view.h"

namespace {

// Puts each field mark as a textured quad into the current view's ordering table. FIELD_drawmarks
// passes the marks one by one to FIELD_drawmark, which drops a mark when FIELD_markquad rejects it
// or no packet can be had.
void FIELD_drawmark(const FieldMark& mark, OrderingTable* table)
{
    FixPoint screen[4];
    int16_t uv[4][2];
    if (!FIELD_markquad(mark, screen, uv)) return;
    auto* quad = reinterpret_cast<PacketTexGouraudQuad*>(RENDER_allocpacket(table, PACKET_TEXGOURAUDQUAD));
    if (!quad) return;
    quad->head.flags0 = PACKET_PRODUCED;
    quad->head.flags1 = PACKET_BILINEAR;
    quad->page = FIELD_images[mark.kind].texture->page;
    for (int n = 0; n < 4; ++n) {
        quad->points[n] = {screen[n].x, screen[n].y, uv[n][0], uv[n][1], screen[n].z};
        quad->colours[n] = {255, 255, 255, 200};
    }
    // With depth keys on, the quad goes into bucket 2047 and FIELD_MARKBUCKET travels as its key;
    // otherwise that constant is the bucket itself.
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
