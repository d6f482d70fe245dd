// The address-range allocator: boundaries, alignment, merging, exact fills
// and a random run that checks the node invariants after every step.
#include "graphics/range.h"
#include "platform/heap.h"
#include "support/image_fixtures.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <random>
#include <vector>

namespace {

// Runs one RangeAllocator per test through set-up, requests and frees, and mostly compares its
// whole node list with an expected layout. The fixture owns the allocator: init() sets it up and
// marks it live, and TearDown destroys it only while that mark stands. spans() copies the node
// list into plain values, which expect_invariants() checks against the allocator's own total and
// boundary.
constexpr uint32_t MB = 0x100000;

// A copy that outlives the node it came from, so a layout can be compared after nodes merge or go.
// Comparing two vectors of these also checks the number of nodes and their order.
struct Span {
    uint32_t start, length;
    bool free;
    bool operator==(const Span&) const = default;
};

class RangeTest : public support::GraphicsHeapTest {
protected:
    void TearDown() override
    {
        // Some tests never call init(), and then the range holds nothing that could be destroyed.
        if (live) RANGE_destroy(&range);
        support::GraphicsHeapTest::TearDown();
    }
    void init(uint32_t total, uint32_t alignment)
    {
        RANGE_init(&range, total, alignment);
        live = true;
    }
    std::vector<Span> spans()
    {
        std::vector<Span> out;
        // The tail is an end marker, not a node: the loop stops on reaching it, so an empty list
        // gives no spans.
        ListNode* tail = LIST_tail(&range.nodes);
        for (ListNode* link = LIST_first(&range.nodes); link != tail; link = link->next) {
            // The link sits inside its RangeNode, so stepping back by the link's offset, counted
            // in bytes, gives the node.
            const RangeNode* node = reinterpret_cast<const RangeNode*>(reinterpret_cast<const unsigned char*>(link) -
                                                                       offsetof(RangeNode, link));
            out.push_back(Span{node->start, node->length, (node->flags & RANGE_FREE) != 0});
        }
        return out;
    }
    // Nodes tile the space in order; no free node crosses a boundary; no two
    // free neighbours share a block.
    void expect_invariants()
    {
        std::vector<Span> s = spans();
        uint32_t at = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            ASSERT_EQ(s[i].start, at) << "node " << i;
            ASSERT_GT(s[i].length, 0u);
            at += s[i].length;
            // Boundary 0 would make the divisions below divide by zero; without a boundary,
            // merging is not checked here.
            if (s[i].free && range.boundary) {
                // The last unit is at - 1. Using at itself would fail a node that ends exactly on
                // a boundary: 0 to 2 MB lies in block 0, but 2 MB / 2 MB is 1.
                ASSERT_EQ(s[i].start / range.boundary, (at - 1) / range.boundary) << "free node " << i << " crosses";
                if (i > 0 && s[i - 1].free) {
                    ASSERT_NE(s[i - 1].start / range.boundary, s[i].start / range.boundary) << "unmerged " << i;
                }
            }
        }
        // The loop only finds gaps before a node, so a list that lost its last nodes is caught
        // here.
        ASSERT_EQ(at, range.total);
    }

    RangeAllocator range;
    bool live = false;
};

TEST_F(RangeTest, ABoundaryRefusesARequestThatWouldCrossIt)
{
    init(4 * MB, 16);
    EXPECT_EQ(spans(), (std::vector<Span>{{0, 4 * MB, true}}));
    RANGE_setboundary(&range, 2 * MB);
    EXPECT_EQ(spans(), (std::vector<Span>{{0, 2 * MB, true}, {2 * MB, 2 * MB, true}}));
    EXPECT_EQ(RANGE_alloc(&range, 3 * MB), -1) << "4 MB are free, but no 3 MB inside one block";
    EXPECT_EQ(RANGE_largestfree(&range), 2 * MB);
    // Alignment 16 rounds MB + 1 up to MB + 16, which leaves MB - 16 in block 0.
    EXPECT_EQ(RANGE_alloc(&range, MB + 1), 0);
    EXPECT_EQ(RANGE_alloc(&range, MB), static_cast<int32_t>(2 * MB)) << "the rest of block 0 is too short";
    expect_invariants();
}

