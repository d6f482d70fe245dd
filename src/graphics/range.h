// Address-range allocator: first-fit ranges of a numeric space the program
// does not own as memory (texture memory, palette entries), aligned, and
// never crossing a block boundary.
#pragma once

#include "platform/llist.h"

#include <cstdint>

constexpr uint8_t RANGE_FREE = 0x01;

// Nodes tile the whole space in ascending order of start.
struct RangeNode {
    ListNode link;
    uint8_t flags;
    uint32_t start;
    uint32_t length;
};

// Embedded in its owner.
struct RangeAllocator {
    uint32_t total;
    uint32_t alignment;
    uint32_t boundary; // no range crosses a multiple of it
    LockedList nodes;
};

// One free node over the whole space (none when it cannot be allocated; every
// allocation fails then).  Spaces are limited to 2^31 - 1 units so that every
// start is a valid result; an alignment of 0 is taken as 1.
void RANGE_init(RangeAllocator* allocator, uint32_t total, uint32_t alignment);
// Splits every free node that crosses a multiple of boundary.
void RANGE_setboundary(RangeAllocator* allocator, uint32_t boundary);
// The start of a range of length rounded up to the alignment, or -1 when no
// free node is large enough, for length 0, or for a null allocator.
int32_t RANGE_alloc(RangeAllocator* allocator, uint32_t length);
// 1 freed (merged with free neighbours of the same block), 0 when no
// allocated range starts there, -1 for a null allocator.
int RANGE_free(RangeAllocator* allocator, uint32_t start);
uint32_t RANGE_largestfree(RangeAllocator* allocator);
// Frees every node and the list's lock; RANGE_init makes it usable again.
void RANGE_destroy(RangeAllocator* allocator);
