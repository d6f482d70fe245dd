// Cost of the software mixer's kernels: 16 and 32 voices of 22,050 Hz sound
// (16-bit PCM or block ADPCM) mixed into 44,100 Hz 16-bit stereo with the
// integer and the floating-point kernel set.  The counter core_share_pct is
// the share of one processor core, in percent, that one second of output costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "sound/kernels.h"

namespace {

constexpr int32_t kRate = 22050;
constexpr int32_t kOutputRate = 44100;

// One second of a 16-bit mono tone.
std::vector<uint8_t> tone(int voice)
{
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < kRate; ++i) {
        auto v = static_cast<int16_t>(12000 * std::sin(i * (0.02 + 0.003 * voice)));
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    return out;
}

// About one second of block ADPCM: pseudo-random nibbles under valid headers.
std::vector<uint8_t> adpcm(int voice)
{
    std::vector<uint8_t> out;
    uint32_t seed = 0x9E3779B9u * static_cast<uint32_t>(voice + 1);
    for (int32_t b = 0; b < kRate / ADPCM_BLOCKFRAMES; ++b) {
        seed = seed * 1664525u + 1013904223u;
        out.push_back(static_cast<uint8_t>((seed >> 28) % 4 << 4 | (8 + (seed >> 24) % 5)));
        for (int i = 0; i < 14; ++i) {
            seed = seed * 1664525u + 1013904223u;
            out.push_back(static_cast<uint8_t>(seed >> 24));
        }
    }
    return out;
}

struct Mixer {
    std::unique_ptr<MixKernelTables> tables = std::make_unique<MixKernelTables>();
    std::vector<ChannelKernels> channels;
    std::vector<std::vector<uint8_t>> data;
    std::vector<int16_t> output = std::vector<int16_t>(2 * KERN_BLOCKFRAMES);

    Mixer(int floatKernels, int voices, bool compressed)
    {
        KERN_installset(tables.get(), floatKernels);
        KERN_selectoutput(tables.get(), KERN_FMT_16STEREO);
        tables->clearMix(tables->mixBuffer, 2 * KERN_BLOCKFRAMES);
        channels.resize(static_cast<size_t>(voices));
        for (int v = 0; v < voices; ++v) {
            data.push_back(compressed ? adpcm(v) : tone(v));
            int32_t frames = compressed ? kRate / ADPCM_BLOCKFRAMES * ADPCM_BLOCKFRAMES : kRate;
            int32_t group = compressed ? KERN_GROUP_ADPCMMONO : KERN_GROUP_PCM16MONO;
            ChannelKernels& k = channels[static_cast<size_t>(v)];
            // Looped over the whole sound, so that every voice plays throughout.
            tables->sourceSetup[4 * group + KERN_MODE_LOOPED](v, &k.source, data.back().data(), frames, 0, frames - 1,
                                                              &k.fill, &k.position);
            int32_t f = KERN_formatindex(KERN_FMT_16MONO);
            tables->mixerSetup[f](&k.main, &k.mix, &k.setLevels);
            tables->resamplerSetup[1][f](&k.resampler, &k.setRate, &k.sourceCount, &k.resample);
            k.setRate(&k.resampler, (kRate << 16) / kOutputRate);
            k.setLevels(&k.main, 100 - v, 60 + v);
        }
    }

    void block(int32_t n)
    {
        MixKernelTables& t = *tables;
        void* source = t.sourceBuffer + KERN_SOURCEFRONT;
        for (ChannelKernels& k : channels) {
            int32_t m = k.sourceCount(&k.resampler, n);
            if (k.fill(&k.source, m, source) > 0) {
                void* resampled = t.resampleBuffer;
                k.resample(&k.resampler, n, source, &resampled);
                k.mix(&k.main, n, resampled, t.mixBuffer);
            }
        }
        t.selectedOutput(n, t.mixBuffer, output.data());
        t.clearMix(t.mixBuffer, 2 * n);
    }

    // One second of output.
    void second()
    {
        for (int32_t left = kOutputRate; left > 0; left -= KERN_BLOCKFRAMES)
            block(left < KERN_BLOCKFRAMES ? left : KERN_BLOCKFRAMES);
    }
};

void BM_Mix(benchmark::State& state)
{
    int floatKernels = static_cast<int>(state.range(0));
    int voices = static_cast<int>(state.range(1));
    bool compressed = state.range(2) != 0;
    Mixer mixer(floatKernels, voices, compressed);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        mixer.second();
        benchmark::DoNotOptimize(mixer.output.data());
    }
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    char label[64];
    std::snprintf(label, sizeof label, "%s kernels, %d %s voices", floatKernels ? "float" : "integer", voices,
                  compressed ? "ADPCM" : "PCM");
    state.SetLabel(label);
    // Each iteration renders one second of output: the time it takes is the
    // share of one core that playing costs.
    if (state.iterations() > 0)
        state.counters["core_share_pct"] = 100.0 * spent.count() / static_cast<double>(state.iterations());
}

BENCHMARK(BM_Mix)
    ->ArgNames({"float", "voices", "adpcm"})
    ->ArgsProduct({{0, 1}, {16, 32}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