TEST_F(RangeTest, ASpaceOfManyBlocksSplitsIntoOneNodePerBlock)
{
    init(10 * MB, 1);
    // The total need not be a multiple of the boundary: cuts fall at 4 MB and 8 MB, and the last
    // block keeps the remaining 2 MB.
    RANGE_setboundary(&range, 4 * MB);
    EXPECT_EQ(spans(), (std::vector<Span>{{0, 4 * MB, true}, {4 * MB, 4 * MB, true}, {8 * MB, 2 * MB, true}}));
}

TEST_F(RangeTest, AlignmentRoundsRequestsAndFreeingMerges)
{
    init(256, 8);
    EXPECT_EQ(RANGE_alloc(&range, 1), 0);
    EXPECT_EQ(RANGE_alloc(&range, 9), 8) << "the first request took 8";
    EXPECT_EQ(RANGE_alloc(&range, 8), 24) << "9 took 16";
    EXPECT_EQ(spans(), (std::vector<Span>{{0, 8, false}, {8, 16, false}, {24, 8, false}, {32, 224, true}}));
    EXPECT_EQ(RANGE_free(&range, 0), 1);
    EXPECT_EQ(RANGE_free(&range, 8), 1);
    EXPECT_EQ(spans(), (std::vector<Span>{{0, 24, true}, {24, 8, false}, {32, 224, true}}));
    // This range has free nodes on both sides, so one call joins three: 24 + 8 + 224 = 256.
    EXPECT_EQ(RANGE_free(&range, 24), 1);
    EXPECT_EQ(spans(), (std::vector<Span>{{0, 256, true}}));
}

TEST_F(RangeTest, FreeNeighboursAcrossABoundaryStayApart)
{
    init(4 * MB, 1);
    RANGE_setboundary(&range, 2 * MB);
    ASSERT_EQ(RANGE_alloc(&range, MB), 0);
    ASSERT_EQ(RANGE_alloc(&range, MB), static_cast<int32_t>(MB));
    ASSERT_EQ(RANGE_alloc(&range, MB), static_cast<int32_t>(2 * MB));
    EXPECT_EQ(RANGE_free(&range, MB), 1);
    // The freed range joins the rest of block 1 behind it, but not the free MB that ends where it
    // starts, at 2 MB.
    EXPECT_EQ(RANGE_free(&range, 2 * MB), 1);
    EXPECT_EQ(spans(), (std::vector<Span>{{0, MB, false}, {MB, MB, true}, {2 * MB, 2 * MB, true}}));
    EXPECT_EQ(RANGE_free(&range, 0), 1);
    EXPECT_EQ(spans(), (std::vector<Span>{{0, 2 * MB, true}, {2 * MB, 2 * MB, true}}));
}

TEST_F(RangeTest, FreeingAStartNeverReturnedChangesNothing)
{
    init(256, 1);
    ASSERT_EQ(RANGE_alloc(&range, 16), 0);
    ASSERT_EQ(RANGE_alloc(&range, 16), 16);
    std::vector<Span> before = spans();
    EXPECT_EQ(RANGE_free(&range, 5), 0) << "inside a range";
    EXPECT_EQ(RANGE_free(&range, 32), 0) << "the start of the free rest";
    EXPECT_EQ(RANGE_free(&range, 1000), 0) << "beyond the space";
    EXPECT_EQ(spans(), before);
    EXPECT_EQ(RANGE_free(&range, 16), 1);
    // After the merge a node still starts at 16, now free and 240 long, so a matching start alone
    // is not enough to accept a free.
    EXPECT_EQ(RANGE_free(&range, 16), 0) << "a second free of the same range";
}

TEST_F(RangeTest, PalettesFillTheEntriesExactly)
{
    init(256, 1);
    EXPECT_EQ(RANGE_alloc(&range, 16), 0);
    EXPECT_EQ(RANGE_alloc(&range, 16), 16);
    EXPECT_EQ(RANGE_alloc(&range, 224), 32);
    EXPECT_EQ(RANGE_largestfree(&range), 0u);
    EXPECT_EQ(RANGE_alloc(&range, 1), -1);
    EXPECT_EQ(spans().size(), 3u) << "an exact fit leaves no empty node";
}

