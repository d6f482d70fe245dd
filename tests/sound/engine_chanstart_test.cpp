// Tag lists and channel starts: the tag reader on good and damaged lists, the
// sample header's defaults, samples that claim more than their bank holds,
// and the stream format words.
#include <gtest/gtest.h>

#include <vector>

#include "sound/driver.h"
#include "sound/mixer.h"
#include "sound/tags.h"
#include "support/sound_rig.h"

namespace {

// Checks the path from a sample's bytes to a playing channel: the tag reader, the header built
// from its tags, then the channel start. The tag tests work on byte lists alone, with readall
// collecting items until SND_tagnext returns 0. The channel tests build a rig each, check that it
// started, and move the output on by pumping a chosen number of frames, so positions and ends come
// at exact places.
struct Item {
    int32_t tag, value;
    size_t valueOffset; // from the list start; 0 = none
};

std::vector<Item> readall(const std::vector<uint8_t>& list)
{
    std::vector<Item> out;
    // The cursor is a pair of pointers, next byte and end; the end is what keeps the reader inside
    // a damaged list.
    TagCursor cursor{list.data(), list.data() + list.size()};
    int32_t tag, value;
    const uint8_t* at;
    while (SND_tagnext(&cursor, &tag, &value, &at))
        out.push_back({tag, value, at ? static_cast<size_t>(at - list.data()) : 0});
    return out;
}

TEST(SoundTags, ItemsMarkersAndValues)
{
    std::vector<uint8_t> list = {252,  253,  7,  1, 0xFF, 8,    2,    0x80, 0x01, 9,  3, 0x7F,
                                 0xFF, 0xFF, 10, 4, 0xFF, 0xFF, 0xFF, 0xFE, 252,  11, 0, 254};
    // A long value: length 255, then a 4-byte big-endian length of 6.
    std::vector<uint8_t> big = {12, 255, 0, 0, 0, 6, 1, 2, 3, 4, 5, 6, 13, 1, 5, 255, 14, 1, 1};
    list.insert(list.end(), big.begin(), big.end());
    std::vector<Item> items = readall(list);
    // Both 252 bytes are passed over without an item, while 253 and 254 are items of a single
    // byte.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0].tag, 253);
    EXPECT_EQ(items[1].tag, 7);
    EXPECT_EQ(items[1].value, -1); // one byte, sign-extended
    EXPECT_EQ(items[1].valueOffset, 4u);
    // Big-endian and sign-extended from its own width: 0x8001 is 32769 - 65536 = -32767.
    EXPECT_EQ(items[2].value, -32767);
    EXPECT_EQ(items[3].value, 0x7FFFFF);
    EXPECT_EQ(items[4].value, -2); // four bytes
    EXPECT_EQ(items[5].tag, 11);
    EXPECT_EQ(items[5].value, 0);
    EXPECT_EQ(items[6].tag, 254);
    EXPECT_EQ(items[7].tag, 12);
    EXPECT_EQ(items[7].value, 0); // too long for a number; its bytes follow
    // The second list begins at 24; tag, 255 and four length bytes put the value at 24 + 6 = 30.
    EXPECT_EQ(items[7].valueOffset, 30u);
    EXPECT_EQ(items[8].tag, 13);
    EXPECT_EQ(items[8].value, 5); // 255 ends the list before tag 14
}

TEST(SoundTags, DamagedListsEndCleanly)
{
    const std::vector<std::vector<uint8_t>> damaged = {
        {7},                                 // no length
        {7, 3, 1, 2},                        // value runs past the end
        {7, 255, 0, 0},                      // long length cut short
        {7, 255, 0x7F, 0xFF, 0xFF, 0xFF, 1}, // a huge long length
    };
    // A damaged entry gives no item at all, not one with a partial value.
    for (const auto& list : damaged)
        EXPECT_TRUE(readall(list).empty());
    TagCursor empty{nullptr, nullptr};
    int32_t tag, value;
    EXPECT_EQ(SND_tagnext(&empty, &tag, &value, nullptr), 0);
}

TEST(SoundTags, SampleHeaderDefaults)
{
    std::vector<uint8_t> list = {253, 132, 2, 0x2B, 0x11, 254, 129, 1, 8};
    TagCursor cursor{list.data(), list.data() + list.size()};
    SampleHeader h;
    SND_sampleheader(&cursor, &h);
    // 0x2B11 is 11025, read from tag 132; the other fields keep their defaults.
    EXPECT_EQ(h.rate, 11025);
    EXPECT_EQ(h.bits, 16); // tag 129 lies after the end marker
    EXPECT_EQ(h.channels, 1);
    EXPECT_EQ(h.compression, 0);
    EXPECT_EQ(h.count, 0);
    // No loop is -1 rather than 0, because a loop may start at frame 0.
    EXPECT_EQ(h.loopStart, -1);
    EXPECT_EQ(h.loopEnd, -1);
    EXPECT_EQ(h.placement, 0);
}

class ChannelStartTest : public ::testing::Test {
protected:
    support::SoundRig rig_{0x808};
};

TEST_F(ChannelStartTest, ASampleLongerThanItsBankPlaysWhatIsThere)
{
    ASSERT_EQ(rig_.startResult(), 0);
    auto sample = support::sound_sample({.rate = 22050}, support::sound_constant(1000, 4000));
    // The header claims far more frames than the bank holds.
    ASSERT_EQ(sample.bank[16], 133);
    sample.bank[18] = 0x7F; // the top byte of its value
    VoiceHandle h = support::sound_play(sample);
    ASSERT_GE(h, 0);
    // The low four bits of a handle are its slot. The claimed count has been cut to the 1000
    // frames present.
    EXPECT_EQ(SND_channels[h & 15].count, 1000);
    HOST_sounddrvpump(1024);
    // The 1000 frames run out within this pump, yet the voice reads as ended, a 1, only after the
    // next one.
    EXPECT_EQ(SND_voicealive(h), 0);
    HOST_sounddrvpump(1024); // 1000 frames and an end
    EXPECT_EQ(SND_voicealive(h), 1);
}

TEST_F(ChannelStartTest, BadSamplesAreRefusedAndFreeTheirVoice)
{
    ASSERT_EQ(rig_.startResult(), 0);
    struct Case {
        support::SoundSampleSpec desc;
        int32_t result;
    };
    // The first three cases each have one bad field; the last three pair a compression with a
    // sample width, channel count or loop it is refused with.
    const Case cases[] = {
        {{.bits = 12}, SND_BADFORMAT},
        {{.channels = 3}, SND_BADFORMAT},
        {{.compression = 5}, SND_BADFORMAT},
        {{.bits = 8, .compression = 7}, SND_BADFORMAT},
        {{.channels = 2, .compression = 9}, SND_BADFORMAT},
        {{.loopStart = 0, .loopEnd = 50, .compression = 9}, SND_BADFORMAT},
    };
    for (const Case& c : cases) {
        auto sample = support::sound_sample(c.desc, support::sound_constant(100, 0));
        EXPECT_EQ(support::sound_play(sample), c.result);
        // A refused start must hand its voice back, or repeated failures would use up the voices.
        for (const SoundVoice& v : SND_voices)
            ASSERT_EQ(v.state, SND_VOICEFREE);
    }
    // A data offset outside the bank.
    auto sample = support::sound_sample({}, support::sound_constant(10, 0));
    // Ten 16-bit mono frames are 20 bytes, so the header stays whole while its data offset points
    // at the end of the bank.
    std::vector<uint8_t> cut(sample.bank.begin(), sample.bank.end() - 20); // the header alone
    support::SoundSample headerOnly{cut};
    EXPECT_EQ(support::sound_play(headerOnly), SND_BADHANDLE);
}

TEST_F(ChannelStartTest, StreamFormatWords)
{
    ASSERT_EQ(rig_.startResult(), 0);
    struct Case {
        int32_t word, result;
    };
    // Refusals come in two sorts: 0 and 3 are a bad kind, while 4, 18 and 25 are a bad format.
    const Case cases[] = {{1, 0},
                          {2, 0},
                          {9, 0},
                          {10, 0},
                          {13, 0},
                          {14, 0},
                          {17, 0},
                          {18, SND_BADFORMAT},
                          {0, SND_BADKIND},
                          {3, SND_BADKIND},
                          {25, SND_BADFORMAT},
                          {4, SND_BADFORMAT}};
    for (const Case& c : cases) {
        StreamStart s{.slot = 4,
                      .rate = 22050,
                      .formatWord = c.word,
                      .pan = 64,
                      .volume = 100,
                      .rateFactor = 4096,
                      .send = 0,
                      .quality = 0,
                      .placed = 0,
                      .angle = 0,
                      .second = 0};
        SND_lock();
        EXPECT_EQ(SND_chanstartstream(&s), c.result) << c.word;
        EXPECT_EQ(MIX_active(4), c.result == 0);
        // Stopping channel 4 after each case keeps a refused word from finding it still active
        // from an accepted one.
        MIX_stop(4);
        SND_unlock();
    }
}

} // namespace

