// Heap 0 finds its best fit through an index by size; this plain model walks
// the size-sorted free list the slow way, and random traces must get the same
// block at the same address from both, failures included.
#include "platform/heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace {

// Blocks by address; the free list as addresses, smallest first, a freed
// block going before the first one at least as large.
class WalkModel {
public:
    WalkModel(uint32_t arena, uint16_t descriptors, uint32_t alignment)
        : descriptors_(descriptors), alignment_(alignment)
    {
        blocks_[0] = {arena, true};
        freelist_.push_back(0);
    }

    // The offset of the block's data, or -1.
    int64_t alloc(uint32_t bytes)
    {
        uint64_t need = roundup(bytes) + alignment_;
        auto fit =
            std::find_if(freelist_.begin(), freelist_.end(), [&](uint32_t at) { return blocks_[at].size >= need; });
        if (fit == freelist_.end()) return -1;
        uint32_t at = *fit;
        Block& b = blocks_[at];
        if (b.size > need) {
            if (blocks_.size() == descriptors_) return -1;
            uint32_t rest = b.size - static_cast<uint32_t>(need);
            b.size = static_cast<uint32_t>(need);
            blocks_[at + b.size] = {rest, true};
            insertfree(at + b.size);
        }
        freelist_.erase(std::find(freelist_.begin(), freelist_.end(), at));
        blocks_[at].free = false;
        return at + alignment_;
    }

    void release(uint32_t data)
    {
        auto it = blocks_.find(data - alignment_);
        it->second.free = true;
        if (it != blocks_.begin()) {
            auto before = std::prev(it);
            if (before->second.free) {
                unlinkfree(before->first);
                before->second.size += it->second.size;
                blocks_.erase(it);
                it = before;
            }
        }
        auto after = std::next(it);
        if (after != blocks_.end() && after->second.free) {
            unlinkfree(after->first);
            it->second.size += after->second.size;
            blocks_.erase(after);
        }
        insertfree(it->first);
    }

    void shrink(uint32_t data, uint32_t bytes)
    {
        uint32_t at = data - alignment_;
        uint64_t keep = roundup(bytes) + alignment_;
        Block& b = blocks_[at];
        if (keep >= b.size || b.size - keep < alignment_ || blocks_.size() == descriptors_) return;
        uint32_t tail = at + static_cast<uint32_t>(keep);
        blocks_[tail] = {b.size - static_cast<uint32_t>(keep), false};
        b.size = static_cast<uint32_t>(keep);
        release(tail + alignment_);
    }

    uint32_t largest() const { return freelist_.empty() ? 0 : blocks_.at(freelist_.back()).size - alignment_; }

private:
    struct Block {
        uint32_t size;
        bool free;
    };

    uint64_t roundup(uint32_t n) const { return (uint64_t{n} + alignment_ - 1) / alignment_ * alignment_; }

    void insertfree(uint32_t at)
    {
        uint32_t size = blocks_[at].size;
        auto place = std::find_if(freelist_.begin(), freelist_.end(),
                                  [&](uint32_t other) { return blocks_[other].size >= size; });
        freelist_.insert(place, at);
    }

    void unlinkfree(uint32_t at) { freelist_.erase(std::find(freelist_.begin(), freelist_.end(), at)); }

    std::map<uint32_t, Block> blocks_;
    std::vector<uint32_t> freelist_;
    size_t descriptors_;
    uint32_t alignment_;
};

struct Trace {
    uint32_t arena;
    uint16_t descriptors;
    uint16_t alignment;
    uint32_t seed;
};

// Sizes from a few favourites (ties between equal free blocks), small odd
// ones and now and then a large one past the exact-size bins of the index.
TEST(HeapIndex, EveryAllocationLandsWhereTheListWalkPutsIt)
{
    const Trace traces[] = {
        {256 * 1024, 64, 4, 1},        // descriptors run out first
        {256 * 1024, 2048, 8, 2},      // the arena runs out first
        {4 * 1024 * 1024, 4096, 8, 3}, // large blocks, many sizes
        {1024 * 1024, 1024, 16, 4},
    };
    for (const Trace& t : traces) {
        SCOPED_TRACE(testing::Message() << "seed " << t.seed);
        HeapConfig config = {nullptr, t.arena, t.descriptors, t.alignment};
        MEM_init(&config);
        std::vector<uint8_t*> live;
        uint8_t* base = nullptr;
        std::mt19937 random(t.seed);
        const uint32_t favourites[] = {16, 24, 100, 512, 4000};

        // The first block always starts the arena: it gives the model's origin.
        uint8_t* first = static_cast<uint8_t*>(MEM_alloc(0, 40));
        ASSERT_NE(first, nullptr);
        base = first - t.alignment;
        HeapStats stats{};
        ASSERT_TRUE(MEM_stats(&stats));
        WalkModel model(stats.arena, t.descriptors, t.alignment);
        ASSERT_EQ(model.alloc(40), t.alignment);
        live.push_back(first);

        uint32_t failures = 0;
        for (int step = 0; step < 20000; step++) {
            uint32_t action = random() % 10;
            if (action < 5 || live.empty()) {
                uint32_t kind = random() % 20;
                uint32_t bytes = kind < 8    ? favourites[random() % 5]
                                 : kind < 18 ? random() % 300
                                             : 30000 + random() % 100000;
                uint8_t* p = static_cast<uint8_t*>(MEM_alloc(0, bytes));
                int64_t expected = model.alloc(bytes);
                ASSERT_EQ(p ? p - base : -1, expected) << "step " << step << ", " << bytes << " bytes";
                if (p)
                    live.push_back(p);
                else
                    failures++;
            } else {
                size_t pick = random() % live.size();
                uint8_t* p = live[pick];
                if (action < 9) {
                    MEM_free(0, p);
                    model.release(static_cast<uint32_t>(p - base));
                    live[pick] = live.back();
                    live.pop_back();
                } else {
                    uint32_t bytes = random() % 200;
                    MEM_shrink(0, p, bytes);
                    model.shrink(static_cast<uint32_t>(p - base), bytes);
                }
            }
            ASSERT_EQ(MEM_largest(0), model.largest()) << "step " << step;
            if (step % 251 == 0) {
                ASSERT_STREQ(MEM_check(), nullptr) << "step " << step;
            }
        }
        EXPECT_GT(failures, 0u) << "the trace should reach the heap's limits";
        ASSERT_STREQ(MEM_check(), nullptr);
        MEM_destroy();
    }
}

} // namespace
