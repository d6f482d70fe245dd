// Stream slots: items queue and play in order, the status states and their
// figures, a full voice queue, the chunks that are skipped, pre-buffering,
// the results of bad calls, and damaged stream files by the thousand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "host/log.h"
#include "platform/stream.h"
#include "sound/mixer.h"
#include "support/heap_fixture.h"
#include "support/sound_fixtures.h"
#include "support/sound_rig.h"
#include "support/stream_rig.h"
#include "support/support.h"
#include "support/wav_reader.h"

namespace {

using devdata::StreamHeaderSpec;
using support::StreamSlotMemory;

// Builds stream images in memory, queues them on stream slots and steps the sound engine, then
// checks the slot's figures, the voice behind it and, where a wave file is recorded, the sound
// that came out. An item's state goes from 0, queued, through 1, read, and 2, playing, to 3, over.
// A rig must be alive before a slot is opened, and the slot goes first because it is declared
// after the rig. Recordings are read once the block holding both has ended. The last test damages
// image bytes at random and checks that slots still open and close.
constexpr uint32_t kBuffer = 64 << 10;

// The first four arguments are plain integers of one type, so a swapped rate and compression
// compiles without a word; keep the order bits, channels, compression, rate.
StreamHeaderSpec header(int32_t bits, int32_t channels, int32_t compression, int32_t rate, int32_t total = -1,
                        bool at16 = false)
{
    StreamHeaderSpec h;
    h.bits = bits;
    h.channels = channels;
    h.compression = compression;
    h.rate = rate;
    h.total = total;
    h.listAt16 = at16;
    return h;
}

class Streams : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(8 << 20, 1024);
        HOST_logcapture(true);
        // Lines left from before the test are taken and dropped, so that they cannot satisfy
        // reported().
        HOST_logtaken();
        dir = support::make_temp_dir("streams");
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        support::heap_stop(true);
        std::filesystem::remove_all(dir);
    }
    std::string wavout(const std::string& name = "out") const { return "wav:" + (dir / (name + ".wav")).string(); }
    // The samples are interleaved in pairs, so indexes 0, 2, 4 and so on are the left channel, and
    // one entry of the result is one output frame.
    std::vector<int16_t> recording(const std::string& name = "out") const
    {
        support::WavData wav = support::wav_read(dir / (name + ".wav"));
        std::vector<int16_t> left;
        for (size_t i = 0; i < wav.samples.size(); i += 2)
            left.push_back(wav.samples[i]);
        return left;
    }
    // Looking uses the lines up: a second call does not see what the first one took, so check one
    // text per run.
    bool reported(const std::string& text)
    {
        for (const std::string& line : HOST_logtaken())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path dir;
};

