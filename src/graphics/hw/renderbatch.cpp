// Vertex batches: primitives are written straight into one of 32 batches, each
// tied to a whole state vector, so that primitives with equal states share one
// draw call; batches are drawn when they run out and when the frame needs order.
#include "graphics/display.h"
#include "graphics/renderint.h"
#include "graphics/texpage.h"
#include "platform/heap.h"

#include <cmath>
#include <cstring>

StateBatch* RENDER_batches = nullptr;
StateBatch* RENDER_currentbatch = nullptr;
uint32_t RENDER_clipstart = 0;
uint32_t RENDER_mode = 5;
uint32_t RENDER_multiplier = 1;

namespace {

void* vertexbuffer = nullptr;
ScreenVertex* currentvertex = nullptr; // where the open primitive is written
uint32_t committing = 0;               // vertices the handler finished

// Where a primitive goes while the device has no batches: drawn nowhere.
ScreenVertex scratch[6];

void RENDER_quadhandler();
void RENDER_linehandler();

struct PrimitiveMode {
    uint32_t flags; // bit 0: the vertex count is multiplied by the mode multiplier
    uint32_t in;    // vertices the caller writes
    uint32_t out;   // vertices committed
    void (*handler)();
};

const PrimitiveMode MODES[4] = {
    {0, 3, 3, nullptr},
    {1, 3, 3, nullptr},
    {0, 4, 6, RENDER_quadhandler},
    {0, 2, 6, RENDER_linehandler},
};

// (P0, P1, P2) and (P3, P0, P2).
void RENDER_quadhandler()
{
    currentvertex[4] = currentvertex[0];
    currentvertex[5] = currentvertex[2];
    committing = 6;
    RENDER_multiplier = 2;
}

// The line A-B becomes a band 2 x 0.5657 pixel wide that reaches 0.5657 pixel
// beyond each end.  A line of no length has no direction; it is drawn as the
// band's limit, a square dot about the point.
void RENDER_linehandler()
{
    constexpr float HALF = 0.5656854249492f;
    const ScreenVertex a = currentvertex[0], b = currentvertex[1];
    float dx = b.x - a.x, dy = b.y - a.y;
    float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
    } else {
        dx = 1.0f;
        dy = 0.0f;
    }
    float nx = dy, ny = -dx;
    auto corner = [&](ScreenVertex* slot, const ScreenVertex& end, float along, float across) {
        *slot = end;
        slot->x = end.x + HALF * (along * dx + across * nx);
        slot->y = end.y + HALF * (along * dy + across * ny);
    };
    corner(&currentvertex[0], a, -1.0f, 1.0f);
    corner(&currentvertex[1], b, 1.0f, 1.0f);
    corner(&currentvertex[2], b, 1.0f, -1.0f);
    corner(&currentvertex[3], a, -1.0f, -1.0f);
    currentvertex[4] = currentvertex[0];
    currentvertex[5] = currentvertex[2];
    committing = 6;
    RENDER_multiplier = 2;
}

void RENDER_makefree(StateBatch* batch)
{
    batch->flags = RENDER_BATCHFREE;
    batch->write = batch->start;
    batch->room = batch->capacity;
}

bool RENDER_pending(const StateBatch* batch)
{
    return !(batch->flags & (RENDER_BATCHFREE | RENDER_BATCHCLIPPING));
}

// Chooses the batch the next primitive goes into: one with the current states
// and room, else a free one, else the fullest is drawn and reused.
void RENDER_findbatch(uint32_t needed)
{
    const StateRecord& current = RENDER_current;
    StateBatch* chosen = nullptr;
    for (uint32_t i = 0; i < RENDER_BATCHES && !chosen; i++) {
        StateBatch* batch = &RENDER_batches[i];
        if (!RENDER_pending(batch)) continue;
        if (batch->room == batch->capacity) {
            RENDER_makefree(batch);
        } else if (batch->room >= needed && batch->record.hash == current.hash &&
                   std::memcmp(batch->record.values, current.values, sizeof current.values) == 0) {
            chosen = batch;
        }
    }
    for (uint32_t i = 0; i < RENDER_BATCHES && !chosen; i++)
        if (RENDER_batches[i].flags & RENDER_BATCHFREE) chosen = &RENDER_batches[i];
    if (!chosen) {
        for (uint32_t i = 0; i < RENDER_BATCHES; i++) {
            StateBatch* batch = &RENDER_batches[i];
            if (RENDER_pending(batch) && (!chosen || batch->room < chosen->room)) chosen = batch;
        }
        RENDER_flushsimilar(chosen);
    }
    chosen->flags &= ~RENDER_BATCHFREE;
    chosen->record = current;
    RENDER_currentbatch = chosen;
}

} // namespace

