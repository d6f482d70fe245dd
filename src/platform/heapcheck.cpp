// Inspection of heap 0: its figures and a full check of its invariants.
#include "platform/heapint.h"

#include <cstring>
#include <vector>

// Reads heap 0 under its lock without changing it, either to sum up its figures or to prove its
// structure. MEM_check first walks the blocks by address, then the free list together with the
// size index, and last the stack of unused descriptors. Each pass leans on the one before: the
// first counts the free blocks the second must find and marks the descriptors that the third must
// not meet.
bool MEM_stats(HeapStats* stats)
{
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    const HeapRecord& h = MEM_heap0;
    // The caller's record is left untouched when there is no heap.
    if (!h.live) return false;
    *stats = {};
    stats->arena = h.arenasize;
    for (int32_t at = h.addrhead; at >= 0; at = h.table[at].next) {
        if (h.table[at].flags == MEM_BLOCKFREE) {
            stats->freeblocks++;
            stats->freebytes += h.table[at].size;
        } else {
            stats->usedblocks++;
        }
    }
    // Entry 0 is the bottom mark, so the top position equals the number of entries left.
    stats->descriptors = h.stacktop;
    return true;
}

namespace {

// Goes by the bit rather than the head alone, so a head whose bit was lost counts as missing.
int32_t indexedhead(const SizeIndex& x, uint32_t size)
{
    uint32_t units = size >> x.shift;
    if (units < SizeIndex::SMALLSIZES) {
        bool marked = (x.smallbits[units / 64] >> (units % 64)) & 1;
        return marked ? x.smallhead[units] : -1;
    }
    auto at = x.largehead.find(size);
    return at == x.largehead.end() ? -1 : at->second;
}

uint32_t indexedsizes(const SizeIndex& x)
{
    uint32_t n = static_cast<uint32_t>(x.largehead.size());
    for (uint32_t w = 0; w < SizeIndex::SMALLSIZES / 64; w++) {
        n += static_cast<uint32_t>(__builtin_popcountll(x.smallbits[w]));
        // A summary bit that disagrees with its word gives a count no heap can reach, since there
        // are at most 65535 descriptors; the caller's comparison then fails.
        if (((x.summary >> w) & 1) != (x.smallbits[w] != 0)) return UINT32_MAX;
    }
    return n;
}

} // namespace

// Every walk is bounded by the descriptor count, so a broken link is reported
// instead of looping.
const char* MEM_check()
{
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    const HeapRecord& h = MEM_heap0;
    if (!h.live) return "no heap";
    std::vector<uint8_t> seen(h.count, 0);
    uint32_t expect = 0, blocks = 0, freeblocks = 0;
    int32_t prev = -1;
    for (int32_t at = h.addrhead; at >= 0; at = h.table[at].next) {
        // The range test comes first because it guards the lookup in seen.
        if (at >= h.count || seen[at] || ++blocks > h.count) return "address list broken";
        seen[at] = 1;
        const HeapBlock& b = h.table[at];
        if (b.prev != prev) return "address back link wrong";
        // Blocks must follow each other without gaps: sizes 24 and 40 have to start at 0 and 24
        // and end at 64.
        if (b.address != expect) return "blocks do not tile the arena";
        if (b.size < h.slot || b.size % h.alignment != 0) return "block size not aligned";
        if (b.flags == MEM_BLOCKFREE) {
            freeblocks++;
            // MEM_free merges neighbours at once, so two free ones in a row mean a merge was
            // missed.
            if (prev >= 0 && h.table[prev].flags == MEM_BLOCKFREE) return "two free neighbours";
        } else if (b.flags == MEM_BLOCKUSED) {
            const uint32_t back = MEM_readslot(h.arena + b.address);
            if (back != static_cast<uint32_t>(at)) return "back pointer wrong";
        } else {
            return "block with bad flags";
        }
        expect += b.size;
        prev = at;
    }
    if (expect != h.arenasize) return "blocks do not cover the arena";

    uint32_t listed = 0, sizes = 0;
    prev = -1;
    for (int32_t at = h.freehead; at >= 0; at = h.table[at].freenext) {
        // More entries than free blocks means a loop or a stray link.
        if (at >= h.count || ++listed > freeblocks) return "free list broken";
        const HeapBlock& b = h.table[at];
        if (b.flags != MEM_BLOCKFREE) return "used block in the free list";
        if (b.freeprev != prev) return "free back link wrong";
        if (prev >= 0 && h.table[prev].size > b.size) return "free list not sorted";
        // The first block of each run of equal sizes must be the one the index names.
        if (prev < 0 || h.table[prev].size != b.size) {
            sizes++;
            if (indexedhead(h.index, b.size) != at) return "size index misses a block";
        }
        prev = at;
    }
    if (listed != freeblocks) return "free block missing from the free list";
    if (h.freetail != prev) return "free-list tail wrong";
    // Each listed size was found above, so equal counts rule out stale entries.
    if (indexedsizes(h.index) != sizes) return "size index holds a size no block has";

    if (h.stack[0] != 0xFFFF) return "stack bottom lost";
    // Each descriptor is either in a block or on the stack; a fresh heap of 8192 has 1 + 8191.
    if (h.stacktop + blocks != h.count) return "descriptors lost";
    for (uint32_t i = 1; i <= h.stacktop; i++) {
        uint16_t index = h.stack[i];
        // The marks from the address walk are still set, so this catches a descriptor that is both
        // in use and on the stack, as well as one stacked twice.
        if (index >= h.count || seen[index]) return "free-index stack broken";
        seen[index] = 1;
    }
    return nullptr;
}
