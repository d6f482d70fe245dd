// The game heap: heap 0, a best-fit allocator over one block with a fixed
// descriptor table, fixed-size pools on top of it and the deferred-free queues.
#pragma once

#include <cstdint>

// The heap set-up record; GAME_main may raise the size before MEM_init.
struct HeapConfig {
    void* base;           // null: take the block from the C library
    uint32_t size;        // bytes of the whole block, bookkeeping included
    uint16_t descriptors; // block descriptors, free and used blocks together
    uint16_t alignment;   // granularity of block sizes and addresses
};

constexpr uint32_t MEM_DEFAULT_SIZE = 0x900000; // 9 MB
constexpr uint32_t MEM_LARGE_SIZE = 0xE00000;   // 14 MB, with 24 MB of memory or more
constexpr uint16_t MEM_DEFAULT_DESCRIPTORS = 8192;
// Every block starts with a back-pointer slot of one alignment unit (at least
// 4 bytes), so with alignment 4 a 1-byte request takes 8 bytes of the arena.
// The default is 8 so that blocks can hold pointers and 64-bit values on a
// 64-bit build; 4 gives the classic 32-bit arithmetic.
constexpr uint16_t MEM_DEFAULT_ALIGNMENT = 8;

// The record MEM_init is given at start-up.
extern HeapConfig MEM_config;

// Block descriptor: 28 bytes, offsets and links are 32-bit so the table keeps
// its size on any build.  Links are descriptor indexes, -1 = none.
struct HeapBlock {
    uint32_t address; // offset of the block from the arena start
    uint32_t size;    // bytes including the back-pointer slot
    uint32_t flags;   // MEM_BLOCKFREE, MEM_BLOCKUSED, 0 = descriptor unused
    int32_t next;     // address order
    int32_t prev;
    int32_t freenext; // free list, smallest first
    int32_t freeprev;
};
static_assert(sizeof(HeapBlock) == 28);

constexpr uint32_t MEM_BLOCKFREE = 1;
constexpr uint32_t MEM_BLOCKUSED = 0xFFFE;

// Creates heap 0 from the configuration and registers its cleanup.
void MEM_init(const HeapConfig* config);
// Releases heap 0; every block handed out is gone afterwards.
void MEM_destroy();
// Heap 0's life, counted by MEM_init: a pointer kept from an earlier life
// names no block of this one, even where the new arena lies at the old
// address (freeing it would free whatever block stands there now).
uint32_t MEM_generation();
// Whether heap 0 stands: made by MEM_init and not destroyed since.
bool MEM_islive();
// The shutdown name of MEM_destroy.
void MEM_shutdown();

// Best fit; null when no free block is large enough, when the descriptors are
// used up, or for any heap other than 0.  Nothing is reported.
void* MEM_alloc(uint32_t heap, uint32_t bytes);
// Frees and merges with free neighbours; always 0.  Null is ignored.
int MEM_free(uint32_t heap, void* p);
// Gives the tail of a block back; bytes must not exceed the block's size.
void MEM_shrink(uint32_t heap, void* p, uint32_t bytes);
// The largest request that can succeed now (0 when nothing is free).
uint32_t MEM_largest(uint32_t heap);
// Fills bytes under the heap lock; only for heap 0.  Always 0.
int MEM_fill(uint32_t heap, void* p, uint32_t bytes, uint8_t value);

// For callers that cannot go on without the memory: on failure reports
// "<who> - ALLOC FAILED" and ends the program through APP_fatal; never null.
void* MEM_allocorfail(uint32_t heap, uint32_t bytes, const char* who);

// Fixed-size pool: a free-index stack over one array of items.  The stack of
// count + 1 entries (entry 0 is 0xFFFF) follows the header in the same block.
struct Pool {
    uint16_t free;     // items left
    uint16_t heap;     // heap of the items
    uint16_t itemsize; // rounded up to the heap's alignment
    uint16_t count;    // items in all
    uint8_t* items;
    uint16_t* stack() { return reinterpret_cast<uint16_t*>(this + 1); }
};

// Null when either allocation fails (nothing stays allocated then).
Pool* MEM_poolcreate(uint32_t heap, uint32_t count, uint32_t size);
void MEM_pooldestroy(Pool* pool);
// Items come out in descending index order; null when the pool is empty.
void* MEM_pooltake(Pool* pool);
// Returns 0; the item given back is the next one taken.
int MEM_poolgive(Pool* pool, void* item);

// Deferred frees: blocks the frame being drawn may still use.
constexpr uint32_t MEM_DEFERRED_ENTRIES = 128;

void MEM_deferfree(uint32_t heap, void* block);
// Once a frame: switches queues and frees the blocks queued a frame earlier.
void MEM_flipdeferred();
// Frees the blocks of both queues now.
void MEM_flushdeferred();
void MEM_flushqueue(uint32_t queue);

// ---- inspection (tests, diagnostics) ----------------------------------------

struct HeapStats {
    uint32_t arena;       // arena bytes
    uint32_t freebytes;   // bytes in free blocks
    uint32_t usedblocks;  // descriptors of used blocks
    uint32_t freeblocks;  // descriptors of free blocks
    uint32_t descriptors; // descriptors left on the free-index stack
};

// False while heap 0 does not exist.
bool MEM_stats(HeapStats* stats);
// Checks every invariant of heap 0; null when it holds, else what is broken.
const char* MEM_check();
// The arena bytes a block takes (back-pointer slot included); 0 for null.
uint32_t MEM_blocksize(const void* p);
// Deferred entries waiting in one queue.
uint32_t MEM_deferredcount(uint32_t queue);
