// Placeholder until issue S4 (pigskinsw's figures, uniforms and scene
// set-up), which moves the last shared drawers that build Direct3D packets
// and vertex batches (uniforms, particles, marks, edges and shadows) out of
// this program: they are not reached through its type tables, and what they
// would hand the render core is dropped here.
#include "graphics/render.h"
#include "graphics/ordertable.h"
#include "pending/trace.h"

uint32_t RENDER_depthkey = 0;

namespace {

// Where a drawer writes the vertices of its primitives; never drawn.
ScreenVertex scratch[64];

} // namespace

ScreenVertex* RENDER_beginprims(uint32_t)
{
    return scratch;
}

void RENDER_endprims() {}

void RENDER_insert(OrderingTable*, RenderPacket*, uint32_t)
{
    PENDING_note("RENDER_insert");
}
