// The speech clips' 9-byte block decoder: the stated vectors, an end block in
// the middle of a request, a source that runs out without an end block, the
// encoder's round trip, and the decode of a block file for the reference
// decoder in tests/tools.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "devdata/speech_writer.h"
#include "sound/speech.h"
#include "support/sound_rig.h"
#include "support/support.h"

namespace {

std::vector<uint8_t> block(int shift, int filter, int flags, std::initializer_list<int> nibbles)
{
    std::vector<uint8_t> out{static_cast<uint8_t>(shift << 4 | filter << 2 | flags)};
    std::vector<int> n(nibbles);
    n.resize(16, 0);
    for (int i = 0; i < 16; i += 2)
        out.push_back(static_cast<uint8_t>((n[i] & 15) << 4 | (n[i + 1] & 15)));
    return out;
}

struct Decoded {
    int32_t produced;
    std::vector<int16_t> samples;
    const uint8_t* cursor;
};

Decoded decode(const std::vector<uint8_t>& source, int32_t bytes, int32_t first, size_t guard = 0)
{
    Decoded d{0, std::vector<int16_t>(static_cast<size_t>(bytes) / 2 + guard, 0x5A5A), source.data()};
    d.produced = SND_decodeadpcm(&d.cursor, source.data() + source.size(), d.samples.data(), bytes, first);
    return d;
}

TEST(SpeechDecode, StatedVectors)
{
    // Filter 0, exponent 12: nibble 7 is 28672, nibble 8 is -32768.
    Decoded d = decode(block(12, 0, 1, {7, 8}), 32, 1);
    EXPECT_EQ(d.produced, 32);
    EXPECT_EQ(d.samples[0], 28672);
    EXPECT_EQ(d.samples[1], -32768);
    // Filter 2 from s1 = 1000, s2 = 500 with nibble 0: (1000 * 488 - 500 * 240) >> 8.
    SND_setadpcmstate(1000, 500);
    d = decode(block(0, 2, 0, {0}), 32, 0);
    EXPECT_EQ(d.samples[0], 1437);
    // Filter 1 carries the full value, not the stored 16 bits: 40000 stays 40000.
    SND_setadpcmstate(40000, 0);
    d = decode(block(0, 1, 0, {0}), 32, 0);
    EXPECT_EQ(d.samples[0], static_cast<int16_t>(40000 * 240 >> 8));
    int32_t s1, s2;
    SND_adpcmstate(&s1, &s2);
    EXPECT_NE(s1, 0);
    // The first flag starts from silence whatever was carried.
    d = decode(block(0, 1, 0, {0}), 32, 1);
    EXPECT_EQ(d.samples[0], 0);
}

TEST(SpeechDecode, AnEndBlockInTheMiddleZeroFillsTheRest)
{
    std::vector<uint8_t> clip;
    for (int b = 0; b < 5; ++b) {
        auto one = block(4, 0, b == 4 ? 2 : 0, {1, 2, 3, 4, 5, 6, 7, -1});
        clip.insert(clip.end(), one.begin(), one.end());
    }
    auto after = block(4, 0, 0, {7});
    clip.insert(clip.end(), after.begin(), after.end());
    Decoded d = decode(clip, 2048, 1, 8);
    EXPECT_EQ(d.produced, 5 * 32);
    EXPECT_EQ(d.cursor, clip.data() + 5 * 9);
    EXPECT_EQ(d.samples[4 * 16 + 7], -16); // the end block is decoded too
    for (size_t i = 5 * 16; i < 1024; ++i)
        ASSERT_EQ(d.samples[i], 0) << i;
    for (size_t i = 1024; i < 1032; ++i)
        EXPECT_EQ(d.samples[i], 0x5A5A) << "past the request";
}

TEST(SpeechDecode, ASourceWithoutAnEndBlockEndsAtItsLastWholeBlock)
{
    struct Case {
        size_t blocks;
        size_t spare; // bytes of a cut block behind them
        int32_t bytes;
    };
    for (Case c : {Case{0, 0, 64}, Case{2, 0, 2048}, Case{3, 8, 2048}, Case{4, 0, 128}}) {
        std::vector<uint8_t> clip;
        for (size_t b = 0; b < c.blocks; ++b) {
            auto one = block(2, 1, 0, {3, -3});
            clip.insert(clip.end(), one.begin(), one.end());
        }
        clip.insert(clip.end(), c.spare, 0x77);
        Decoded d = decode(clip, c.bytes, 1);
        int32_t expected = std::min<int32_t>(static_cast<int32_t>(c.blocks) * 32, c.bytes);
        EXPECT_EQ(d.produced, expected) << c.blocks;
        EXPECT_EQ(d.cursor, clip.data() + expected / 32 * 9);
        for (size_t i = static_cast<size_t>(expected) / 2; i < static_cast<size_t>(c.bytes) / 2; ++i)
            ASSERT_EQ(d.samples[i], 0);
    }
}

TEST(SpeechDecode, TheEncodersSineComesBackAbove20dB)
{
    std::vector<int16_t> sine = support::sound_sine(22050, 1000, 22050, 12000);
    std::vector<uint8_t> blocks = devdata::speech_encode(sine);
    ASSERT_EQ(blocks.size(), (22050 + 15) / 16 * 9);
    std::vector<int16_t> out(22050 + 16);
    const uint8_t* cursor = blocks.data();
    const uint8_t* end = blocks.data() + blocks.size();
    int32_t total = 0;
    for (int32_t first = 1; total < 22050; first = 0) {
        std::vector<int16_t> piece(1024);
        int32_t n = SND_decodeadpcm(&cursor, end, piece.data(), 2048, first);
        std::copy(piece.begin(), piece.begin() + n / 2, out.begin() + total);
        total += n / 2;
        if (n < 2048) break;
    }
    ASSERT_GE(total, 22050);
    double signal = 0, noise = 0;
    for (size_t i = 0; i < sine.size(); ++i) {
        signal += double(sine[i]) * sine[i];
        noise += (double(out[i]) - sine[i]) * (double(out[i]) - sine[i]);
    }
    double snr = 10 * std::log10(signal / std::max(noise, 1.0));
    EXPECT_GT(snr, 20.0);
}

// Decodes the blocks of PIGSKIN_ADPCM_IN in one call into PIGSKIN_ADPCM_OUT
// (16-bit little-endian); the reference decoder compares the two.
TEST(SpeechDecode, ReferenceFile)
{
    const char* in = std::getenv("PIGSKIN_ADPCM_IN");
    const char* out = std::getenv("PIGSKIN_ADPCM_OUT");
    if (!in || !out) GTEST_SKIP() << "run by tests/tools/adpcm_reference.py";
    std::vector<uint8_t> blocks = support::read_file(in);
    int32_t bytes = static_cast<int32_t>(blocks.size() / 9 * 32);
    std::vector<int16_t> samples(static_cast<size_t>(bytes) / 2);
    const uint8_t* cursor = blocks.data();
    EXPECT_EQ(SND_decodeadpcm(&cursor, blocks.data() + blocks.size(), samples.data(), bytes, 1), bytes);
    std::vector<uint8_t> raw;
    for (int16_t s : samples)
        support::put_le16(raw, static_cast<uint16_t>(s));
    support::write_file(out, raw);
}

} // namespace
