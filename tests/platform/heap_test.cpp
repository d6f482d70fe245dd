// Heap 0: the allocation arithmetic, merges, descriptor exhaustion, shrinking,
// pools, deferred frees and a random torture run that checks every invariant.
#include "platform/heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

// Each test builds its own heap 0 through start, because size, descriptor count and alignment
// decide the expected numbers. TearDown calls MEM_destroy even when a test has already shut the
// heap down or never got one, so that call has to tolerate a missing heap.
class HeapTest : public ::testing::Test {
protected:
    // With the default alignment of 4, a block takes its request rounded up to 4 plus 4 bytes for
    // the back pointer; the sizes in the tests below rest on this.
    void start(uint32_t size, uint16_t descriptors, uint16_t alignment = 4)
    {
        HeapConfig config = {nullptr, size, descriptors, alignment};
        MEM_init(&config);
        ASSERT_STREQ(MEM_check(), nullptr);
    }
    void TearDown() override { MEM_destroy(); }

    static HeapStats stats()
    {
        HeapStats s{};
        EXPECT_TRUE(MEM_stats(&s));
        return s;
    }
    static uint8_t* alloc(uint32_t n) { return static_cast<uint8_t*>(MEM_alloc(0, n)); }
};

// A request of 5 rounds to 8 and takes 12 with the back pointer, while a request of 0 still takes
// the 4 bytes of the pointer alone.
TEST_F(HeapTest, SmallRequestsTakeRoundedSizePlusBackPointer)
{
    start(64 * 1024, 64);
    struct {
        uint32_t request, takes;
    } cases[] = {{0, 4}, {1, 8}, {4, 8}, {5, 12}, {8, 12}, {100, 104}};
    for (const auto& c : cases) {
        uint8_t* p = alloc(c.request);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(MEM_blocksize(p), c.takes) << c.request;
        // The rest of the arena is one free block, so this split must start where p's block ends.
        // Both data pointers lie 4 bytes into their blocks, which makes their distance equal to
        // the size of p's block.
        uint8_t* q = alloc(1);
        EXPECT_EQ(q, p + c.takes) << "the next block follows directly";
        // Freeing both restores the single free block, so the next case starts from the same
        // layout.
        MEM_free(0, p);
        MEM_free(0, q);
        EXPECT_STREQ(MEM_check(), nullptr);
    }
}