TEST_F(RangeTest, NullAllocatorsAndEmptyRequests)
{
    EXPECT_EQ(RANGE_alloc(nullptr, 4), -1);
    EXPECT_EQ(RANGE_free(nullptr, 0), -1);
    EXPECT_EQ(RANGE_largestfree(nullptr), 0u);
    RANGE_setboundary(nullptr, 4);
    RANGE_destroy(nullptr);
    init(64, 0);
    EXPECT_EQ(range.alignment, 1u) << "alignment 0 is taken as 1";
    EXPECT_EQ(RANGE_alloc(&range, 0), -1);
    EXPECT_EQ(RANGE_alloc(&range, 65), -1);
    // The whole space is still there, so the refused requests took nothing from it.
    EXPECT_EQ(RANGE_alloc(&range, 64), 0);
}

TEST_F(RangeTest, WithoutMemoryForTheFirstNodeEveryAllocationFails)
{
    // Nodes come from this heap, so holding its largest block leaves RANGE_init without its first
    // node.
    void* hog = MEM_alloc(0, MEM_largest(0));
    ASSERT_NE(hog, nullptr);
    init(256, 1);
    EXPECT_TRUE(spans().empty());
    EXPECT_EQ(RANGE_alloc(&range, 1), -1);
    EXPECT_EQ(RANGE_largestfree(&range), 0u);
    MEM_free(0, hog);
}

TEST_F(RangeTest, DestroyGivesEveryNodeBack)
{
    HeapStats before{};
    MEM_stats(&before);
    init(4 * MB, 8);
    RANGE_setboundary(&range, MB);
    for (int i = 0; i < 6; ++i)
        RANGE_alloc(&range, 100 * 1024);
    // Six requests of 100 KB all fit in block 0 and are still held here, so destroying must
    // release the nodes of held ranges as well as free ones.
    RANGE_destroy(&range);
    // Keeps TearDown from destroying the range a second time.
    live = false;
    HeapStats after{};
    MEM_stats(&after);
    EXPECT_EQ(after.usedblocks, before.usedblocks);
}

// Random requests and frees keep the invariants, stay aligned and inside one
// block, never overlap, and freeing everything leaves one node per block.
TEST_F(RangeTest, RandomRunKeepsTheInvariants)
{
    const uint32_t total = 6 * MB, block = 2 * MB, alignment = 64;
    init(total, alignment);
    RANGE_setboundary(&range, block);
    // The fixed seed repeats the same run every time, so a failing step can be reproduced.
    std::mt19937 random(1999);
    std::map<uint32_t, uint32_t> held; // start -> rounded length
    for (int step = 0; step < 600; ++step) {
        // About two steps in three request, so the space tends to fill up and refusals occur too.
        if (held.empty() || random() % 3 != 0) {
            uint32_t length = 1 + random() % (block / 3);
            int32_t start = RANGE_alloc(&range, length);
            if (start < 0) continue;
            // Rounds up to the alignment as the allocator does: 65 becomes 128.
            uint32_t rounded = (length + alignment - 1) / alignment * alignment;
            uint32_t s = static_cast<uint32_t>(start);
            ASSERT_EQ(s % alignment, 0u);
            ASSERT_EQ(s / block, (s + rounded - 1) / block) << "crosses a boundary";
            // Held ranges are sorted and disjoint, so only the nearest one on each side can
            // overlap the new one.
            auto next = held.lower_bound(s);
            ASSERT_TRUE(next == held.end() || next->first >= s + rounded) << "overlap";
            if (next != held.begin()) {
                ASSERT_LE(std::prev(next)->first + std::prev(next)->second, s) << "overlap";
            }
            held[s] = rounded;
        } else {
            auto it = held.begin();
            std::advance(it, random() % held.size());
            ASSERT_EQ(RANGE_free(&range, it->first), 1);
            held.erase(it);
        }
        expect_invariants();
        // A failed ASSERT inside expect_invariants() leaves only that function, so the run has to
        // be stopped here.
        if (HasFatalFailure()) return;
    }
    for (const auto& [start, length] : held)
        ASSERT_EQ(RANGE_free(&range, start), 1);
    EXPECT_EQ(spans(), (std::vector<Span>{{0, block, true}, {block, block, true}, {2 * block, block, true}}));
}

} // namespace
