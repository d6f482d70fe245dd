// What the heap's own files share: the heap lock and the heap record of heap 0.
#pragma once

#include "platform/heap.h"

#include <map>
#include <mutex>
#include <vector>

// The one heap lock; recursive, since pool creation and shrinking allocate and
// free while holding it.
std::recursive_mutex& MEM_lock();

struct DeferredEntry {
    uint16_t heap;
    void* block;
};

// Where the best fit starts: for each size that some free block has, the first
// block of that size in the free list (the one freed last). Sizes below
// SMALLSIZES alignment units are found through a two-level bitmap, larger ones
// through an ordered map; the free list itself is unchanged by it.
struct SizeIndex {
    static constexpr uint32_t SMALLSIZES = 4096;
    uint32_t shift; // log2 of the alignment: every block size is a multiple of it
    std::vector<int32_t> smallhead;
    uint64_t smallbits[SMALLSIZES / 64];
    uint64_t summary;
    std::map<uint32_t, int32_t> largehead;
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
    SizeIndex index;
};

extern HeapRecord MEM_heap0;

// In builds with AddressSanitizer, the heap's free space, the back-pointer
// slots and the tails of blocks past the bytes asked for are poisoned, so an
// overrun inside the arena is caught as it is outside it; elsewhere these do
// nothing.
void MEM_poison(const void* p, uint64_t bytes);
void MEM_unpoison(const void* p, uint64_t bytes);
// The back pointer of a block (poisoned: only the heap reads and writes it).
uint32_t MEM_readslot(const uint8_t* slot);
void MEM_writeslot(uint8_t* slot, uint32_t value);
