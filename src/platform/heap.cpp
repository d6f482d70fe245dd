// Heap 0: creation, best-fit allocation, freeing with merges and shrinking.
#include "host/poison.h"
#include "platform/crash.h"
#include "platform/heapint.h"

#include <cstdlib>
#include <cstring>

// Lays a stack of unused descriptor indexes, a descriptor table and an arena into one memory
// block, then hands out arena pieces by best fit. A used block's first slot holds its descriptor
// index, which leads from a caller's pointer back to the table. Descriptors are linked by address,
// for splits and merges, and free ones also by ascending size, with the size index giving the
// entry point. The list helpers take no lock and rely on their caller holding it. A block must
// leave the free list before its size changes, because the index looks it up by that size.
HeapConfig MEM_config = {nullptr, MEM_DEFAULT_SIZE, MEM_DEFAULT_DESCRIPTORS, MEM_DEFAULT_ALIGNMENT};
HeapRecord MEM_heap0;

namespace {

constexpr uint16_t STACK_BOTTOM = 0xFFFF;
constexpr uint32_t MEMPC_KEY = 1;

// Rounds up to a multiple of alignment: 10 at 8 gives 17 / 8 * 8 = 16. The 64-bit type keeps a
// request near 4 GB from wrapping to a small size.
uint64_t roundup(uint64_t n, uint32_t alignment)
{
    return (n + alignment - 1) / alignment * alignment;
}

HeapBlock& block(int32_t index)
{
    return MEM_heap0.table[index];
}

void clearblock(HeapBlock& b)
{
    b.address = 0xFFFFFFFFu;
    b.size = 0;
    b.flags = 0;
    b.next = b.prev = b.freenext = b.freeprev = -1;
}

// -1 when only the bottom entry is left.
int32_t takedescriptor()
{
    HeapRecord& h = MEM_heap0;
    uint16_t index = h.stack[h.stacktop];
    // Returning before the decrement leaves the bottom entry in place, so stacktop never drops
    // below 0.
    if (index == STACK_BOTTOM) return -1;
    h.stacktop--;
    return index;
}

// Wipes the descriptor as well, so callers must copy its size and links first. The index pushed
// here is the next one taken.
void releasedescriptor(int32_t index)
{
    HeapRecord& h = MEM_heap0;
    h.stack[++h.stacktop] = static_cast<uint16_t>(index);
    clearblock(block(index));
}

void clearindex()
{
    SizeIndex& x = MEM_heap0.index;
    x.smallhead.assign(SizeIndex::SMALLSIZES, -1);
    std::memset(x.smallbits, 0, sizeof x.smallbits);
    x.summary = 0;
    x.largehead.clear();
}

// The first free block of the smallest size at least `size`, or -1: the best
// fit, and the place where a block of that size joins the free list.
int32_t firstatleast(uint64_t size)
{
    const SizeIndex& x = MEM_heap0.index;
    // With alignment 8, a size of 40 gives unit 5, and the mask below keeps bits 5 to 63 of word
    // 0, the sizes 40 to 504.
    uint64_t units = size >> x.shift;
    if (units < SizeIndex::SMALLSIZES) {
        uint32_t word = static_cast<uint32_t>(units / 64);
        uint64_t bits = x.smallbits[word] & (~uint64_t{0} << (units % 64));
        if (!bits) {
            // Nothing fits in this word, so the summary names the next word with a free size. Word
            // 63 has no successor, and a shift by 64 would be undefined.
            uint64_t words = word + 1 < 64 ? x.summary & (~uint64_t{0} << (word + 1)) : 0;
            if (words) {
                word = static_cast<uint32_t>(__builtin_ctzll(words));
                bits = x.smallbits[word];
            }
        }
        if (bits) return x.smallhead[word * 64 + static_cast<uint32_t>(__builtin_ctzll(bits))];
        // Every size in the map is larger than the small ones, so its first entry is the best fit
        // left.
        return x.largehead.empty() ? -1 : x.largehead.begin()->second;
    }
    // A size past 32 bits must stop here, or the cast below would cut it down to a smaller one.
    if (size > UINT32_MAX) return -1;
    auto at = x.largehead.lower_bound(static_cast<uint32_t>(size));
    return at == x.largehead.end() ? -1 : at->second;
}

// Makes index the first free block of this size; a negative index records that the size has none.
// The head, its bit and the summary bit change together, since firstatleast goes by the bits and
// grouphead by the head alone.
void setgrouphead(uint32_t size, int32_t index)
{
    SizeIndex& x = MEM_heap0.index;
    uint32_t units = size >> x.shift;
    if (units >= SizeIndex::SMALLSIZES) {
        if (index < 0)
            x.largehead.erase(size);
        else
            x.largehead[size] = index;
        return;
    }
    x.smallhead[units] = index;
    uint64_t bit = uint64_t{1} << (units % 64);
    uint64_t& word = x.smallbits[units / 64];
    if (index < 0)
        word &= ~bit;
    else
        word |= bit;
    // One summary bit stands for 64 sizes, so it is cleared only when the whole word has become
    // zero.
    uint64_t summarybit = uint64_t{1} << (units / 64);
    if (word)
        MEM_heap0.index.summary |= summarybit;
    else
        MEM_heap0.index.summary &= ~summarybit;
}

int32_t grouphead(uint32_t size)
{
    const SizeIndex& x = MEM_heap0.index;
    uint32_t units = size >> x.shift;
    if (units < SizeIndex::SMALLSIZES) return x.smallhead[units];
    auto at = x.largehead.find(size);
    return at == x.largehead.end() ? -1 : at->second;
}

// Needs b.size as it was when the block was inserted; a changed size would leave the old index
// entry pointing at a block no longer free.
void unlinkfree(int32_t index)
{
    HeapRecord& h = MEM_heap0;
    HeapBlock& b = block(index);
    if (grouphead(b.size) == index) {
        // Equal sizes stand side by side in the list, so the follower inherits the head if its
        // size matches; otherwise the size leaves the index.
        bool samesize = b.freenext >= 0 && block(b.freenext).size == b.size;
        setgrouphead(b.size, samesize ? b.freenext : -1);
    }
    if (b.freeprev >= 0)
        block(b.freeprev).freenext = b.freenext;
    else
        h.freehead = b.freenext;
    if (b.freenext >= 0)
        block(b.freenext).freeprev = b.freeprev;
    else
        h.freetail = b.freeprev;
    b.freenext = b.freeprev = -1;
}

// Before the first block at least as large, so among equal sizes the newest
// comes first and the first fit found is the best fit.
void insertfree(int32_t index)
{
    HeapRecord& h = MEM_heap0;
    HeapBlock& b = block(index);
    // Looked up before the block enters the index, or the search would find the block itself.
    int32_t at = firstatleast(b.size);
    setgrouphead(b.size, index);
    if (at < 0) {
        b.freeprev = h.freetail;
        b.freenext = -1;
        if (h.freetail >= 0)
            block(h.freetail).freenext = index;
        else
            h.freehead = index;
        h.freetail = index;
        return;
    }
    // With free sizes 16, 32, 32, 64, a new 32 goes between the 16 and the first 32.
    b.freenext = at;
    b.freeprev = block(at).freeprev;
    if (b.freeprev >= 0)
        block(b.freeprev).freenext = index;
    else
        h.freehead = index;
    block(at).freeprev = index;
}

void writebackpointer(int32_t index)
{
    MEM_writeslot(MEM_heap0.arena + block(index).address, static_cast<uint32_t>(index));
}

// The descriptor of a block handed out, or -1 when p is not one.
int32_t descriptorof(const void* p)
{
    const HeapRecord& h = MEM_heap0;
    const uint8_t* data = static_cast<const uint8_t*>(p);
    // The upper bound is inclusive because a block of just one slot at the arena's end has its
    // data pointer exactly at the end.
    if (data < h.arena + h.slot || data > h.arena + h.arenasize) return -1;
    uint32_t index = MEM_readslot(data - h.slot);
    if (index >= h.count) return -1;
    const HeapBlock& b = h.table[index];
    // After a free the slot may still hold the old index, so the descriptor must also be marked
    // used and its address must lead back to this very pointer.
    if (b.flags != MEM_BLOCKUSED || h.arena + b.address + h.slot != data) return -1;
    return static_cast<int32_t>(index);
}

// The first block goes over the whole arena; descriptors come off the stack
// from the top, count - 1 first.
void resetheap()
{
    HeapRecord& h = MEM_heap0;
    HeapBlock& first = h.table[0];
    first.address = 0;
    first.size = h.arenasize;
    first.flags = MEM_BLOCKFREE;
    first.next = first.prev = first.freenext = first.freeprev = -1;
    // Descriptor 0 stays the address head for the heap's whole life: a split keeps the lower
    // part's descriptor, and a merge keeps the lower neighbour's.
    h.freehead = h.freetail = h.addrhead = 0;
    clearindex();
    setgrouphead(first.size, 0);
    h.stack[0] = STACK_BOTTOM;
    for (uint32_t i = 1; i < h.count; i++)
        h.stack[i] = static_cast<uint16_t>(i);
    // Descriptor 0 is in use, so count - 1 are left. With a count of 4 the stack holds the bottom
    // entry, 1, 2, 3.
    h.stacktop = h.count - 1u;
}

// Places stack, table and arena in that order. With 8192 descriptors and alignment 8 the stack
// takes 16384 bytes and the table 229376, so the arena starts 245760 bytes past the aligned base.
// On false, no memory taken here is kept.
bool createheap(const HeapConfig& config)
{
    HeapRecord& h = MEM_heap0;
    h.count = config.descriptors;
    h.alignment = config.alignment < 4 ? 4 : config.alignment;
    h.slot = h.alignment;
    h.index.shift = static_cast<uint32_t>(__builtin_ctz(h.alignment));
    // Checked before memory is taken, so there is nothing to give back. The index shift and the
    // block arithmetic need a power of two.
    if (h.count == 0 || (h.alignment & (h.alignment - 1)) != 0) return false;
    uint8_t* base = static_cast<uint8_t*>(config.base);
    h.owned = nullptr;
    if (!base) {
        h.owned = std::malloc(config.size);
        if (!h.owned) return false;
        base = static_cast<uint8_t*>(h.owned);
    }
    uint8_t* end = base + config.size;
    // A caller's base may be unaligned; the bytes skipped are lost to the heap.
    uintptr_t aligned = static_cast<uintptr_t>(roundup(reinterpret_cast<uintptr_t>(base), h.alignment));
    base = reinterpret_cast<uint8_t*>(aligned);
    h.stack = reinterpret_cast<uint16_t*>(base);
    uint64_t tablestart = roundup(uint64_t{h.count} * 2, 4);
    uint64_t arenastart = roundup(tablestart + uint64_t{h.count} * sizeof(HeapBlock), h.alignment);
    // The arena must have room for at least one slot.
    if (base + arenastart + h.slot > end) {
        std::free(h.owned);
        h.owned = nullptr;
        return false;
    }
    h.table = reinterpret_cast<HeapBlock*>(base + tablestart);
    h.arena = base + arenastart;
    // Rounded down to whole alignment units, so that the block sizes can add up to it exactly.
    h.arenasize = static_cast<uint32_t>((end - h.arena) / h.alignment * h.alignment);
    resetheap();
    MEM_poison(h.arena, h.arenasize);
    h.deferred[0] = h.deferred[1] = 0;
    h.current = 0;
    h.live = true;
    return true;
}

void destroycleanup(CleanupRecord*)
{
    MEM_destroy();
}

} // namespace

