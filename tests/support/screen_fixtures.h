// Screens for the 2D and view tests: an ordering table drawn through a
// viewport record of the test's own, and a viewport of the view list that
// clears the screen and shows a display layer.
#pragma once

#include "graphics/hw/ordertable.h"
#include "graphics/object.h"
#include "scene/view.h"

#include <cstdint>
#include <vector>

namespace support {

// The packet buffer and a fresh frame's callbacks, an ordering table of
// buckets x layers in view, and view made the current viewport. Returns the
// table; null is a test failure.
OrderingTable* viewtable_open(Viewport* view, uint32_t buckets, uint32_t layers);
// No current viewport; the table (when there is one) and the packets freed.
void viewtable_close(OrderingTable* table);

// The packets of one of the table's buckets in the order they were inserted.
std::vector<RenderPacket*> bucketpackets(OrderingTable* table, uint32_t bucket);

// A viewport of the list (priority 1, 2^10 buckets) at (0, 0) of width x
// height whose top layer clears colour and depth first, showing a new display
// layer of count objects. Null is a test failure.
Viewport* screen_viewport(uint32_t width, uint32_t height, uint32_t count);

} // namespace support