bool RENDER_createbatches()
{
    RENDER_freebatches();
    uint32_t bytes = RENDER_VERTEXBUFFER;
    vertexbuffer = PAGE_alloc(&bytes);
    auto* batches = static_cast<StateBatch*>(MEM_alloc(0, RENDER_BATCHES * sizeof(StateBatch)));
    if (!vertexbuffer || !batches) {
        MEM_free(0, batches);
        RENDER_freebatches();
        return false;
    }
    auto* vertices = static_cast<ScreenVertex*>(vertexbuffer);
    for (uint32_t i = 0; i < RENDER_BATCHES; i++) {
        StateBatch* batch = &batches[i];
        std::memset(batch, 0, sizeof *batch);
        batch->start = vertices + i * RENDER_BATCHVERTICES;
        batch->capacity = RENDER_BATCHVERTICES;
        RENDER_makefree(batch);
    }
    RENDER_batches = batches;
    return true;
}

void RENDER_freebatches()
{
    if (vertexbuffer) PAGE_free(vertexbuffer);
    vertexbuffer = nullptr;
    MEM_free(0, RENDER_batches);
    RENDER_batches = nullptr;
    RENDER_currentbatch = nullptr;
}

ScreenVertex* RENDER_beginprims(uint32_t mode)
{
    if (mode >= 4 || !RENDER_batches) {
        RENDER_mode = mode;
        currentvertex = scratch;
        return scratch;
    }
    RENDER_mode = mode;
    const PrimitiveMode& prim = MODES[mode];
    // Mode 1 commits its count times the multiplier: that much room is needed.
    uint32_t needed = (prim.flags & 1) ? prim.in * RENDER_multiplier : prim.out;
    StateRecord& current = RENDER_current;
    if (current.dirty[0] || current.dirty[1] || !RENDER_currentbatch) RENDER_findbatch(needed);
    if (RENDER_currentbatch->room < needed) RENDER_findbatch(needed);
    current.dirty[0] = current.dirty[1] = 0;
    currentvertex = RENDER_currentbatch->write;
    return currentvertex;
}

void RENDER_endprims()
{
    if (!currentvertex || currentvertex == scratch || RENDER_mode >= 4) {
        currentvertex = nullptr;
        return;
    }
    const PrimitiveMode& prim = MODES[RENDER_mode];
    uint32_t count;
    if (prim.handler) {
        prim.handler();
        count = committing;
    } else {
        count = (prim.flags & 1) ? prim.in * RENDER_multiplier : prim.in;
    }
    currentvertex = nullptr;
    StateBatch* batch = RENDER_currentbatch;
    batch->write += count;
    batch->room -= count;
    if (RENDER_device.flags & RENDER_CLIP) RENDER_clipbatch(count);
}

void RENDER_flushbatch(StateBatch* batch)
{
    uint32_t vertices = batch->capacity - batch->room;
    if (vertices > 0) {
        for (uint32_t state = 0; state < RENDER_STATES; state++)
            if (batch->record.values[state] != RENDER_applied.values[state])
                RENDER_sendstate(state, batch->record.values[state]);
        const DisplayOps* ops = RENDER_device.ops;
        if (DISP_settings.present && ops) ops->drawtriangles(batch->start, vertices / 3);
    }
    RENDER_makefree(batch);
}

void RENDER_flushsimilar(StateBatch* batch)
{
    for (uint32_t i = 0; i < RENDER_BATCHES; i++) {
        StateBatch* other = &RENDER_batches[i];
        if (other != batch && RENDER_pending(other) && other->record.hash == batch->record.hash)
            RENDER_flushbatch(other);
    }
    RENDER_flushbatch(batch);
}

void RENDER_flushall()
{
    if (!RENDER_batches) return;
    for (uint32_t i = 0; i < RENDER_BATCHES; i++)
        if (RENDER_pending(&RENDER_batches[i])) RENDER_flushsimilar(&RENDER_batches[i]);
    RENDER_currentbatch = nullptr;
}

void RENDER_forgettexture(int32_t palette)
{
    if (!RENDER_batches) return;
    for (uint32_t i = 0; i < RENDER_BATCHES; i++) {
        StateBatch* batch = &RENDER_batches[i];
        uint32_t page = batch->record.values[RS_TEXTURE];
        if (RENDER_pending(batch) && page != RENDER_NOTEXTURE && TEX_pageusespalette(page, palette))
            RENDER_flushsimilar(batch);
    }
    RENDER_currentbatch = nullptr;
}