void MEM_poison(const void* p, uint64_t bytes)
{
    HOST_poison(p, bytes);
}

void MEM_unpoison(const void* p, uint64_t bytes)
{
    HOST_unpoison(p, bytes);
}

// Slots are aligned to at least 4 bytes.
__attribute__((no_sanitize("address"))) uint32_t MEM_readslot(const uint8_t* slot)
{
    // Slots stay poisoned while their blocks are in use, so the sanitizer must not check this
    // access.
    return *reinterpret_cast<const uint32_t*>(slot);
}

__attribute__((no_sanitize("address"))) void MEM_writeslot(uint8_t* slot, uint32_t value)
{
    *reinterpret_cast<uint32_t*>(slot) = value;
}

std::recursive_mutex& MEM_lock()
{
    // Built on the first call, so the lock is ready even for code that runs during static
    // initialisation.
    static std::recursive_mutex lock;
    return lock;
}

namespace {
uint32_t MEM_lives = 0;
}

void MEM_init(const HeapConfig* config)
{
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    if (MEM_heap0.live) MEM_destroy();
    // Counted before creation, so a failed start also begins a new generation.
    MEM_lives++;
    if (!createheap(config ? *config : MEM_config)) {
        MEM_heap0.live = false;
        return;
    }
    CLEAN_add(MEMPC_KEY, destroycleanup);
}

