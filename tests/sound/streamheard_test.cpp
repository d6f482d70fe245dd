// Streams heard: a rate change in the middle of a file, decoded from the
// recording by sox, and the background music that plays again and again, or
// stays silent with no file.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/handover.h"
#include "host/hostfs.h"
#include "host/sounddrv.h"
#include "platform/filetest.h"
#include "platform/stream.h"
#include "sound/engine.h"
#include "sound/music.h"
#include "support/sound_heard.h"
#include "support/sound_rig.h"
#include "support/stream_rig.h"

namespace {

constexpr int32_t kRate = 22050;
constexpr int32_t kLevel = 40;        // quieter than this is silence
constexpr int32_t kPumpFrames = 221;  // one pump period (a timer tick) at 22050 Hz
constexpr int32_t kBlockFrames = 256; // one mixer block

devdata::StreamHeaderSpec header(int32_t rate, int32_t total)
{
    devdata::StreamHeaderSpec h;
    h.rate = rate;
    h.total = total;
    return h;
}

TEST(StreamHeard, ARateChangeMidFileLosesNothingAndRestartsAtOnce)
{
    if (!support::sox_available()) GTEST_SKIP() << "sox is not installed";
    support::heap_start(8 << 20, 1024);
    std::filesystem::path dir = support::make_temp_dir("streamheard");
    const int32_t n1 = 11025; // half a second of 1 kHz at 22050 Hz
    const int32_t n2 = 5513;  // half a second of 2 kHz at 11025 Hz
    std::vector<uint8_t> file;
    {
        std::vector<int16_t> one = support::sound_sine(n1, 1000, kRate, 12000);
        std::vector<int16_t> two = support::sound_sine(n2, 2000, 11025, 12000);
        devdata::stream_header(file, header(kRate, n1));
        for (int32_t at = 0; at < n1; at += 1000) {
            std::vector<int16_t> piece(one.begin() + at, one.begin() + std::min(n1, at + 1000));
            devdata::stream_data(file, static_cast<int32_t>(piece.size()), devdata::stream_pcm16(piece));
        }
        devdata::stream_header(file, header(11025, n2));
        for (int32_t at = 0; at < n2; at += 700) {
            std::vector<int16_t> piece(two.begin() + at, two.begin() + std::min(n2, at + 700));
            devdata::stream_data(file, static_cast<int32_t>(piece.size()), devdata::stream_pcm16(piece));
        }
        devdata::stream_end(file);
    }
    {
        support::SoundRig rig(0x808, ("wav:" + (dir / "switch.wav").string()).c_str());
        ASSERT_EQ(rig.startResult(), 0);
        support::StreamSlotMemory s(1, 8, 64 << 10);
        int32_t item = SSTR_queue(s.slot, 0, file.data(), 0, SSTR_MEMORY);
        ASSERT_GE(item, 0);
        int32_t consumedBeforeEnd = 0;
        for (int32_t t = 0; t < 300; ++t) {
            StreamStatus st;
            ASSERT_EQ(SSTR_status(item, &st), 0);
            if (st.state == 3) break;
            const StreamSlot* slot = SSTR_slot(s.slot);
            consumedBeforeEnd = static_cast<int32_t>(slot->items[0].consumed);
            support::stream_run(1);
        }
        // Every frame of the file was credited once (the last pass may end in the last tick).
        EXPECT_LE(consumedBeforeEnd, n1 + n2);
        EXPECT_GE(consumedBeforeEnd, n1 + n2 - 2 * kPumpFrames);
        support::stream_run(3);
    }
    support::WavData wav = support::sox_decode(dir / "switch.wav");
    ASSERT_TRUE(wav.valid);
    ASSERT_EQ(wav.rate, kRate);
    std::vector<int16_t> left = support::wav_channel(wav, 0);
    support::Sounding s = support::wav_sounding(left, kLevel);
    ASSERT_GE(s.first, 0);
    int64_t gap = s.longestQuiet > 3 ? s.longestQuiet : 0;
    // Silent at the switch for no longer than a pump period and a mixer block.
    EXPECT_LE(gap, kPumpFrames + kBlockFrames);
    int64_t switchAt = gap ? s.quietAt : s.first + n1;
    EXPECT_NEAR(static_cast<double>(switchAt - s.first), n1, 8);
    // No sample lost or repeated: the file's frames and the gap fill the span.
    EXPECT_NEAR(static_cast<double>(s.last - s.first + 1), n1 + 2.0 * n2 + static_cast<double>(gap), 8);
    // 1 kHz before the switch, 2 kHz after it.
    support::WavData mono{true, kRate, 1, 16, 0, left};
    int32_t before = static_cast<int32_t>(switchAt) - 4410 - 50;
    int32_t after = static_cast<int32_t>(switchAt + gap) + 200;
    EXPECT_GT(support::wav_toneamplitude(mono, 0, before, 4410, 1000), 8000);
    EXPECT_LT(support::wav_toneamplitude(mono, 0, before, 4410, 2000), 500);
    EXPECT_GT(support::wav_toneamplitude(mono, 0, after, 4410, 2000), 8000);
    EXPECT_LT(support::wav_toneamplitude(mono, 0, after, 4410, 1000), 500);
    std::filesystem::remove_all(dir);
    support::heap_stop(true);
}

// ---- the background music ---------------------------------------------------------

class Music : public filetest::DriveT {
protected:
    void TearDown() override
    {
        MUS_stop();
        filetest::stopheaparchives(false, true);
        DriveT::TearDown();
    }
    void start()
    {
        filetest::startheaparchives("T:\\pigskin3d.exe", false, 8 << 20);
        SND_state.devicePresent = 1;
    }
    // One frame of two timer ticks: the restart check, then for each tick the
    // stream's reads finished, a pass of the pump and the tick's output.
    void frame()
    {
        MUS_restart();
        for (int32_t t = 0; t < 2; ++t) {
            settle();
            SSTR_pump(0, 0);
            HOST_sounddrvpumpticks(1);
        }
    }
    static void settle()
    {
        if (MUS_streamhandle < 0) return;
        StreamTap* stream = SSTR_slot(MUS_streamhandle)->stream;
        HOST_yielduntil([](void* s) { return STREAM_state(static_cast<StreamTap*>(s)) != STREAM_RUNNING; }, stream,
                        5000);
    }
};

TEST_F(Music, PlaysThreePassesWithShortGaps)
{
    if (!support::sox_available()) GTEST_SKIP() << "sox is not installed";
    // Half a second of a 500 Hz tone.
    const int32_t frames = 11025;
    put("pcbgm.asf", support::stream_pcmimage(support::sound_sine(frames, 500, kRate, 10000), 2205));
    start();
    std::filesystem::path wavpath = dir / "music.wav";
    {
        support::SoundRig rig(0x808, ("wav:" + wavpath.string()).c_str());
        MUS_setvolume(127);
        MUS_start();
        ASSERT_EQ(MUS_streamhandle, 0);
        EXPECT_EQ(MUS_getvolume(), 127);
        int32_t passes = 1;
        int32_t item = MUS_itemhandle();
        for (int32_t f = 0; f < 200 && passes < 3; ++f) {
            StreamStatus st;
            ASSERT_EQ(SSTR_status(item, &st), 0);
            bool ended = st.state == 3;
            frame();
            if (ended) {
                // Queued again on the frame after the end.
                EXPECT_NE(MUS_itemhandle(), item);
                item = MUS_itemhandle();
                passes++;
            }
        }
        ASSERT_EQ(passes, 3);
        for (int32_t f = 0; f < 40; ++f) {
            StreamStatus st;
            SSTR_status(item, &st);
            if (st.state == 3) break;
            frame();
        }
        MUS_stop();
        EXPECT_EQ(MUS_streamhandle, -1);
        HOST_sounddrvpumpticks(2);
    }
    support::WavData wav = support::sox_decode(wavpath);
    ASSERT_TRUE(wav.valid);
    std::vector<int16_t> left = support::wav_channel(wav, 0);
    support::Sounding s = support::wav_sounding(left, kLevel);
    ASSERT_GE(s.first, 0);
    // Three passes and two gaps, each gap under 100 ms.
    int64_t span = s.last - s.first + 1;
    EXPECT_GE(span, 3 * frames);
    EXPECT_LT(span, 3 * frames + 2 * kRate / 10);
    EXPECT_LT(s.longestQuiet, kRate / 10);
    support::WavData mono{true, kRate, 1, 16, 0, left};
    for (int32_t pass = 0; pass < 3; ++pass) {
        int32_t at = static_cast<int32_t>(s.first) + pass * (frames + 1000) + 1000;
        EXPECT_GT(support::wav_toneamplitude(mono, 0, at, 4410, 500), 6000) << pass;
    }
}

TEST_F(Music, FoundInTheProgramFolderOrOnTheDisc)
{
    filetest::DriveT::put("disc/korvak99/sound/pcbgm.asf", {1});
    HostDriveInfo disc;
    disc.letter = 'D';
    disc.type = HOST_DRIVE_CDROM;
    disc.root = (dir / "disc").string();
    disc.label = "KORVAK99";
    ASSERT_TRUE(HOST_fsadddrive(disc));
    start();
    char path[MUS_PATHCHARS];
    EXPECT_EQ(MUS_findfile(path), 1);
    EXPECT_STREQ(path, "D:\\korvak99\\sound\\pcbgm.asf");
    put("pcbgm.asf", {1});
    EXPECT_EQ(MUS_findfile(path), 1);
    EXPECT_STREQ(path, "T:\\pcbgm.asf");
}

TEST_F(Music, WithNoFileEveryCallDoesNothing)
{
    start();
    support::SoundRig rig(0x808, "null");
    char path[MUS_PATHCHARS] = "x";
    EXPECT_EQ(MUS_findfile(path), 0);
    EXPECT_STREQ(path, "");
    MUS_start();
    EXPECT_EQ(MUS_streamhandle, -1);
    MUS_restart();
    MUS_setvolume(40);
    EXPECT_EQ(MUS_getvolume(), 40);
    MUS_stop();
    EXPECT_EQ(MUS_streamhandle, -1);
    EXPECT_EQ(SSTR_slot(0), nullptr);
    // Game start's archive reset forgets a handle too.
    MUS_streamhandle = 3;
    ARC_init(32);
    EXPECT_EQ(MUS_streamhandle, -1);
}

} // namespace
