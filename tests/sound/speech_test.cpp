// Speech: the sentence queue and the cue, a clip loaded from the speech
// archive and played to its end at its own pitch, and stops that leave
// nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "devdata/archive_writer.h"
#include "devdata/speech_writer.h"
#include "host/handover.h"
#include "host/log.h"
#include "host/sounddrv.h"
#include "platform/filetest.h"
#include "platform/heap.h"
#include "sound/mixer.h"
#include "sound/speech.h"
#include "support/sound_heard.h"
#include "support/sound_rig.h"

namespace {

TEST(SpeechQueue, AFourthSentenceIsDroppedAndAStopClearsAll)
{
    SPCH_stop();
    SPCH_enable(0);
    SPCH_phrasebegin();
    SPCH_phraseadd(5);
    SPCH_phraseend();
    SPCH_queuesentence(10);
    EXPECT_EQ(SPCH_queueempty(), 1) << "speech is off";
    SPCH_setcue(7);
    EXPECT_EQ(SPCH_cue(), 0);

    SPCH_enable(1);
    EXPECT_EQ(SPCH_enabled(), 1);
    for (int32_t s = 0; s < 4; ++s) {
        SPCH_phrasebegin();
        for (int32_t p = 0; p <= s; ++p)
            SPCH_phraseadd(100 * s + p);
        SPCH_phraseend();
        SPCH_queuesentence(20 + s);
    }
    EXPECT_EQ(SPCH_queueempty(), 0);
    ASSERT_EQ(SPCH_queuedcount(), SPCH_SENTENCES);
    const int32_t* third = SPCH_sentence(2);
    EXPECT_EQ(third[0], 200);
    EXPECT_EQ(third[2], 202);
    EXPECT_EQ(third[3], -1);
    EXPECT_EQ(third[SPCH_SENTENCEWORDS - 1], 22);
    EXPECT_EQ(SPCH_sentence(3), nullptr);

    // A full phrase list keeps its end mark in the sentence.
    SPCH_stop();
    SPCH_phrasebegin();
    for (int32_t p = 0; p < 12; ++p)
        SPCH_phraseadd(p);
    SPCH_phraseend();
    SPCH_queuesentence(1);
    const int32_t* full = SPCH_sentence(0);
    EXPECT_EQ(full[8], 8);
    EXPECT_EQ(full[9], -1);
    EXPECT_EQ(full[10], 1);

    SPCH_setcue(7);
    EXPECT_EQ(SPCH_cue(), 7);
    SPCH_stop();
    EXPECT_EQ(SPCH_queueempty(), 1);
    EXPECT_EQ(SPCH_cue(), 0);
    EXPECT_STREQ(SPCH_start("COMNTARY.DAT"), "COMNTARY.DAT");
    SPCH_enable(0);
}

class SpeechClips : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        // Clip 0: a 1 kHz tone of 0.4 s; clip 1: a longer one without an end flag.
        tone = support::sound_sine(8820, 1000, 22050, 10000);
        std::vector<devdata::ArchiveMember> members = {
            devdata::stored_member(devdata::speech_clip(tone)),
            devdata::stored_member(devdata::speech_clip(support::sound_sine(44100, 700, 22050, 10000), false)),
        };
        put("COMNTARY.DAT", devdata::make_archive(members).bytes);
        filetest::startheaparchives("T:\\pigskin3d.exe", false, 8 << 20);
        SPCH_enable(1);
        SPCH_openarchive("COMNTARY.DAT", 2 * devdata::ARCHIVE_ENTRYBYTES);
        ASSERT_NE(SPCH_archive(), ARC_NONE);
        free0 = MEM_largest(0);
    }
    void TearDown() override
    {
        SPCH_closearchive();
        SPCH_enable(0);
        filetest::stopheaparchives(false, true);
        DriveT::TearDown();
    }
    static void readsdone()
    {
        HOST_yielduntil([](void*) { return ARC_waitreads(1) == 0; }, nullptr, 5000);
    }
    // Frames of one tick each: the pump, then the tick's output.
    static int32_t playtoend(int32_t limit)
    {
        for (int32_t t = 0; t < limit; ++t) {
            readsdone();
            SPCH_update();
            if (SPCH_clipstate() == SPCH_CLIP_IDLE) return t;
            HOST_sounddrvpumpticks(1);
        }
        return -1;
    }
    void nothingleft(bool archiveOpen = true)
    {
        EXPECT_EQ(SPCH_clipstate(), SPCH_CLIP_IDLE);
        EXPECT_EQ(SPCH_playbackkind(), SPCH_KIND_NONE);
        EXPECT_EQ(SPCH_clipbuffer(), nullptr);
        EXPECT_EQ(SPCH_clipslot(), -1);
        for (int32_t v = 0; v < SND_VOICES; ++v)
            EXPECT_FALSE(MIX_active(v)) << v;
        // Closing the archive frees its directory as well.
        if (archiveOpen)
            EXPECT_EQ(MEM_largest(0), free0);
        else
            EXPECT_GT(MEM_largest(0), free0);
    }
    std::vector<int16_t> tone;
    uint32_t free0 = 0;
};

