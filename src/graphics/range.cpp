// The address-range allocator.
#include "graphics/range.h"

#include "platform/heap.h"

#include <cstddef>

namespace {

// Hands out ranges of an abstract address space, touching no memory at those addresses. A linked
// list of nodes in address order covers the space, each node either free or allocated. Allocation
// takes the first free node that is large enough and splits off the rest; freeing joins neighbours
// again, but not across a boundary. The order of the list must hold, as the search in RANGE_free
// and the merging both rely on it.
RangeNode* range_node(ListNode* link)
{
    return reinterpret_cast<RangeNode*>(reinterpret_cast<unsigned char*>(link) - offsetof(RangeNode, link));
}

RangeNode* range_first(RangeAllocator* a)
{
    ListNode* link = LIST_first(&a->nodes);
    return link == LIST_tail(&a->nodes) ? nullptr : range_node(link);
}

RangeNode* range_next(RangeAllocator* a, RangeNode* node)
{
    ListNode* link = node->link.next;
    return link == LIST_tail(&a->nodes) ? nullptr : range_node(link);
}

RangeNode* range_prev(RangeAllocator* a, RangeNode* node)
{
    ListNode* link = node->link.prev;
    return link == LIST_head(&a->nodes) ? nullptr : range_node(link);
}

RangeNode* range_newnode(uint8_t flags, uint32_t start, uint32_t length)
{
    RangeNode* node = static_cast<RangeNode*>(MEM_alloc(0, sizeof(RangeNode)));
    if (node) *node = RangeNode{{nullptr, nullptr}, flags, start, length};
    return node;
}

// Cuts a free node so that it keeps length units; a new free node after it
// takes the rest.  Without memory the node stays whole.
void range_split(RangeAllocator* a, RangeNode* node, uint32_t length)
{
    // Built before the node is shortened, so that a failed allocation loses no units.
    RangeNode* rest = range_newnode(RANGE_FREE, node->start + length, node->length - length);
    if (!rest) return;
    node->length = length;
    // The insert is given two links and not the list, so the lock is taken around it here.
    LIST_lock(&a->nodes);
    LIST_insertbefore(node->link.next, &rest->link);
    LIST_unlock(&a->nodes);
}

uint32_t range_block(const RangeAllocator* a, uint32_t address)
{
    return a->boundary ? address / a->boundary : 0;
}

// Node absorbs next when both are free and lie in the same block.
bool range_merge(RangeAllocator* a, RangeNode* node, RangeNode* next)
{
    if (!node || !next || !(node->flags & RANGE_FREE) || !(next->flags & RANGE_FREE)) return false;
    // Nodes starting in different blocks stay apart, or freeing would undo the cuts made by
    // RANGE_setboundary.
    if (range_block(a, node->start) != range_block(a, next->start)) return false;
    node->length += next->length;
    LIST_removelocked(&a->nodes, &next->link);
    MEM_free(0, next);
    return true;
}

} // namespace

void RANGE_init(RangeAllocator* allocator, uint32_t total, uint32_t alignment)
{
    if (!allocator) return;
    // Keeps every start within int32_t, leaving -1 free to mean failure in RANGE_alloc.
    if (total > 0x7FFFFFFF) total = 0x7FFFFFFF;
    allocator->total = total;
    allocator->alignment = alignment ? alignment : 1;
    // With the boundary at the total, every start falls in block 0 and merging is unrestricted.
    allocator->boundary = total;
    LIST_initlocked(&allocator->nodes);
    RangeNode* node = range_newnode(RANGE_FREE, 0, total);
    if (node) LIST_addtaillocked(&allocator->nodes, &node->link);
}

// Cuts free nodes at multiples of boundary; allocated nodes are left as they are, and 0 lifts the
// restriction on merging.
void RANGE_setboundary(RangeAllocator* allocator, uint32_t boundary)
{
    if (!allocator) return;
    allocator->boundary = boundary;
    if (!boundary) return;
    for (RangeNode* node = range_first(allocator); node; node = range_next(allocator, node)) {
        if (!(node->flags & RANGE_FREE) || node->length == 0) continue;
        uint32_t last = node->start + node->length - 1;
        if (node->start / boundary == last / boundary) continue;
        // With boundary 100, a free node of 250 units at 0 is cut at 100. The loop then reaches
        // the rest and cuts it at 200, leaving lengths 100, 100 and 50.
        uint32_t cut = (node->start / boundary + 1) * boundary;
        range_split(allocator, node, cut - node->start);
    }
}

int32_t RANGE_alloc(RangeAllocator* allocator, uint32_t length)
{
    if (!allocator || length == 0) return -1;
    uint64_t align = allocator->alignment;
    // Rounds up to the alignment: 20 units at alignment 16 become 32. In 64 bits a length near the
    // 32-bit limit cannot wrap round to a small one.
    uint64_t rounded = align * ((align - 1 + length) / align);
    for (RangeNode* node = range_first(allocator); node; node = range_next(allocator, node)) {
        if (!(node->flags & RANGE_FREE) || node->length < rounded) continue;
        node->flags &= static_cast<uint8_t>(~RANGE_FREE);
        if (node->length > rounded) range_split(allocator, node, static_cast<uint32_t>(rounded));
        return static_cast<int32_t>(node->start);
    }
    return -1;
}

// Returns 1 when a range was freed, 0 when no allocation begins exactly at start, and -1 for a
// null allocator.
int RANGE_free(RangeAllocator* allocator, uint32_t start)
{
    if (!allocator) return -1;
    RangeNode* node = range_first(allocator);
    while (node && node->start < start)
        node = range_next(allocator, node);
    // A free node is not an allocation; freeing it again would be a caller's
    // double free.
    if (!node || node->start != start || (node->flags & RANGE_FREE)) return 0;
    node->flags |= RANGE_FREE;
    RangeNode* prev = range_prev(allocator, node);
    // Merging deletes the second node, so node must move to prev before the next merge uses it.
    if (range_merge(allocator, prev, node)) node = prev;
    range_merge(allocator, node, range_next(allocator, node));
    return 1;
}

// A request fits if, once rounded up to the alignment, it does not exceed this value.
uint32_t RANGE_largestfree(RangeAllocator* allocator)
{
    if (!allocator) return 0;
    uint32_t largest = 0;
    for (RangeNode* node = range_first(allocator); node; node = range_next(allocator, node))
        if ((node->flags & RANGE_FREE) && node->length > largest) largest = node->length;
    return largest;
}

void RANGE_destroy(RangeAllocator* allocator)
{
    if (!allocator) return;
    LIST_freeall(&allocator->nodes);
    HOST_lockdelete(&allocator->nodes.lock);
}
