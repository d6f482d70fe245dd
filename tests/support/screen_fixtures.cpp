// Ordering tables and viewports for the screen tests.
#include "support/screen_fixtures.h"

#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace support {

// The EXPECT checks record a failure and let the routine carry on, so the table returned can still
// be null after one. The view record stays the caller's and must outlive its time as VIEW_current.
OrderingTable* viewtable_open(Viewport* view, uint32_t buckets, uint32_t layers)
{
    EXPECT_NE(RENDER_initpackets(), nullptr);
    RENDER_resetcallbacks();
    OrderingTable* table = RENDER_createotable(buckets, layers);
    EXPECT_NE(table, nullptr);
    view->table = table;
    VIEW_current = view;
    return table;
}

void viewtable_close(OrderingTable* table)
{
    VIEW_current = nullptr;
    if (table) RENDER_destroyotable(table);
    RENDER_freepackets();
}

// The chain is walked from the bucket's head, where the newest packet sits, until null or the
// shared sentinel. Packets inserted A, B, C come out C, B, A, and the reversal restores A, B, C.
std::vector<RenderPacket*> bucketpackets(OrderingTable* table, uint32_t bucket)
{
    std::vector<RenderPacket*> out;
    for (RenderPacket* p = table->bucket[bucket]; p && p != RENDER_sentinel(); p = RENDER_nextpacket(p))
        out.push_back(p);
    std::reverse(out.begin(), out.end());
    return out;
}

Viewport* screen_viewport(uint32_t width, uint32_t height, uint32_t count)
{
    Viewport* view = VIEW_create(1, 10);
    EXPECT_NE(view, nullptr);
    // EXPECT_NE does not leave the function, so this return keeps the calls below from using a
    // null viewport.
    if (!view) return nullptr;
    VIEW_setposition(view, 0, 0);
    VIEW_setsize(view, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    RENDER_setlayer(view->table, 13, OT_ALWAYS | OT_CLEARCOLOUR | OT_CLEARDEPTH | OT_DEPTHWRITE, OT_LESS);
    DisplayLayer* layer = OBJ_createlayer(count, 0, nullptr);
    VIEW_setdisplaylayer(view, layer);
    return view;
}

} // namespace support
