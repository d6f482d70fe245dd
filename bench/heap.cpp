// Heap 0 beside the C library's malloc and free, replaying one request trace:
// mostly small blocks with some large ones, freed in random order.
#include "platform/heap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Times one fixed series of allocations and frees on heap 0 and on malloc. trace() builds the
// series once, and both benchmarks replay it with a table of block pointers indexed by slot. A
// slot's requests alternate between allocating and freeing, so a live pointer is not overwritten.
// The series ends by freeing what is still live, so each pass starts with no blocks held.
struct Request {
    uint32_t slot;
    uint32_t bytes; // 0: free the slot's block
};

constexpr uint32_t SLOTS = 2048; // live blocks at most, well inside the descriptor table
constexpr uint32_t REQUESTS = 100000;

const std::vector<Request>& trace()
{
    static const std::vector<Request> requests = [] {
        // The fixed seed gives the same series in each run, which keeps results comparable.
        std::mt19937 random(99);
        std::vector<Request> out;
        std::vector<bool> live(SLOTS, false);
        out.reserve(REQUESTS);
        while (out.size() < REQUESTS) {
            uint32_t slot = random() % SLOTS;
            if (live[slot]) {
                out.push_back({slot, 0});
            } else {
                uint32_t kind = random() % 100;
                // 80 in 100 blocks are 8 to 255 bytes, 18 are 256 to 4095 and 2 are 4096 to
                // 65,535. A size must not be 0, which would read as a free.
                uint32_t bytes = kind < 80   ? 8 + random() % 248
                                 : kind < 98 ? 256 + random() % 3840
                                             : 4096 + random() % 61440;
                out.push_back({slot, bytes});
            }
            live[slot] = !live[slot];
        }
        // These frees come on top of REQUESTS, so the trace can be up to SLOTS entries longer. The
        // item counts below therefore use its real size.
        for (uint32_t slot = 0; slot < SLOTS; slot++)
            if (live[slot]) out.push_back({slot, 0});
        return out;
    }();
    return requests;
}

void BM_TraceHeap0(benchmark::State& state)
{
    // A copy, so the larger size does not alter the shared MEM_config.
    HeapConfig config = MEM_config;
    config.size = MEM_LARGE_SIZE;
    MEM_init(&config);
    std::vector<void*> blocks(SLOTS, nullptr);
    for (auto _ : state) {
        for (const Request& r : trace()) {
            if (r.bytes)
                blocks[r.slot] = MEM_alloc(0, r.bytes);
            else
                MEM_free(0, blocks[r.slot]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(trace().size()));
    MEM_destroy();
}

void BM_TraceMalloc(benchmark::State& state)
{
    std::vector<void*> blocks(SLOTS, nullptr);
    for (auto _ : state) {
        for (const Request& r : trace()) {
            if (r.bytes)
                blocks[r.slot] = std::malloc(r.bytes);
            else
                std::free(blocks[r.slot]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(trace().size()));
}

BENCHMARK(BM_TraceHeap0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceMalloc)->Unit(benchmark::kMillisecond);

} // namespace