namespace {

TEST_F(ChannelStartTest, PositionRemainingTimeRateAndSilence)
{
    auto sample = support::sound_sample({.rate = 22050}, support::sound_constant(2205, 100));
    ASSERT_EQ(rig_.startResult(), 0);
    VoiceHandle h = support::sound_play(sample);
    int32_t slot = h & 15;
    // Remaining time counts in hundredths of a second: 2205 frames are 100 ms, so 10, and 441
    // frames later 8.
    EXPECT_EQ(SND_chanremaining(slot), 10); // 2205 frames at 22050 Hz
    HOST_sounddrvpump(441);
    EXPECT_EQ(SND_chanposition(slot), 441);
    EXPECT_EQ(SND_chanremaining(slot), 8);
    EXPECT_EQ(SND_chanratecents(slot, 1200), 0);
    // 1200 cents are an octave, so the step doubles from 0x10000, one source frame per output
    // frame, to 0x20000.
    EXPECT_NEAR(MIX_channels[slot].k.resampler.step, 0x20000, 8);
    SND_voicestop(h);

    uint8_t buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    // Ten frames of two bytes make 20; byte 20 keeping its 0xAA shows nothing is written past
    // them.
    EXPECT_EQ(SND_chansilence(slot, buffer, 10), 20); // 16-bit mono
    EXPECT_EQ(buffer[19], 0);
    EXPECT_EQ(buffer[20], 0xAA);
    SND_channels[slot].compression = 7;
    // Under compression 7 the size no longer follows from two bytes a frame: 29 frames take 38
    // bytes, not 58.
    EXPECT_EQ(SND_chansilence(slot, buffer, 29), 8 + 2 * 15);
    SND_channels[slot].compression = 0;
    // Slots run from 0 to 15, so 16 is the first one refused.
    EXPECT_EQ(SND_chanposition(16), SND_BADHANDLE);

    // Pausing stops the host's output as well as setting the driver's own flag, and resuming must
    // undo both.
    SND_driverpause();
    EXPECT_TRUE(SND_driverpaused());
    EXPECT_FALSE(HOST_sounddrvinfo().started);
    SND_driverresume();
    EXPECT_FALSE(SND_driverpaused());
    EXPECT_TRUE(HOST_sounddrvinfo().started);
}

} // namespace