TEST_F(Streams, ItemsPlayInOrderThroughTheirStates)
{
    // The two items have opposite signs, so the recording shows which one was playing at any
    // frame.
    std::vector<uint8_t> a = support::stream_pcmimage(support::sound_constant(1000, 6000), 250);
    std::vector<uint8_t> b = support::stream_pcmimage(support::sound_constant(1000, -6000), 500);
    {
        support::SoundRig rig(0x808, wavout().c_str());
        ASSERT_EQ(rig.startResult(), 0);
        StreamSlotMemory s(4, 16, kBuffer);
        ASSERT_GE(s.slot, 0);
        int32_t ia = SSTR_queue(s.slot, 0, a.data(), 0, SSTR_MEMORY);
        int32_t ib = SSTR_queue(s.slot, 0, b.data(), 0, SSTR_MEMORY);
        ASSERT_GE(ia, 0);
        ASSERT_GE(ib, 0);
        // The low byte of an item's id is its slot number; the bits above it tell the slot's items
        // apart.
        EXPECT_EQ(ia & 0xFF, s.slot);
        StreamStatus st;
        ASSERT_EQ(SSTR_status(ia, &st), 0);
        EXPECT_EQ(st.state, 0);
        StreamInfo info;
        ASSERT_EQ(SSTR_info(s.slot, &info), 0);
        EXPECT_EQ(info.items, 2);
        EXPECT_EQ(info.first, ia);

        SSTR_pump(0, 0);
        ASSERT_EQ(SSTR_status(ia, &st), 0);
        EXPECT_EQ(st.state, 1);
        // The figures are whole milliseconds: 1000 frames at 22050 a second give 1000000 / 22050 =
        // 45. Only the pump has run and no tick, so all 45 remain and none are played.
        EXPECT_EQ(st.queued, 1000 * 1000 / 22050);
        EXPECT_EQ(st.remaining, 1000 * 1000 / 22050);
        EXPECT_EQ(st.played, 0);

        // Item b never plays before item a is over.
        bool aOver = false;
        for (int32_t t = 0; t < 30; ++t) {
            support::stream_run(1);
            StreamStatus sa, sb;
            SSTR_status(ia, &sa);
            SSTR_status(ib, &sb);
            if (sa.state == 2) {
                EXPECT_GT(sa.played, 0);
                // Played and remaining are each whole milliseconds, so their sum may miss 45 by
                // one.
                EXPECT_NEAR(sa.played + sa.remaining, 1000 * 1000 / 22050, 1);
            }
            if (sb.state == 2) {
                EXPECT_TRUE(aOver);
            }
            // Updated after the check of item b, so b may be seen playing only in a step later
            // than the one that first showed a as over.
            aOver = aOver || sa.state == 3;
        }
        ASSERT_EQ(SSTR_status(ib, &st), 0);
        EXPECT_EQ(st.state, 3);
        ASSERT_EQ(SSTR_info(s.slot, &info), 0);
        EXPECT_EQ(info.items, 0);
        EXPECT_EQ(info.first, -1);
        // With both items over, every chunk must have been given back to the stream's buffer.
        EXPECT_EQ(STREAM_bufferusage(SSTR_slot(s.slot)->stream), 0);
    }
    std::vector<int16_t> left = recording();
    auto first = std::find_if(left.begin(), left.end(), [](int16_t v) { return v != 0; });
    ASSERT_NE(first, left.end());
    size_t at = static_cast<size_t>(first - left.begin());
    // 1000 frames of each item, one output frame for one source frame. The limit of 3000 is half
    // the amplitude, so either sign counts as loud and silence does not.
    EXPECT_EQ(support::stream_loudframes(left, 3000), 2000);
    ASSERT_GT(left.size(), at + 2000);
    // Counted from the first sound, item a covers frames 0 to 999 and item b 1000 to 1999, so 500
    // and 1500 are the middle of each. Swapped items would fail on the sign.
    EXPECT_GT(left[at + 500], 3000);
    EXPECT_LT(left[at + 1500], -3000);
}

TEST_F(Streams, AFullVoiceQueueTakesTheChunkOnALaterTick)
{
    std::vector<uint8_t> image = support::stream_pcmimage(support::sound_constant(1200, 6000), 100);
    {
        support::SoundRig rig(0x808, wavout().c_str());
        StreamSlotMemory s(1, 4, kBuffer);
        int32_t item = SSTR_queue(s.slot, 0, image.data(), 0, SSTR_MEMORY);
        ASSERT_GE(item, 0);
        SSTR_pump(0, 0);
        // The image has 1200 / 100 = 12 chunks, but a slot opened with 4 lets its voice queue take
        // 3. The next chunk has already been read from the stream, so the slot has to keep it
        // until the queue has room.
        EXPECT_NE(SSTR_slot(s.slot)->held, nullptr);
        EXPECT_EQ(SSTR_slot(s.slot)->queue->count, 3);
        EXPECT_GE(support::stream_rununtilover(item, 100), 0);
    }
    // All 1200 frames are heard, so the held chunk was neither lost nor played twice.
    EXPECT_EQ(support::stream_loudframes(recording(), 3000), 1200);
}

// The name does three jobs: it picks the branch in skipimage(), names the wave file and labels a
// failure. A name that matches no branch gives an image with nothing but the end chunk, and so no
// loud frames.
struct SkipCase {
    const char* name;
    int32_t frames;     // loud frames expected
    const char* report; // a report expected, or null
};

