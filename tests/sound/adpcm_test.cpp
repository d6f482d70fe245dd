// Block ADPCM: the decoders' arithmetic and the four source modes with their
// spill and loop seams.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "sound/kernels.h"
#include "support/sound_fixtures.h"

namespace {

using support::SoundScratch;

// Decodes whole blocks with the decoder of a set; returns the samples as doubles.
std::vector<double> decodeall(int set, int channels, const std::vector<uint8_t>& data, int32_t frames, int16_t h1 = 0,
                              int16_t h2 = 0)
{
    // The decoders work from shared tables, so these are built before each decode and no test
    // depends on another having run first.
    KERN_buildadpcmtables(1);
    AdpcmDecodeState d{};
    // Both history forms are filled, so one routine serves either set, and both channels start
    // from the same pair. Index 0 is the newer sample, the one the larger coefficient multiplies.
    for (int c = 0; c < 2; ++c) {
        d.history16[c][0] = h1;
        d.history16[c][1] = h2;
        d.historyF[c][0] = h1;
        d.historyF[c][1] = h2;
    }
    // The decoders work in whole blocks of 28 frames, so the output has room for the count rounded
    // up: 70 frames need 3 blocks, or 84 frames. Sizing it by the frames asked for would let the
    // last block write past the end.
    int32_t blocks = (frames + 27) / 28;
    std::vector<int16_t> out16(static_cast<size_t>(blocks) * 28 * channels);
    std::vector<float> outF(out16.size());
    d.framesLeft = frames;
    d.source = data.data();
    d.destination = set ? static_cast<void*>(outF.data()) : static_cast<void*>(out16.data());
    if (set)
        channels == 1 ? KERN_adpcmdecodemonofloat(&d) : KERN_adpcmdecodestereofloat(&d);
    else
        channels == 1 ? KERN_adpcmdecodemono16(&d) : KERN_adpcmdecodestereo16(&d);
    // The count goes below zero by what the last block decoded beyond the request: 70 frames leave
    // 70 - 84 = -14. The source moves on by 15 bytes a block for one channel and 30 for two.
    EXPECT_EQ(d.framesLeft, frames - blocks * 28);
    EXPECT_EQ(d.source, data.data() + blocks * (channels == 1 ? 15 : 30));
    std::vector<double> out;
    for (size_t i = 0; i < out16.size(); ++i)
        out.push_back(set ? outF[i] : out16[i]);
    return out;
}

// One mono block whose first samples are given as 4-bit codes, 0 to 15, with 8 to 15 standing for
// -8 to -1. The rest are zero codes, so they show the predictor alone. The list must hold no more
// than 28 codes.
std::vector<uint8_t> monoblock(int predictor, int scale, std::initializer_list<int> first)
{
    int nib[28] = {};
    int i = 0;
    for (int n : first)
        nib[i++] = n;
    std::vector<uint8_t> out;
    support::sound_monoblock(out, predictor, scale, nib);
    return out;
}

TEST(SoundAdpcm, DeltaTable)
{
    // Indexed by scale, then code: the signed code times 4096, divided by 2 to the scale and
    // floored. Scale 3 with code 15 is -4096 / 8 = -512. Scale 13 with code 15 is -1/2, floored to
    // -1 and not cut to 0.
    KERN_buildadpcmtables(1);
    EXPECT_EQ(KERN_adpcmdeltaf[12][8], -8.0f);
    EXPECT_EQ(KERN_adpcmdeltaf[0][7], 28672.0f);
    EXPECT_EQ(KERN_adpcmdeltaf[0][8], -32768.0f);
    EXPECT_EQ(KERN_adpcmdeltaf[3][15], -512.0f);
    EXPECT_EQ(KERN_adpcmdeltaf[11][15], -2.0f);
    EXPECT_EQ(KERN_adpcmdeltaf[12][1], 1.0f);
    EXPECT_EQ(KERN_adpcmdeltaf[13][1], 0.0f); // floor(1/2), the same rule past the valid scales
    EXPECT_EQ(KERN_adpcmdeltaf[13][15], -1.0f);
    // The integer table holds the same steps times 256, to match predictor coefficients in 256ths.
    // The float entries are whole numbers after the floor, so the cast loses nothing.
    for (int s = 0; s < 16; ++s)
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ(KERN_adpcmdelta256[s][n], 256 * static_cast<int32_t>(KERN_adpcmdeltaf[s][n]));
}

TEST(SoundAdpcm, Vectors)
{
    for (int set = 0; set < 2; ++set) {
        EXPECT_EQ(decodeall(set, 1, monoblock(0, 0, {}), 28), std::vector<double>(28, 0.0));
        // Predictor 1 is 240/256 of the last sample. Code 1 at scale 0 gives 4096 from an empty
        // history, and the zero code after it gives 4096 * 0.9375 = 3840.
        std::vector<double> v = decodeall(set, 1, monoblock(1, 0, {1, 0}), 28);
        EXPECT_EQ(v[0], 4096);
        EXPECT_EQ(v[1], 3840);
        EXPECT_EQ(decodeall(set, 1, monoblock(0, 12, {8}), 28)[0], -8);
        EXPECT_EQ(decodeall(set, 1, monoblock(0, 0, {7}), 28)[0], 28672);
        // Predictor 2 from a history of 1000, 500.
    }
    // Predictor 2 from a history of 1000, 500: 1393.875, floored in the integer set.
    EXPECT_EQ(decodeall(1, 1, monoblock(2, 12, {3}), 28, 1000, 500)[0], 1.796875 * 1000 - 0.8125 * 500 + 3);
    EXPECT_EQ(decodeall(0, 1, monoblock(2, 12, {3}), 28, 1000, 500)[0], 1393);
    // A negative sum shows that the shift floors: -2744 - 660 - 256 = -3660, and -3660 / 256 is
    // about -14.3, which becomes -15. Rounding toward zero would give -14. The -256 is code 15 at
    // scale 12, a step of -1 in 256ths.
    EXPECT_EQ(decodeall(0, 1, monoblock(3, 12, {15}), 28, -7, 3)[0], (392 * -7 - 220 * 3 - 256) >> 8);
}

TEST(SoundAdpcm, IntegerWrapsWhereFloatCarriesOn)
{
    // Predictor 1 from 32000 with +28672: 30000 + 28672 is beyond 16 bits.
    std::vector<uint8_t> block = monoblock(1, 0, {7});
    std::vector<double> i16 = decodeall(0, 1, block, 28, 32000, 0);
    std::vector<double> fl = decodeall(1, 1, block, 28, 32000, 0);
    EXPECT_EQ(fl[0], 58672.0);
    // The integer set keeps the low 16 bits and does not clamp, so 58672 comes out as -6864. The
    // next sample is then 240 * -6864 / 256 = -6435, where the float set goes on to 55005.
    EXPECT_EQ(i16[0], 58672 - 65536);
    // The wrapped value feeds the integer predictor on.
    EXPECT_EQ(i16[1], static_cast<int16_t>((240 * (58672 - 65536)) >> 8));
    EXPECT_EQ(fl[1], 0.9375 * 58672);
}

TEST(SoundAdpcm, StereoBlocksDecodeBothChannels)
{
    int left[28], right[28];
    // The first 16 samples run through every code in both channels, rising on the left and falling
    // on the right. With a predictor and scale of its own for each side, swapped channels or
    // headers would show.
    for (int i = 0; i < 28; ++i) {
        left[i] = i % 16;
        right[i] = (15 - i) % 16;
    }
    std::vector<uint8_t> stereo, l, r;
    support::sound_stereoblock(stereo, 2, 9, 1, 4, left, right);
    support::sound_monoblock(l, 2, 9, left);
    support::sound_monoblock(r, 1, 4, right);
    for (int set = 0; set < 2; ++set) {
        // Stereo output is interleaved, left first. Each side must equal a mono decode of the same
        // codes from the same history, so neither channel may touch the other's predictor.
        std::vector<double> s = decodeall(set, 2, stereo, 28, 300, -200);
        std::vector<double> ml = decodeall(set, 1, l, 28, 300, -200);
        std::vector<double> mr = decodeall(set, 1, r, 28, 300, -200);
        for (int i = 0; i < 28; ++i) {
            EXPECT_EQ(s[2 * i], ml[i]) << set << " " << i;
            EXPECT_EQ(s[2 * i + 1], mr[i]) << set << " " << i;
        }
    }
}

TEST(SoundAdpcm, IntegerAndFloatAgreeWithoutWrapping)
{
    // Floors accumulate through the predictor; on moderate material the sets
    // stay within the integer set's rounding drift.
    std::vector<uint8_t> data = support::sound_randomadpcm(40, 1, 99);
    std::vector<double> i16 = decodeall(0, 1, data, 40 * 28);
    std::vector<double> fl = decodeall(1, 1, data, 40 * 28);
    double worst = 0;
    for (size_t i = 0; i < i16.size(); ++i) {
        // Samples the float set carries outside the 16-bit range are passed over, since the
        // integer set would wrap there and the gap would say nothing about rounding.
        if (fl[i] > -32768 && fl[i] < 32767) worst = std::max(worst, std::abs(i16[i] - fl[i]));
    }
    EXPECT_LT(worst, 64.0);
}

// A source of the block ADPCM groups driven through its set's table entry.
struct AdpcmSource : support::SoundSource {
    // The channel count picks the kernel group, and the base does the rest. The loop runs from
    // frame ls to frame le with both played, so 30 and 59 make 30 frames. In streamed mode,
    // channel is the source's index in KERN_streams.
    AdpcmSource(int set, int channels, int mode, const uint8_t* data, int32_t count, int32_t ls = 0, int32_t le = 0,
                int32_t channel = 0)
        : SoundSource(set, channels == 1 ? KERN_GROUP_ADPCMMONO : KERN_GROUP_ADPCMSTEREO, channels, mode, data, count,
                      ls, le, channel)
    {
    }
};

// Takes frames from..to with both ends included, unlike an iterator range, to match the loop
// points. Stereo frames count as two values each.
std::vector<double> slice(const std::vector<double>& v, int32_t from, int32_t to, int channels = 1)
{
    return std::vector<double>(v.begin() + from * channels, v.begin() + (to + 1) * channels);
}

std::vector<double> join(std::initializer_list<std::vector<double>> parts)
{
    std::vector<double> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The parameter is the decoder set: 0 for the integer one, 1 for the float one.
class AdpcmSets : public ::testing::TestWithParam<int> {};

TEST_P(AdpcmSets, OneShotSpillsTheBlockRemainder)
{
    std::vector<uint8_t> data = support::sound_randomadpcm(4, 1, 5);
    std::vector<double> ref = decodeall(GetParam(), 1, data, 112);
    AdpcmSource src(GetParam(), 1, KERN_MODE_ONESHOT, data.data(), 100);
    std::vector<double> got;
    // 90 frames take 4 blocks, 112 frames, and the 22 left over wait in the spill. The decode
    // position is then already past the count of 100, which is why the next run reports the end.
    EXPECT_EQ(src.run(90, &got), 1);
    EXPECT_EQ(got, slice(ref, 0, 89));
    EXPECT_EQ(src.position(&src.state), 112); // 4 blocks decoded
    EXPECT_EQ(src.state.adpcm.spillCount, 22);
    EXPECT_EQ(src.run(5, &got), -1); // the end is reported with frames still in the spill

    // Served from the spill, then the last block whole and zeros up to the request.
    AdpcmSource b(GetParam(), 1, KERN_MODE_ONESHOT, data.data(), 100);
    EXPECT_EQ(b.run(30, &got), 1);
    EXPECT_EQ(got, slice(ref, 0, 29));
    EXPECT_EQ(b.state.adpcm.spillCount, 26);
    EXPECT_EQ(b.run(10, &got), 1);
    EXPECT_EQ(got, slice(ref, 30, 39));
    // The spill gives frames 40 to 55 and the last two blocks 56 to 111, 72 frames in all, so 48
    // zeros follow. Frames 100 to 111 are heard although the count is 100, because the last block
    // is not cut.
    EXPECT_EQ(b.run(120, &got), 1);
    EXPECT_EQ(got, join({slice(ref, 40, 111), std::vector<double>(120 - 72, 0.0)}));
    EXPECT_EQ(b.run(1, &got), -1);
}

TEST_P(AdpcmSets, LoopedRestartsFromTheSavedHistory)
{
    // Loop 30..59: plays 0..59, then 30..59 with the predictor history of frame 28.
    std::vector<uint8_t> data = support::sound_randomadpcm(4, 1, 11);
    std::vector<double> ref = decodeall(GetParam(), 1, data, 112);
    std::vector<double> expect = slice(ref, 0, 59);
    for (int k = 0; k < 4; ++k)
        expect = join({expect, slice(ref, 30, 59)});
    // Requests of 1 frame are served mostly from the spill, those of 7 fall unevenly across blocks
    // and seams, and 256 is cut to the 180 frames expected, so one call passes every seam.
    for (int32_t block : {1, 7, 256}) {
        AdpcmSource src(GetParam(), 1, KERN_MODE_LOOPED, data.data(), 112, 30, 59);
        std::vector<double> all, got;
        while (all.size() < expect.size()) {
            int32_t n = std::min<int32_t>(block, static_cast<int32_t>(expect.size() - all.size()));
            EXPECT_EQ(src.run(n, &got), 1);
            all.insert(all.end(), got.begin(), got.end());
        }
        EXPECT_EQ(all, expect) << "block " << block;
        // A looped source has no position function, so a caller must test the pointer before
        // calling it.
        EXPECT_EQ(src.position, nullptr);
    }
}

TEST_P(AdpcmSets, LoopsAtBlockStartsAndInsideOneBlock)
{
    std::vector<uint8_t> data = support::sound_randomadpcm(6, 2, 21);
    std::vector<double> ref = decodeall(GetParam(), 2, data, 168);
    struct Case {
        int32_t ls, le;
    };
    // In order: whole blocks, exactly one block, an end inside a block, a loop within one block, a
    // single frame at a block start, and a start inside a block with the end on its last frame.
    for (Case c : {Case{56, 139}, Case{0, 27}, Case{0, 100}, Case{60, 70}, Case{84, 84}, Case{57, 83}}) {
        std::vector<double> expect = slice(ref, 0, c.le, 2);
        for (int k = 0; k < 5; ++k)
            expect = join({expect, slice(ref, c.ls, c.le, 2)});
        AdpcmSource src(GetParam(), 2, KERN_MODE_LOOPED, data.data(), 168, c.ls, c.le);
        std::vector<double> all, got;
        while (all.size() < expect.size()) {
            // The vectors hold two values a frame and run() takes frames, hence the division by 2.
            int32_t n = std::min<int32_t>(13, static_cast<int32_t>(expect.size() - all.size()) / 2);
            EXPECT_EQ(src.run(n, &got), 1);
            all.insert(all.end(), got.begin(), got.end());
        }
        // A loop that does not start at a block start restarts the
        // predictor from the loop block's saved history, which is exactly the
        // history the first pass had there.
        EXPECT_EQ(all, expect) << c.ls << ".." << c.le;
    }
}

// Fed and streamed buffers: the 8-byte history header, then blocks.
std::vector<uint8_t> withheader(const std::vector<uint8_t>& blocks, int16_t h1, int16_t h2)
{
    std::vector<uint8_t> out;
    // The pair is written twice, once for each channel, low byte first: -300 is stored as D4 FE.
    // Both channels get the same history, as in decodeall, so its output can serve as the
    // reference.
    for (int16_t v : {h1, h2, h1, h2}) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

TEST_P(AdpcmSets, FedBuffersCarryTheirOwnHistory)
{
    std::vector<uint8_t> a = support::sound_randomadpcm(3, 1, 31);
    std::vector<uint8_t> b = support::sound_randomadpcm(2, 1, 32);
    // 70 frames of a (the last block partial), then 56 of b.
    std::vector<double> refA = decodeall(GetParam(), 1, a, 84, 1200, -300);
    // The reference for b starts from b's own header, not from the end of a. A source that carried
    // its predictor across the buffers would differ from the first frame of b.
    std::vector<double> refB = decodeall(GetParam(), 1, b, 56, -50, 40);
    std::vector<uint8_t> bufA = withheader(a, 1200, -300);
    std::vector<uint8_t> bufB = withheader(b, -50, 40);
    support::SoundFeed buffers;
    buffers.queue = {{&bufA, 70}, {&bufB, 56}};
    support::sound_feeding = &buffers;
    refillCallback = support::sound_feed;
    AdpcmSource src(GetParam(), 1, KERN_MODE_FED, nullptr, 0);
    std::vector<double> got;
    EXPECT_EQ(src.run(60, &got), 1);
    EXPECT_EQ(got, slice(refA, 0, 59));
    EXPECT_EQ(buffers.calls, 2); // the partial last block of a is decoded, then b is asked for
    EXPECT_EQ(src.run(40, &got), 1);
    EXPECT_EQ(got, join({slice(refA, 60, 69), slice(refB, 0, 29)}));
    EXPECT_EQ(src.run(40, &got), 1); // b ends after 26 more; the supplier is done
    EXPECT_EQ(got, join({slice(refB, 30, 55), std::vector<double>(14, 0.0)}));
    EXPECT_EQ(src.run(4, &got), -1);
    // The callback and the feed are globals that point at this test's locals, so both are cleared
    // before those go out of scope.
    refillCallback = nullptr;
    support::sound_feeding = nullptr;
}

int32_t g_answers = 0;
// A supplier that stays active but has no data: it answers 1 and leaves both outputs untouched.
int32_t nothingnow(const uint8_t**, int32_t*)
{
    ++g_answers;
    return 1;
}

TEST_P(AdpcmSets, FedCallbackWithNothingNowGivesSilence)
{
    // The answer "nothing now" leaves the data pointer as it was; the source
    // plays silence and asks again, instead of replaying the old buffer.
    std::vector<uint8_t> a = support::sound_randomadpcm(1, 1, 51);
    std::vector<double> refA = decodeall(GetParam(), 1, a, 28, 5, 6);
    std::vector<uint8_t> bufA = withheader(a, 5, 6);
    support::SoundFeed buffers;
    buffers.queue = {{&bufA, 28}};
    support::sound_feeding = &buffers;
    refillCallback = support::sound_feed;
    AdpcmSource src(GetParam(), 1, KERN_MODE_FED, nullptr, 0);
    std::vector<double> got;
    EXPECT_EQ(src.run(28, &got), 1);
    EXPECT_EQ(got, refA);
    refillCallback = nothingnow;
    g_answers = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(src.run(10, &got), 1);
        EXPECT_EQ(got, std::vector<double>(10, 0.0));
    }
    // One question for each run: a source without data fills the request with silence and does not
    // keep asking within the same call.
    EXPECT_EQ(g_answers, 3);
    refillCallback = nullptr;
    support::sound_feeding = nullptr;
}

TEST_P(AdpcmSets, StreamedCountsWhatItHandsOut)
{
    std::vector<uint8_t> a = support::sound_randomadpcm(2, 2, 41);
    std::vector<double> refA = decodeall(GetParam(), 2, a, 56, 77, -77);
    std::vector<uint8_t> bufA = withheader(a, 77, -77);
    support::SoundStreamQueue stream;
    // The index must match the channel given to the source below. The slot is cleared at the end
    // because the queue is a local.
    KERN_streams[5] = &stream;
    AdpcmSource src(GetParam(), 2, KERN_MODE_STREAMED, nullptr, 0, 0, 0, 5);
    std::vector<double> got;
    // The buffer is filled with the byte 0x33 beforehand, so an untouched 16-bit sample reads
    // 0x3333. In this mode run() returns the frames handed out, and 0 leaves the buffer alone.
    EXPECT_EQ(src.run(20, &got, 0x33), 0); // nothing queued, nothing written
    EXPECT_EQ(got[0], GetParam() ? got[0] : static_cast<int16_t>(0x3333));
    stream.queue = {{&bufA, 50}};
    EXPECT_EQ(src.run(30, &got), 30);
    EXPECT_EQ(got, slice(refA, 0, 29, 2));
    // Only 50 of the 56 decoded frames count, so 20 remain after the first 30. The other 10 frames
    // of the request are 20 zero values in stereo.
    EXPECT_EQ(src.run(30, &got), 20); // 20 left, then silence
    EXPECT_EQ(got, join({slice(refA, 30, 49, 2), std::vector<double>(20, 0.0)}));
    // Reports come one run late: the 20 frames just handed out are reported by the next run, even
    // though that one has nothing to play.
    EXPECT_EQ(stream.consumedReports, (std::vector<int32_t>{30}));
    EXPECT_EQ(src.run(30, &got), 0);
    EXPECT_EQ(stream.consumedReports, (std::vector<int32_t>{30, 20}));
    KERN_streams[5] = nullptr;
}

INSTANTIATE_TEST_SUITE_P(BothSets, AdpcmSets, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Float" : "Integer"; });

} // namespace
