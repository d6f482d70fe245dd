// Fixed-size pools over heap blocks, the deferred-free queues and the checked
// allocation for callers that cannot go on without memory.
#include "platform/app.h"
#include "platform/crash.h"
#include "platform/framestate.h"
#include "platform/heapint.h"
#include "platform/report.h"

#include <cstddef>

void (*MEM_drawsynchook)() = nullptr;

namespace {

constexpr uint16_t STACK_BOTTOM = 0xFFFF;

uint32_t alignmentof(uint32_t heap)
{
    return heap == 0 && MEM_heap0.live ? MEM_heap0.alignment : 4;
}

} // namespace

Pool* MEM_poolcreate(uint32_t heap, uint32_t count, uint32_t size)
{
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    uint32_t alignment = alignmentof(heap);
    size = (size + alignment - 1) / alignment * alignment;
    // Indexes, counts and sizes are 16-bit, and 0xFFFF marks the stack bottom.
    if (count >= STACK_BOTTOM || size == 0 || size > 0xFFFF) return nullptr;
    uint32_t header = static_cast<uint32_t>(sizeof(Pool) + 2 * (count + 1));
    Pool* pool = static_cast<Pool*>(MEM_alloc(0, header));
    if (!pool) return nullptr;
    pool->free = static_cast<uint16_t>(count);
    pool->heap = static_cast<uint16_t>(heap);
    pool->itemsize = static_cast<uint16_t>(size);
    pool->count = static_cast<uint16_t>(count);
    pool->items = static_cast<uint8_t*>(MEM_alloc(heap, count * size));
    if (!pool->items) {
        MEM_free(0, pool);
        return nullptr;
    }
    uint16_t* stack = pool->stack();
    stack[0] = STACK_BOTTOM;
    for (uint32_t i = 1; i <= count; i++)
        stack[i] = static_cast<uint16_t>(i - 1);
    return pool;
}

void MEM_pooldestroy(Pool* pool)
{
    if (!pool) return;
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    MEM_free(pool->heap, pool->items);
    MEM_free(0, pool);
}

void* MEM_pooltake(Pool* pool)
{
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    if (!pool || pool->free == 0) return nullptr;
    uint16_t index = pool->stack()[pool->free--];
    return pool->items + size_t{index} * pool->itemsize;
}

int MEM_poolgive(Pool* pool, void* item)
{
    if (!pool || !item) return 0;
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    // An item from elsewhere, or one more than the pool holds, would run the
    // stack past its end: it is refused.
    ptrdiff_t offset = static_cast<uint8_t*>(item) - pool->items;
    ptrdiff_t index = pool->itemsize ? offset / pool->itemsize : -1;
    if (index < 0 || index >= pool->count || pool->free >= pool->count) return 0;
    pool->stack()[++pool->free] = static_cast<uint16_t>(index);
    return 0;
}

// A full queue keeps the block allocated rather than freeing it under a frame
// that may still draw from it.
void MEM_deferfree(uint32_t heap, void* block)
{
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    HeapRecord& h = MEM_heap0;
    uint16_t& count = h.deferred[h.current];
    if (!block || count >= MEM_DEFERRED_ENTRIES) return;
    h.queue[h.current][count++] = {static_cast<uint16_t>(heap), block};
}

void MEM_flipdeferred()
{
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    MEM_heap0.current ^= 1;
    MEM_flushqueue(MEM_heap0.current);
}

// The frame being drawn must be done with the blocks first.  The frame
// synchronisation runs before the heap lock is taken, so the lock is never
// held while it waits.
void MEM_flushdeferred()
{
    if (MEM_drawsynchook) MEM_drawsynchook();
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    MEM_flushqueue(0);
    MEM_flushqueue(1);
}

void MEM_flushqueue(uint32_t queue)
{
    if (queue > 1) return;
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    HeapRecord& h = MEM_heap0;
    while (h.deferred[queue] > 0) {
        const DeferredEntry& e = h.queue[queue][--h.deferred[queue]];
        MEM_free(e.heap, e.block);
    }
}

uint32_t MEM_deferredcount(uint32_t queue)
{
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    return queue > 1 ? 0 : MEM_heap0.deferred[queue];
}

void* MEM_allocorfail(uint32_t heap, uint32_t bytes, const char* who)
{
    void* p = MEM_alloc(heap, bytes);
    if (!p) {
        APP_report("%s - ALLOC FAILED\n", who);
        APP_fatal("Out of memory: %s could not allocate %u bytes.\n", who, bytes);
        CRASH_halt();
    }
    return p;
}