std::vector<uint8_t> skipimage(const std::string& name)
{
    std::vector<uint8_t> out;
    // Writes the claimed frame count apart from the frames really held, so that a case can make
    // the two disagree.
    auto data = [&](int32_t frames, int32_t claimed) {
        devdata::stream_data(out, claimed, devdata::stream_pcm16(support::sound_constant(frames, 6000)));
    };
    // The chunks between the two data chunks must neither end the stream nor upset the format: 300
    // + 300 = 600 frames are heard.
    if (name == "foreign") {
        devdata::stream_header(out, {});
        devdata::stream_chunk(out, "ABCD", std::vector<uint8_t>(20, 0xEE));
        data(300, 300);
        devdata::stream_chunk(out, "SCXl", {});
        devdata::stream_count(out, 1);
        data(300, 300);
    } else if (name == "list at 16") {
        devdata::stream_header(out, header(16, 1, 0, 22050, -1, true));
        data(600, 600);
    } else if (name == "more claimed than held") {
        // One frame too many in the claim, 201 against 200, costs the whole chunk: 400 frames are
        // heard, not 600.
        devdata::stream_header(out, {});
        data(200, 201);
        data(400, 400);
    } else if (name == "bad headers") {
        // Three channels, 12 bits and a rate of 0 are each refused. Only the plain header at the
        // end sets a format, so the 500 frames after it are all that is heard.
        devdata::stream_header(out, header(16, 3, 0, 22050));
        data(100, 100); // no format yet
        devdata::stream_header(out, header(12, 1, 0, 22050));
        devdata::stream_header(out, header(16, 1, 0, 0));
        devdata::stream_header(out, {});
        data(500, 500);
    } else if (name == "data before any header") {
        // The first 100 frames have no format to be played in and are dropped; the 250 after the
        // header play.
        data(100, 100);
        devdata::stream_header(out, {});
        data(250, 250);
    }
    devdata::stream_end(out);
    return out;
}

TEST_F(Streams, ForeignAndBadChunksAreSkipped)
{
    const SkipCase cases[] = {
        {"foreign", 600, nullptr},
        {"list at 16", 600, nullptr},
        {"more claimed than held", 400, "stream: data chunk"},
        {"bad headers", 500, "stream: header"},
        {"data before any header", 250, "stream: data chunk"},
    };
    for (const SkipCase& c : cases) {
        std::vector<uint8_t> image = skipimage(c.name);
        {
            // Each case records to its own file, which is read after the rig of that case is gone.
            support::SoundRig rig(0x808, wavout(c.name).c_str());
            StreamSlotMemory s(1, 8, kBuffer);
            int32_t item = SSTR_queue(s.slot, 0, image.data(), 0, SSTR_MEMORY);
            ASSERT_GE(item, 0);
            EXPECT_GE(support::stream_rununtilover(item, 100), 0) << c.name;
            support::stream_run(2);
        }
        EXPECT_EQ(support::stream_loudframes(recording(c.name), 3000), c.frames) << c.name;
        if (c.report) {
            EXPECT_TRUE(reported(c.report)) << c.name;
        }
        // A case without an expected report never called reported(), so its lines are still there.
        // Left in place, they could pass for the report of the next case.
        HOST_logtaken();
    }
}

TEST_F(Streams, PreBuffering)
{
    support::SoundRig rig(0x808, "null");
    // 2205 frames at 22050 a second are 100 ms of sound, in five chunks of 441.
    std::vector<uint8_t> image = support::stream_pcmimage(support::sound_constant(2205, 6000), 441);
    StreamSlotMemory s(2, 16, kBuffer);
    // A negative time holds the item until it is cleared.
    int32_t held = SSTR_queue(s.slot, -1, image.data(), 0, SSTR_MEMORY);
    support::stream_run(5);
    StreamStatus st;
    ASSERT_EQ(SSTR_status(held, &st), 0);
    EXPECT_EQ(st.state, 0);
    EXPECT_EQ(SSTR_reset(s.slot), 0);
    ASSERT_EQ(SSTR_status(held, &st), 0);
    // An item that was cleared gives the same state as one that played to its end.
    EXPECT_EQ(st.state, 3);
    // More than the whole image in the buffer is asked for: the stream has
    // read everything, so nothing is waited for.
    int32_t item = SSTR_queue(s.slot, 30000, image.data(), 0, SSTR_MEMORY);
    SSTR_pump(0, 0);
    SSTR_pump(0, 0);
    ASSERT_EQ(SSTR_status(item, &st), 0);
    // Only pumps have run and no tick, so the item has left its wait but is not yet playing.
    EXPECT_EQ(st.state, 1);
}