TEST_F(SpeechClips, AClipPlaysAtItsOwnPitchAndEndsByItself)
{
    std::filesystem::path wavpath = dir / "speech.wav";
    {
        support::SoundRig rig(0x2008, ("wav:" + wavpath.string()).c_str()); // 44100 Hz
        ASSERT_EQ(rig.startResult(), 0);
        SPCH_loadclip(0);
        EXPECT_EQ(SPCH_clipstate(), SPCH_CLIP_LOADING);
        ASSERT_NE(SPCH_clipbuffer(), nullptr);
        readsdone();
        SPCH_update();
        ASSERT_EQ(SPCH_clipstate(), SPCH_CLIP_PLAYING);
        int32_t slot = SPCH_clipslot();
        ASSERT_GE(slot, 0);
        EXPECT_EQ(SND_voices[slot].priority, SPCH_PLAYPRIORITY);
        EXPECT_EQ(SND_voices[slot].handle, -1);
        // Another load while it plays is refused.
        SPCH_loadclip(1);
        EXPECT_EQ(SPCH_clipstate(), SPCH_CLIP_PLAYING);
        // The clip ends when the decoder hands over its last, partial refill
        // (8192 of its 8820 samples have played then): 0.37 s in 10 ms ticks.
        int32_t ticks = playtoend(200);
        EXPECT_GE(ticks, 37);
        EXPECT_LE(ticks, 40);
        nothingleft();
        HOST_sounddrvpumpticks(2);
    }
    support::WavData wav = support::sox_available() ? support::sox_decode(wavpath) : support::wav_read(wavpath);
    ASSERT_TRUE(wav.valid);
    ASSERT_EQ(wav.rate, 44100);
    std::vector<int16_t> left = support::wav_channel(wav, 0);
    support::Sounding s = support::wav_sounding(left, 200);
    ASSERT_GE(s.first, 0);
    // Its own pitch: 1 kHz at 44100 Hz, two frames for every sample played.
    EXPECT_NEAR(static_cast<double>(s.last - s.first + 1), 2.0 * 8192, 600);
    support::WavData mono{true, 44100, 1, 16, 0, left};
    int32_t at = static_cast<int32_t>(s.first) + 2000;
    double one = support::wav_toneamplitude(mono, 0, at, 8820, 1000);
    EXPECT_GT(one, 10000 * 57 / 128 * 0.8);
    EXPECT_LT(support::wav_toneamplitude(mono, 0, at, 8820, 500), one / 20);
    EXPECT_LT(support::wav_toneamplitude(mono, 0, at, 8820, 2000), one / 20);
}

TEST_F(SpeechClips, AClipWithoutAnEndFlagEndsAtTheEndOfItsEntry)
{
    support::SoundRig rig(0x808, "null");
    SPCH_loadclip(1);
    int32_t ticks = playtoend(400);
    EXPECT_GE(ticks, 198);
    EXPECT_LE(ticks, 202);
    nothingleft();
}

TEST_F(SpeechClips, AStopInEachKindLeavesNothingBehind)
{
    support::SoundRig rig(0x808, "null");
    // Nothing playing.
    SPCH_stop();
    nothingleft();
    // Loading.
    SPCH_loadclip(0);
    EXPECT_EQ(SPCH_playbackkind(), SPCH_KIND_LOADING);
    SPCH_stop();
    nothingleft();
    // Playing.
    SPCH_loadclip(0);
    readsdone();
    SPCH_update();
    EXPECT_EQ(SPCH_playbackkind(), SPCH_KIND_VOICE);
    HOST_sounddrvpumpticks(3);
    SPCH_stop();
    nothingleft();
    // The clip stop and the archive close do the same.
    SPCH_loadclip(0);
    readsdone();
    SPCH_update();
    SPCH_stopclip();
    nothingleft();
    SPCH_loadclip(0);
    SPCH_closearchive();
    EXPECT_EQ(SPCH_archive(), ARC_NONE);
    nothingleft(false);
}

TEST_F(SpeechClips, NoVoiceDropsTheClip)
{
    HOST_logcapture(true);
    HOST_logtaken();
    // The engine is not running: no voice can be had.
    SPCH_loadclip(0);
    readsdone();
    SPCH_update();
    nothingleft();
    bool said = false;
    for (const std::string& line : HOST_logtaken())
        said = said || line.find("speech: no voice") != std::string::npos;
    EXPECT_TRUE(said);
    HOST_logcapture(false);
}

} // namespace