uint32_t MEM_generation()
{
    return MEM_lives;
}

bool MEM_islive()
{
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    return MEM_heap0.live;
}

void MEM_destroy()
{
    CLEAN_remove(MEMPC_KEY);
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    HeapRecord& h = MEM_heap0;
    // A second call, such as the cleanup after an explicit shutdown, ends here.
    if (!h.live) return;
    h.live = false;
    MEM_unpoison(h.arena, h.arenasize); // a caller's block goes back to it clean
    // For a caller's own block owned is null, and freeing null does nothing.
    std::free(h.owned);
    h.owned = nullptr;
    h.deferred[0] = h.deferred[1] = 0;
    h.current = 0;
}

void MEM_shutdown()
{
    MEM_destroy();
}

void* MEM_alloc(uint32_t heap, uint32_t bytes)
{
    if (heap != 0) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    HeapRecord& h = MEM_heap0;
    if (!h.live) return nullptr;
    // With alignment 8, a request of 10 bytes needs 16 + 8 = 24. A request of 0 still takes one
    // slot.
    uint64_t need = roundup(bytes, h.alignment) + h.slot;
    if (need > h.arenasize) return nullptr;
    int32_t found = firstatleast(need);
    if (found < 0) return nullptr;

    HeapBlock& b = block(found);
    int32_t split = -1;
    if (b.size > need) {
        split = takedescriptor();
        // Nothing has been changed yet, so running out of descriptors leaves the heap as it was.
        if (split < 0) return nullptr;
    }
    // Out of the list before its size changes; the remainder then goes where
    // a walk of the list would have put it.
    unlinkfree(found);
    if (split >= 0) {
        HeapBlock& s = block(split);
        s.address = b.address + static_cast<uint32_t>(need);
        s.size = b.size - static_cast<uint32_t>(need);
        // No merge is needed: the block was free, so its next neighbour is in use. A 64-byte block
        // cut for 24 leaves 40 here.
        s.flags = MEM_BLOCKFREE;
        s.next = b.next;
        s.prev = found;
        s.freenext = s.freeprev = -1;
        if (b.next >= 0) block(b.next).prev = split;
        b.next = split;
        b.size = static_cast<uint32_t>(need);
        insertfree(split);
    }
    b.flags = MEM_BLOCKUSED;
    writebackpointer(found);
    uint8_t* data = h.arena + b.address + h.slot;
    // Only the bytes asked for are opened; the slot and the rounding tail stay poisoned.
    MEM_unpoison(data, bytes);
    return data;
}