TEST_F(Streams, Compression5IsReadButGetsNoVoice)
{
    support::SoundRig rig(0x808, "null");
    std::vector<uint8_t> image =
        support::stream_pcmimage(support::sound_constant(441, 6000), 441, header(16, 1, 5, 22050));
    StreamSlotMemory s(1, 8, kBuffer);
    int32_t item = SSTR_queue(s.slot, 0, image.data(), 0, SSTR_MEMORY);
    support::stream_run(3);
    // The chunks are read and the format is known, yet no voice is taken, so after three steps the
    // item is still in state 1 and never reaches 2.
    EXPECT_EQ(SSTR_slot(s.slot)->voice, -1);
    EXPECT_EQ(SSTR_slot(s.slot)->format.word, 1 + 24);
    StreamStatus st;
    ASSERT_EQ(SSTR_status(item, &st), 0);
    EXPECT_EQ(st.state, 1);
    EXPECT_EQ(SSTR_datarate(22050, 1 + 24), 44100);
    // Bytes a second, multiplied before the division: 22050 * 2 * 136 / 256 = 23428. Dividing
    // first would give 0 for 136 / 256.
    EXPECT_EQ(SSTR_datarate(22050, 2 + 12), 22050 * 2 * 136 / 256);
    EXPECT_EQ(SSTR_datarate(11025, 1 + 8), 11025);
}

TEST_F(Streams, ResultsOfBadCallsAndTheTaskAndHook)
{
    // Counted in 64-bit words so that the slot's memory is aligned to 8 bytes; the + 1 makes up
    // for what the division drops.
    std::vector<uint64_t> memory((SSTR_memsize(1, 8) + kBuffer) / 8 + 1);
    int32_t bytes = static_cast<int32_t>(memory.size() * 8);
    // Has to come before the rig, which starts the engine.
    EXPECT_EQ(SSTR_open(nullptr, 1, 8, memory.data(), bytes), SND_NOTSTARTED);
    support::SoundRig rig(0x808, "null");
    // Memory that is too small gives the same result as having no slot left, and the failed open
    // installs no hook.
    EXPECT_EQ(SSTR_open(nullptr, 1, 8, memory.data(), 100), SND_NOVOICE);
    EXPECT_EQ(SND_engine.hooks[SND_HOOK_STREAMS], nullptr);
    {
        std::vector<std::unique_ptr<StreamSlotMemory>> slots;
        // Slots are handed out from 0 upwards until all are taken, so the open after the loop
        // fails although its memory is large enough.
        for (int32_t i = 0; i < SSTR_SLOTS; ++i) {
            slots.push_back(std::make_unique<StreamSlotMemory>(1, 8, 32768));
            ASSERT_EQ(slots.back()->slot, i);
        }
        EXPECT_NE(SND_engine.hooks[SND_HOOK_STREAMS], nullptr);
        EXPECT_EQ(SSTR_open(nullptr, 1, 8, memory.data(), bytes), SND_NOVOICE);
        std::vector<uint8_t> image = support::stream_pcmimage(support::sound_constant(100, 1), 100);
        EXPECT_GE(SSTR_queue(0, 0, image.data(), 0, SSTR_MEMORY), 0);
        // The slot was opened for one item, and the first one still holds the place.
        EXPECT_EQ(SSTR_queue(0, 0, image.data(), 0, SSTR_MEMORY), SND_FULL);
        EXPECT_EQ(SSTR_queue(SSTR_SLOTS, 0, image.data(), 0, SSTR_MEMORY), SND_BADHANDLE);
        EXPECT_EQ(SSTR_queue(1, 0, nullptr, 0, SSTR_MEMORY), SND_BADHANDLE);
        EXPECT_EQ(SSTR_queue(1, 0, nullptr, 0, 2), SND_FAILED); // request id 0
        StreamStatus st;
        EXPECT_EQ(SSTR_status(-5, &st), SND_BADHANDLE);
        // The low byte, 40, is taken as a slot number that does not exist.
        EXPECT_EQ(SSTR_status(0x100 | 40, &st), SND_BADHANDLE);
        // Slot 3 is open but never gave out this id. That is no error: an id the slot no longer
        // knows counts as over, so a caller may ask about an item long after it ended.
        ASSERT_EQ(SSTR_status(0x7FFF00 | 3, &st), 0);
        EXPECT_EQ(st.state, 3);
    }
    // The slots closed at the end of the block, and the last one to go took the hook with it.
    EXPECT_EQ(SND_engine.hooks[SND_HOOK_STREAMS], nullptr);
    EXPECT_EQ(SSTR_close(0), SND_BADHANDLE);
}