// The odd sizes 1, 3 and 13 are the ones that would push the following block off an 8-byte
// boundary if sizes were not rounded.
TEST_F(HeapTest, NativeAlignmentKeepsEveryBlockEightByteAligned)
{
    start(64 * 1024, 64, 8);
    for (uint32_t n : {1u, 3u, 8u, 13u, 24u}) {
        void* p = MEM_alloc(0, n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    }
    EXPECT_STREQ(MEM_check(), nullptr);
    EXPECT_EQ(MEM_config.alignment, 8u) << "the default configuration suits a 64-bit build";
}

TEST_F(HeapTest, ExactFitTakesTheBlockWhole)
{
    start(64 * 1024, 64);
    uint8_t* a = alloc(96);
    // Keeps the hole left by a from merging with the free space behind it; without the fence there
    // would be no 100-byte block to fit exactly.
    uint8_t* fence = alloc(16);
    ASSERT_TRUE(a && fence);
    MEM_free(0, a);
    HeapStats before = stats();
    uint8_t* again = alloc(93); // rounds to 96: the 100-byte hole exactly
    EXPECT_EQ(again, a);
    HeapStats after = stats();
    EXPECT_EQ(after.descriptors, before.descriptors) << "no descriptor taken for a split";
    EXPECT_EQ(after.freeblocks, before.freeblocks - 1);
    EXPECT_STREQ(MEM_check(), nullptr);
}

// The blocks take 24, 44 and 64 bytes. With a and c free there are three free blocks, counting the
// rest of the arena; freeing b joins three neighbours into one and leaves two. Two descriptors
// come back because one now describes what three did.
TEST_F(HeapTest, FreeingBetweenTwoFreeBlocksMergesAllThree)
{
    start(64 * 1024, 64);
    uint8_t* a = alloc(20);
    uint8_t* b = alloc(40);
    uint8_t* c = alloc(60);
    uint8_t* fence = alloc(8);
    ASSERT_TRUE(a && b && c && fence);
    MEM_free(0, a);
    MEM_free(0, c);
    HeapStats before = stats();
    MEM_free(0, b);
    HeapStats after = stats();
    EXPECT_EQ(after.descriptors, before.descriptors + 2);
    EXPECT_EQ(after.freeblocks, before.freeblocks - 1);
    // The request is 128 bytes, which with the back pointer needs exactly the merged 132. It can
    // land at a only if all three parts became one block.
    EXPECT_EQ(alloc(24 + 44 + 64 - 4), a) << "one block of the three sizes' sum";
    EXPECT_STREQ(MEM_check(), nullptr);
}

// The small blocks f1 and f2 stay in use so that the two 36-byte holes cannot merge. Both fit
// equally well, and a freed block is listed ahead of others of its size, so b comes back before a.
TEST_F(HeapTest, EqualSizesServeTheOneFreedLastFirst)
{
    start(64 * 1024, 64);
    uint8_t* a = alloc(32);
    uint8_t* f1 = alloc(4);
    uint8_t* b = alloc(32);
    uint8_t* f2 = alloc(4);
    ASSERT_TRUE(a && f1 && b && f2);
    MEM_free(0, a);
    MEM_free(0, b);
    EXPECT_EQ(alloc(32), b);
    EXPECT_EQ(alloc(32), a);
}

// Only heap 0 exists. Freeing p under heap 1 must leave it in use, which the comparison of the
// whole statistics confirms.
TEST_F(HeapTest, OtherHeapIdsDoNothing)
{
    start(64 * 1024, 64);
    uint8_t* p = alloc(16);
    HeapStats before = stats();
    EXPECT_EQ(MEM_alloc(1, 16), nullptr);
    EXPECT_EQ(MEM_free(1, p), 0);
    EXPECT_EQ(MEM_largest(1), 0u);
    HeapStats after = stats();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(HeapTest, LargestIsTheBiggestFreeBlockLessItsBackPointer)
{
    start(64 * 1024, 64);
    HeapStats s = stats();
    EXPECT_EQ(MEM_largest(0), s.arena - 4);
    // Takes all but 100 bytes of the arena. The remaining block can serve 96, its size less the
    // back pointer.
    ASSERT_NE(alloc(s.arena - 100 - 4), nullptr);
    EXPECT_EQ(MEM_largest(0), 96u);
    ASSERT_NE(alloc(96), nullptr);
    EXPECT_EQ(MEM_largest(0), 0u);
    // Even an empty request needs 4 bytes for its back pointer, and no free block is left.
    EXPECT_EQ(alloc(0), nullptr);
}

// The arena's bytes as they stand, back pointers and free space included,
// which the heap keeps poisoned for the address sanitizer.
__attribute__((no_sanitize("address"))) void rawcopy(uint8_t* out, const uint8_t* from, size_t bytes)
{
    // Reading through volatile keeps the compiler from turning the loop into a memcpy call, which
    // the address sanitizer would check even though this function is exempt.
    const volatile uint8_t* in = from;
    for (size_t i = 0; i < bytes; ++i)
        out[i] = in[i];
}

// Each of the three allocations splits the free block and uses up one descriptor. The fourth finds
// plenty of bytes but cannot split, and it must fail before it has touched the statistics or the
// arena.
TEST_F(HeapTest, RunningOutOfDescriptorsFailsAndChangesNothing)
{
    start(64 * 1024, 4); // one descriptor for the arena, three on the stack
    uint8_t* a = alloc(8);
    uint8_t* b = alloc(8);
    uint8_t* c = alloc(8);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(stats().descriptors, 0u);
    // Three blocks of 12 bytes plus 64 bytes of the free space behind them make 100 bytes,
    // starting at the back pointer of a.
    std::vector<uint8_t> image(MEM_blocksize(a) * 3 + 64);
    rawcopy(image.data(), a - 4, image.size());
    HeapStats before = stats();
    EXPECT_EQ(alloc(8), nullptr) << "a split needs a descriptor";
    HeapStats after = stats();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    std::vector<uint8_t> now(image.size());
    rawcopy(now.data(), a - 4, now.size());
    EXPECT_EQ(std::memcmp(image.data(), now.data(), image.size()), 0);
    EXPECT_STREQ(MEM_check(), nullptr);
    // The largest request plus its back pointer equals the size of the free block, so the block is
    // taken whole and no split is needed.
    EXPECT_NE(alloc(MEM_largest(0)), nullptr) << "an exact fit needs none";
    EXPECT_STREQ(MEM_check(), nullptr);
}

TEST_F(HeapTest, AnyBlockSizeFitsTheDescriptorTable)
{
    // The largest table the configuration allows still leaves its arena usable.
    start(4 * 1024 * 1024, 65535);
    EXPECT_GT(MEM_largest(0), 0u);
    std::vector<void*> blocks;
    for (int i = 0; i < 1000; i++)
        blocks.push_back(MEM_alloc(0, 4));
    for (void* p : blocks)
        ASSERT_NE(p, nullptr);
    EXPECT_STREQ(MEM_check(), nullptr);
}

// After the shutdown, statistics and allocation must report failure instead of reaching into the
// old arena.
TEST_F(HeapTest, ShutdownDestroysHeapZero)
{
    start(4096, 64);
    ASSERT_NE(alloc(8), nullptr);
    MEM_shutdown();
    HeapStats s{};
    EXPECT_FALSE(MEM_stats(&s));
    EXPECT_EQ(MEM_alloc(0, 4), nullptr);
}

// A block of 100 bytes cannot hold a heap with 64 descriptors. The test learns of the failure from
// MEM_stats and MEM_alloc, which both refuse.
TEST_F(HeapTest, TooSmallABlockLeavesNoHeap)
{
    HeapConfig config = {nullptr, 100, 64, 4};
    MEM_init(&config);
    HeapStats s{};
    EXPECT_FALSE(MEM_stats(&s));
    EXPECT_EQ(MEM_alloc(0, 4), nullptr);
}

// Shrinking 20 to 15 keeps 16 + 4 bytes of a 24-byte block and returns 4, just enough for a free
// block. Shrinking 100 to 0 keeps only the back pointer and returns 100.
TEST_F(HeapTest, ShrinkRoundsAndSplitsOnlyARealRemainder)
{
    start(64 * 1024, 64);
    struct {
        uint32_t size, shrinkto, takes;
    } cases[] = {
        {20, 17, 24},                               // rounds back to 20: nothing to give back
        {20, 15, 20},                               // 4 bytes back: the smallest free block there is
        {20, 1, 8},   {100, 0, 4}, {100, 200, 104}, // growing is refused
        {8, 8, 12},
    };
    for (const auto& c : cases) {
        uint8_t* p = alloc(c.size);
        // Stops the returned tail from merging into the free space behind it. Its back pointer
        // lies right after the tail, so a split that wrote too far would damage it.
        uint8_t* next = alloc(16);
        ASSERT_TRUE(p && next);
        std::memset(next, 0x5A, 16);
        MEM_shrink(0, p, c.shrinkto);
        EXPECT_EQ(MEM_blocksize(p), c.takes) << c.size << " -> " << c.shrinkto;
        EXPECT_EQ(MEM_blocksize(next), 20u) << "the next block keeps its back pointer";
        for (int i = 0; i < 16; i++)
            ASSERT_EQ(next[i], 0x5A);
        EXPECT_STREQ(MEM_check(), nullptr);
        // An empty request needs 4 bytes, so best fit picks the smallest free block: the tail, if
        // the shrink made one.
        uint8_t* tail = alloc(0);
        // The sizes in the table are multiples of 4, so size + 4 is what the block took before the
        // shrink; anything less means a tail was split off.
        if (c.takes < c.size + 4) {
            EXPECT_EQ(tail, p + c.takes) << "the tail is free again";
        }
        MEM_free(0, tail);
        MEM_free(0, p);
        MEM_free(0, next);
        EXPECT_STREQ(MEM_check(), nullptr);
    }
}

// The number of free blocks stays the same because the tail joins the hole left by q instead of
// standing alone; only the free bytes grow.
TEST_F(HeapTest, ShrinkMergesTheTailWithAFreeSuccessor)
{
    start(64 * 1024, 64);
    uint8_t* p = alloc(100);
    uint8_t* q = alloc(100);
    uint8_t* fence = alloc(4);
    ASSERT_TRUE(p && q && fence);
    MEM_free(0, q);
    HeapStats before = stats();
    MEM_shrink(0, p, 50); // 52 + 4 kept, 48 back, merged with q's 104
    HeapStats after = stats();
    EXPECT_EQ(after.freeblocks, before.freeblocks);
    EXPECT_EQ(after.freebytes, before.freebytes + 48);
    // The merged block has 152 bytes, and this request needs all of them. It starts 56 bytes after
    // p's block, so its data lies at p + 56.
    EXPECT_EQ(alloc(48 + 104 - 4), p + 56);
    EXPECT_STREQ(MEM_check(), nullptr);
}

// Covers a block already free, an address within a used block, one outside the arena and null.
// None may change the statistics or break the heap's structure.
TEST_F(HeapTest, FreeIgnoresPointersItDidNotHandOut)
{
    start(64 * 1024, 64);
    uint8_t* p = alloc(16);
    uint8_t* q = alloc(16);
    MEM_free(0, p);
    HeapStats before = stats();
    MEM_free(0, p);     // twice
    MEM_free(0, q + 4); // inside a block
    int local = 0;
    MEM_free(0, &local);
    MEM_free(0, nullptr);
    HeapStats after = stats();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_STREQ(MEM_check(), nullptr);
}

// The pool has sixteen items of 16 bytes, handed out from offset 240 down to 0 and then null. An
// item given back is the next one taken.
TEST_F(HeapTest, PoolHandsOutItemsInDescendingOrder)
{
    start(64 * 1024, 64, 8); // the header holds a pointer
    Pool* pool = MEM_poolcreate(0, 16, 10);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->itemsize, 16u);
    for (int i = 15; i >= 0; i--)
        EXPECT_EQ(MEM_pooltake(pool), pool->items + i * 16);
    EXPECT_EQ(MEM_pooltake(pool), nullptr);
    void* item = pool->items + 7 * 16;
    EXPECT_EQ(MEM_poolgive(pool, item), 0);
    EXPECT_EQ(MEM_pooltake(pool), item);
    for (int i = 0; i < 16; i++)
        MEM_poolgive(pool, pool->items + i * 16);
    MEM_poolgive(pool, pool->items); // the pool is full: refused
    int outside = 0;
    MEM_poolgive(pool, &outside);
    // Still 16: neither the extra item nor the outside pointer was counted.
    EXPECT_EQ(pool->free, 16u);
    MEM_pooldestroy(pool);
    HeapStats s = stats();
    EXPECT_EQ(s.usedblocks, 0u);
}

// 100 times 1000 bytes exceed the 64 KB heap, and heap 1 does not exist. A header block kept after
// the first failure would show up as a used block in the comparison.
TEST_F(HeapTest, PoolCreateLeavesNothingBehindOnFailure)
{
    start(64 * 1024, 64, 8); // the header holds a pointer
    HeapStats before = stats();
    EXPECT_EQ(MEM_poolcreate(0, 100, 1000), nullptr);
    EXPECT_EQ(MEM_poolcreate(1, 4, 4), nullptr);
    HeapStats after = stats();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

// A flip frees what was queued before the previous flip. The first flip leaves a waiting, the
// second frees a while b waits, and the flush empties both queues without another flip.
TEST_F(HeapTest, DeferredBlocksAreFreedOneFlipLater)
{
    start(64 * 1024, 64);
    uint8_t* a = alloc(16);
    uint8_t* b = alloc(16);
    MEM_deferfree(0, a);
    MEM_flipdeferred();
    EXPECT_EQ(stats().usedblocks, 2u) << "the frame that queued it may still draw";
    MEM_deferfree(0, b);
    MEM_flipdeferred();
    EXPECT_EQ(stats().usedblocks, 1u);
    MEM_flushdeferred();
    EXPECT_EQ(stats().usedblocks, 0u);
    EXPECT_STREQ(MEM_check(), nullptr);
}

TEST_F(HeapTest, AFullDeferredQueueKeepsTheExtraBlock)
{
    start(64 * 1024, 256);
    std::vector<void*> blocks;
    // Runs once more than the queue has entries, so the last block finds it full.
    for (uint32_t i = 0; i <= MEM_DEFERRED_ENTRIES; i++) {
        blocks.push_back(MEM_alloc(0, 4));
        MEM_deferfree(0, blocks.back());
    }
    // No flip has happened, so the entries share one queue; adding both counts avoids depending on
    // which one is current.
    EXPECT_EQ(MEM_deferredcount(0) + MEM_deferredcount(1), MEM_DEFERRED_ENTRIES);
    MEM_flushdeferred();
    // The refused block is neither freed nor lost: it is the last one allocated and still has its
    // 8 bytes.
    EXPECT_EQ(stats().usedblocks, 1u);
    EXPECT_EQ(MEM_blocksize(blocks.back()), 8u);
}

// The fill under heap id 2 must leave the 0xAB bytes in place.
TEST_F(HeapTest, FillWritesOnlyForHeapZero)
{
    start(64 * 1024, 64);
    uint8_t* p = alloc(8);
    EXPECT_EQ(MEM_fill(0, p, 8, 0xAB), 0);
    EXPECT_EQ(p[7], 0xAB);
    MEM_fill(2, p, 8, 0);
    EXPECT_EQ(p[0], 0xAB);
}

TEST_F(HeapTest, AllocOrFailEndsTheProgramWithAClearText)
{
    start(64 * 1024, 64);
    EXPECT_NE(MEM_allocorfail(0, 16, "TEST_who"), nullptr);
    // The gigabyte request cannot fit in 64 KB. EXPECT_DEATH runs it in a child process, so the
    // test program goes on after the exit.
    EXPECT_DEATH(MEM_allocorfail(0, 1u << 30, "TEST_who"), "Out of memory: TEST_who could not allocate");
}

// Random allocations, frees and shrinks; every block is filled with its own
// byte and checked before it goes, so overlapping blocks would show.
TEST_F(HeapTest, TortureKeepsEveryInvariant)
{
    for (uint16_t alignment : {uint16_t{4}, uint16_t{8}}) {
        start(256 * 1024, 512, alignment);
        // The seed is fixed for each alignment, so a failing step can be reproduced.
        std::mt19937 random(1234 + alignment);
        struct Live {
            uint32_t bytes;
            uint8_t fill;
        };
        // Ordered by address, so the same random number picks the same block wherever the arena
        // lies.
        std::map<uint8_t*, Live> live;
        uint32_t failures = 0;
        auto verify = [](uint8_t* p, const Live& l) {
            for (uint32_t i = 0; i < l.bytes; i++)
                if (p[i] != l.fill) return false;
            return true;
        };
        for (int step = 0; step < 100000; step++) {
            // Out of ten actions five allocate, four free and one shrinks. Allocations outnumber
            // frees, so the heap fills up and reaches its limits.
            uint32_t action = random() % 10;
            if (action < 5 || live.empty()) {
                uint32_t bytes = random() % 4 == 0 ? random() % 4096 : random() % 64;
                uint8_t* p = alloc(bytes);
                if (!p) {
                    failures++;
                    continue;
                }
                ASSERT_EQ(live.count(p), 0u);
                uint8_t fill = static_cast<uint8_t>(step);
                std::memset(p, fill, bytes);
                live[p] = {bytes, fill};
            } else {
                auto it = live.begin();
                std::advance(it, random() % live.size());
                // Checked before the free or shrink, while the block's bytes still belong to the
                // test.
                ASSERT_TRUE(verify(it->first, it->second)) << "step " << step;
                if (action < 9) {
                    MEM_free(0, it->first);
                    live.erase(it);
                } else {
                    // The new size is below the old one; an empty block stays at 0, which also
                    // avoids a division by zero.
                    uint32_t bytes = it->second.bytes ? random() % it->second.bytes : 0;
                    MEM_shrink(0, it->first, bytes);
                    it->second.bytes = bytes;
                    // The block may be larger than needed, since a remainder too small to stand
                    // alone stays with it.
                    ASSERT_GE(MEM_blocksize(it->first), bytes + alignment);
                }
            }
            if (step % 97 == 0) {
                ASSERT_STREQ(MEM_check(), nullptr) << "step " << step;
            }
        }
        EXPECT_GT(failures, 0u) << "the run should reach the heap's limits";
        for (auto& [p, l] : live) {
            ASSERT_TRUE(verify(p, l));
            MEM_free(0, p);
        }
        ASSERT_STREQ(MEM_check(), nullptr);
        HeapStats s = stats();
        // With everything freed, the merges must have rebuilt one block covering the arena. It
        // holds one of the 512 descriptors, which leaves 511.
        EXPECT_EQ(s.freeblocks, 1u);
        EXPECT_EQ(s.usedblocks, 0u);
        EXPECT_EQ(s.descriptors, 511u);
        // Gives up this heap before the loop starts one with the other alignment.
        MEM_destroy();
    }
}

} // namespace