int MEM_free(uint32_t heap, void* p)
{
    if (heap != 0 || !p) return 0;
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    HeapRecord& h = MEM_heap0;
    if (!h.live) return 0;
    int32_t d = descriptorof(p);
    if (d < 0) return 0; // not a block of this heap, or freed already
    // From here on a second free of the same pointer is turned away by descriptorof.
    block(d).flags = MEM_BLOCKFREE;

    int32_t prev = block(d).prev;
    // The lower neighbour absorbs this block and keeps its own address and descriptor. It leaves
    // the free list first, since its size is about to grow.
    if (prev >= 0 && block(prev).flags == MEM_BLOCKFREE) {
        unlinkfree(prev);
        HeapBlock& p_ = block(prev);
        p_.size += block(d).size;
        p_.next = block(d).next;
        if (p_.next >= 0) block(p_.next).prev = prev;
        releasedescriptor(d);
        d = prev;
    }
    int32_t next = block(d).next;
    // d may be the merged lower block by now, so one free can join three blocks into one.
    if (next >= 0 && block(next).flags == MEM_BLOCKFREE) {
        unlinkfree(next);
        HeapBlock& b = block(d);
        b.size += block(next).size;
        b.next = block(next).next;
        if (b.next >= 0) block(b.next).prev = d;
        releasedescriptor(next);
    }
    insertfree(d);
    // Poisons the whole merged block, including slots that now lie inside it.
    MEM_poison(h.arena + block(d).address, block(d).size);
    return 0;
}