// Damaged stream files: bytes changed, chunk sizes and counts made up, the
// file cut short.  Nothing may read outside the file or the slot's memory,
// and every slot closes.
TEST_F(Streams, TenThousandDamagedStreams)
{
    // Three formats follow one another, so that damage also strikes changes of format. The last
    // data chunk is 50 frames of 8-bit stereo, 50 * 2 = 100 bytes.
    std::vector<uint8_t> base;
    devdata::stream_header(base, header(16, 1, 0, 22050, 400));
    devdata::stream_count(base, 2);
    for (int32_t i = 0; i < 2; ++i)
        devdata::stream_data(base, 100, devdata::stream_pcm16(support::sound_sine(100, 1000, 22050, 8000)));
    devdata::stream_chunk(base, "ABCD", std::vector<uint8_t>(12, 1));
    devdata::stream_header(base, header(16, 1, 7, 11025, 112, true));
    devdata::stream_data(base, 112, devdata::stream_adpcm7(support::sound_sine(112, 500, 11025, 8000)));
    devdata::stream_header(base, header(8, 2, 0, 22050));
    devdata::stream_data(base, 50, std::vector<uint8_t>(100, 0x40));
    devdata::stream_end(base);

    // One engine serves all the rounds, so a slot or voice that is not given back shows up in a
    // later round.
    support::SoundRig rig(0x808, "null");
    support::SoundNoise noise(4321);
    std::vector<uint64_t> memory((SSTR_memsize(1, 6) + 32768) / 8 + 1);
    for (int32_t round = 0; round < 10000; ++round) {
        std::vector<uint8_t> file = base;
        int32_t changes = noise.range(1, 8);
        for (int32_t c = 0; c < changes; ++c) {
            size_t at = static_cast<size_t>(noise.range(0, static_cast<int32_t>(file.size()) - 1));
            switch (noise.range(0, 3)) {
            case 0:
                file[at] = static_cast<uint8_t>(noise.next());
                break;
            case 1:
                // Flips exactly one bit, so the byte is sure to change, which a random byte is
                // not.
                file[at] ^= static_cast<uint8_t>(1 << noise.range(0, 7));
                break;
            case 2: // a made-up word, often a size or a frame count
                // Near the end the word is cut: at the last but one byte only two are written.
                for (size_t k = 0; k < 4 && at + k < file.size(); ++k)
                    file[at + k] = static_cast<uint8_t>(noise.next());
                break;
            default:
                // The index is below the size, so the file can only shrink. At least one byte
                // stays, or the range for the next change's index would be empty.
                file.resize(std::max<size_t>(1, at));
                break;
            }
        }
        // The file is copied so that every read outside it is seen.
        auto copy = std::make_unique<uint8_t[]>(file.size());
        // A vector cut short keeps its old capacity, where a read past the end could go unseen;
        // this block has the file's exact size. It lives until the end of the round, past
        // SSTR_close().
        std::copy(file.begin(), file.end(), copy.get());
        int32_t slot = SSTR_open(nullptr, 1, 6, memory.data(), static_cast<int32_t>(memory.size() * 8));
        ASSERT_EQ(slot, 0) << round;
        uint32_t id =
            STREAM_queuemem(SSTR_slot(slot)->stream, copy.get(), static_cast<int32_t>(file.size()), SSTR_TAG_END);
        // A file refused at once leaves the slot with nothing queued; closing it is checked all
        // the same.
        if (id != 0) {
            // A time of -1 is among the choices, so some slots close while their item is still
            // held back.
            int32_t item = SSTR_queue(slot, noise.range(-1, 100), nullptr, static_cast<int32_t>(id), 2);
            ASSERT_GE(item, 0);
            for (int32_t t = 0; t < 12; ++t) {
                SSTR_pump(0, 0);
                // Uneven amounts make the mixer stop at a different place in the chunks each time.
                HOST_sounddrvpump(static_cast<uint32_t>(noise.range(1, 600)));
            }
        }
        ASSERT_EQ(SSTR_close(slot), 0) << round;
        ASSERT_EQ(SSTR_slot(slot), nullptr);
        // A mixer voice still active under a voice counted as free could go on reading the memory
        // of the closed slot.
        for (int32_t v = 0; v < SND_VOICES; ++v)
            ASSERT_FALSE(MIX_active(v) && SND_voices[v].state == SND_VOICEFREE) << round;
    }
}

} // namespace
