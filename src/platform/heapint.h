// What the heap's own files share: the heap lock and the heap record of heap 0.
#pragma once

#include "platform/heap.h"

#include <mutex>

// The one heap lock; recursive, since pool creation and shrinking allocate and
// free while holding it.
std::recursive_mutex& MEM_lock();

struct DeferredEntry {
    uint16_t heap;
    void* block;
};

struct HeapRecord {
    bool live;
    int32_t freehead;
    int32_t addrhead;
    HeapBlock* table;
    int32_t freetail;
    uint8_t* arena;
    uint32_t stacktop; // position of the top entry of the free-index stack
    uint16_t* stack;
    uint32_t arenasize;
    uint16_t count;
    uint16_t alignment;
    uint32_t slot; // the back-pointer slot ahead of every block's data
    void* owned;   // the block taken from the C library, freed on destroy
    uint16_t deferred[2];
    uint8_t current; // deferred queue being filled
    DeferredEntry queue[2][MEM_DEFERRED_ENTRIES];
};

extern HeapRecord MEM_heap0;
