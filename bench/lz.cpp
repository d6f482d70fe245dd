// LZ decode speed on 4 MB of mixed game-like data, beside zlib's inflate of the same bytes.
#include "platform/lz.h"

#include "devdata/lz_encoder.h"

#include <benchmark/benchmark.h>

#ifdef PIGSKIN_HAVE_ZLIB
#include <zlib.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// 4,194,304 bytes. LZB_mixed adds whole chunks until it reaches this size, then cuts the last one
// short.
constexpr size_t LZB_SIZE = 4 << 20;

// A xorshift generator. The state must not be zero, since shifts and XORs would keep it there for
// good; the fixed start gives the same data in each run.
struct LzbRandom {
    uint32_t state = 0x2545F491;
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// Text, 16-bit picture rows, fixed-size records, zero padding and noise in
// about the shares a data archive holds them.
Bytes LZB_mixed()
{
    static const char* const words[] = {"THE",  "PLAYER",  "KICK",    "PASS",  "FIELD", "GOAL",    "YARD",  "TEAM",
                                        "DOWN", "SEASON",  "ROSTER",  "COACH", "SCORE", "PUNT",    "BLOCK", "TACKLE",
                                        "LINE", "OFFENSE", "DEFENSE", "HALF",  "CLOCK", "TIMEOUT", "DRIVE", "SNAP"};
    LzbRandom rng;
    Bytes out;
    // The spare 64 KB takes the overshoot of the last chunk without a reallocation. The largest
    // chunk is padding, at most 2048 + 8191 = 10,239 bytes.
    out.reserve(LZB_SIZE + 65536);
    while (out.size() < LZB_SIZE) {
        // Shares are counted in chunks, not bytes: 3 in 10 text, 3 pictures, 2 records, 1 padding
        // and 1 noise.
        uint32_t kind = rng.next() % 10;
        if (kind < 3) { // text
            for (int i = 0; i < 400; i++) {
                const char* w = words[rng.next() % std::size(words)];
                out.insert(out.end(), w, w + std::strlen(w));
                out.push_back(rng.next() % 8 == 0 ? '\n' : ' ');
            }
        } else if (kind < 6) { // RGB565 rows of a shaded picture with grain
            uint32_t base = rng.next();
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 256; x++) {
                    // Red rises by one each 8 pixels and wraps at 32, so a row of 256 runs through
                    // its whole range once. Green rises by 2 a row and by one each 16 pixels.
                    uint32_t r = ((base >> 0) + x / 8) & 31, g = ((base >> 8) + y * 2 + x / 16) & 63;
                    // The grain: about one pixel in 16 has its blue raised by one, which breaks up
                    // otherwise regular runs.
                    uint32_t b = ((base >> 16) + (rng.next() % 16 == 0 ? 1 : 0)) & 31;
                    uint16_t pixel = uint16_t(r << 11 | g << 5 | b);
                    out.push_back(uint8_t(pixel));
                    out.push_back(uint8_t(pixel >> 8));
                }
        } else if (kind < 8) { // 54-byte records of small numbers
            for (int i = 0; i < 100; i++)
                for (int j = 0; j < 54; j++)
                    out.push_back(j < 12 ? uint8_t('A' + rng.next() % 26) : uint8_t(rng.next() % 100));
        } else if (kind < 9) { // padding
            out.insert(out.end(), 2048 + rng.next() % 8192, 0);
        } else { // already dense data
            for (int i = 0; i < 6000; i++)
                out.push_back(uint8_t(rng.next()));
        }
    }
    out.resize(LZB_SIZE);
    return out;
}