// The new size is rounded like an allocation, and the tail is split off only
// when it can stand as a block of its own, so block addresses stay aligned and
// the next block's back pointer is never overwritten.
void MEM_shrink(uint32_t heap, void* p, uint32_t bytes)
{
    if (heap != 0 || !p) return;
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    HeapRecord& h = MEM_heap0;
    if (!h.live) return;
    int32_t d = descriptorof(p);
    if (d < 0) return;
    uint64_t keep = roundup(bytes, h.alignment) + h.slot;
    HeapBlock& b = block(d);
    // Sizes are multiples of the alignment, so a tail is at least one slot. Shrinking 40 to 10
    // bytes keeps 24 and gives back 16.
    if (keep >= b.size || b.size - keep < h.slot) return;
    int32_t tail = takedescriptor();
    if (tail < 0) return; // no descriptor: the block keeps its size
    HeapBlock& s = block(tail);
    s.address = b.address + static_cast<uint32_t>(keep);
    s.size = b.size - static_cast<uint32_t>(keep);
    // The tail poses as a used block with its own back pointer, so that MEM_free accepts it and
    // merges it with a free block behind it.
    s.flags = b.flags;
    s.next = b.next;
    s.prev = d;
    s.freenext = s.freeprev = -1;
    if (b.next >= 0) block(b.next).prev = tail;
    b.next = tail;
    b.size = static_cast<uint32_t>(keep);
    writebackpointer(tail);
    MEM_free(0, h.arena + s.address + h.slot);
    // Closes the bytes between the new request and its rounded end.
    MEM_poison(static_cast<uint8_t*>(p) + bytes, keep - h.slot - bytes);
}

uint32_t MEM_largest(uint32_t heap)
{
    if (heap != 0) return 0;
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    const HeapRecord& h = MEM_heap0;
    if (!h.live || h.freetail < 0) return 0;
    // The tail of the ascending list is the largest block. Asking for exactly this much fits
    // without a split, so it needs no spare descriptor.
    return block(h.freetail).size - h.slot;
}

// p need not be the start of a block; the caller answers for the range being writable.
int MEM_fill(uint32_t heap, void* p, uint32_t bytes, uint8_t value)
{
    if (heap != 0 || !p) return 0;
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    std::memset(p, value, bytes);
    return 0;
}

uint32_t MEM_blocksize(const void* p)
{
    if (!p) return 0;
    std::lock_guard<std::recursive_mutex> guard(MEM_lock());
    if (!MEM_heap0.live) return 0;
    int32_t d = descriptorof(p);
    return d < 0 ? 0 : block(d).size;
}