// Holds the plain bytes and their packed forms, so that the decoders all work from the same input.
// plain must stay the first member: members are initialised in the order they are declared, and
// the others are packed from it.
struct LzbData {
    Bytes plain = LZB_mixed();
    Bytes bits = devdata::lz_pack(3, plain);  // what the archives read, 4096 bytes a piece
    Bytes bytes = devdata::lz_pack(0, plain); // what the pictures read
#ifdef PIGSKIN_HAVE_ZLIB
    Bytes deflated;
#endif
    LzbData()
    {
#ifdef PIGSKIN_HAVE_ZLIB
        // compressBound gives the worst case, which the buffer needs before packing. compress2
        // then sets size to the length really used, and the second resize drops the rest.
        uLongf size = compressBound(uLong(plain.size()));
        deflated.resize(size);
        if (compress2(deflated.data(), &size, plain.data(), uLong(plain.size()), 6) != Z_OK) std::abort();
        deflated.resize(size);
#endif
    }
};

// Built on the first call and shared afterwards. The benchmarks call it before their timed loops,
// so the packing is not measured.
const LzbData& LZB_data()
{
    static const LzbData data;
    return data;
}

// Runs after the timed loop, so the comparison costs no measured time. The output buffer is
// reused, so what is compared is the last iteration's result. A mismatch reports an error in place
// of the rates.
void LZB_finish(benchmark::State& state, const Bytes& out, size_t packedsize)
{
    const LzbData& d = LZB_data();
    if (out != d.plain) {
        state.SkipWithError("decoded bytes differ from the input");
        return;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.plain.size()));
    // Counted in millions of bytes, about 4.19 per iteration. The flag multiplies by the
    // iterations and divides by the time, giving MB per second.
    state.counters["MB"] =
        benchmark::Counter(double(d.plain.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["packed%"] = 100.0 * double(packedsize) / double(d.plain.size());
}

void BM_LzDecodeBitsPieces(benchmark::State& state)
{
    const LzbData& d = LZB_data();
    Bytes out(d.plain.size());
    int end = int(out.size());
    for (auto _ : state) {
        // The output position carries over from piece to piece, and a negative one ends the loop
        // as a failure. 10,000 packed bytes go in as pieces of 4096, 4096 and 1808, each length
        // passed in bits.
        int position = 0;
        for (size_t at = 0; at < d.bits.size() && position >= 0; at += LZ_PIECE) {
            int n = int(std::min(d.bits.size() - at, size_t(LZ_PIECE)));
            position = LZ_decodebits(out.data(), d.bits.data() + at, position, LZ_WINDOW, n * 8, end);
        }
        // Catches both a failed piece and a decode that stopped short of the full size.
        if (position != end) state.SkipWithError("variant 3 decode failed");
        benchmark::DoNotOptimize(out.data());
    }
    LZB_finish(state, out, d.bits.size());
}
BENCHMARK(BM_LzDecodeBitsPieces)->Unit(benchmark::kMillisecond);

void BM_LzDecodeBytes(benchmark::State& state)
{
    const LzbData& d = LZB_data();
    Bytes out(d.plain.size());
    for (auto _ : state) {
        if (LZ_decodebytes(d.bytes.data(), int(d.bytes.size()), out.data(), int(out.size())) != int(out.size()))
            state.SkipWithError("variant 0 decode failed");
        benchmark::DoNotOptimize(out.data());
    }
    LZB_finish(state, out, d.bytes.size());
}
BENCHMARK(BM_LzDecodeBytes)->Unit(benchmark::kMillisecond);

#ifdef PIGSKIN_HAVE_ZLIB
void BM_ZlibInflateLevel6(benchmark::State& state)
{
    const LzbData& d = LZB_data();
    Bytes out(d.plain.size());
    for (auto _ : state) {
        // Set anew in each iteration, because uncompress takes the buffer's capacity here and
        // overwrites it with the decoded length.
        uLongf size = uLongf(out.size());
        if (uncompress(out.data(), &size, d.deflated.data(), uLong(d.deflated.size())) != Z_OK)
            state.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    LZB_finish(state, out, d.deflated.size());
}
BENCHMARK(BM_ZlibInflateLevel6)->Unit(benchmark::kMillisecond);
#endif

} // namespace
