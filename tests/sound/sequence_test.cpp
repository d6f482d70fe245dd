// The sequence player: loops, the end of a song, channel blocks, the drum
// channel, data that ends early, and the registry's limits.
#include <gtest/gtest.h>

#include <list>

#include "sound/sequence.h"
#include "support/sound_banks.h"

namespace {

using devdata::SoundSeq;

// Runs small songs built in memory through the sequence player and checks the voices, song states
// and channel table that result. SetUp brings up the engine fixture first, links one bank of tone
// patches and one of drums, and only then starts the player; TearDown undoes this in reverse. Most
// tests build a SoundSeq, hand it to play() and advance the engine with ticks(), which counts the
// notes begun, so a test can compare notes with elapsed ticks. Songs read their patches from the
// shared banks.
class Sequences : public support::SoundEngineTest {
protected:
    void SetUp() override
    {
        support::SoundEngineTest::SetUp();
        // Patch 0 loops, patch 1 rings 10 ticks and ends.
        ASSERT_EQ(banks.link(support::sound_musicpatches(), &bank), SND_LINKFIXED);
        std::vector<devdata::SoundPatchDesc> drums;
        // The six drum patches share one layer description, so a test tells them apart by the
        // voice's sample number, not by sound.
        for (int32_t i = 0; i < 6; ++i)
            drums.push_back({false, false, {support::sound_loopedlayer()}});
        ASSERT_EQ(banks.link(drums, &drumBank), SND_LINKFIXED);
        ASSERT_EQ(SEQ_start(), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(SEQ_stop(), 0);
        support::SoundEngineTest::TearDown();
    }

    int32_t play(const SoundSeq& seq, int32_t drums = -1)
    {
        data.push_back(seq.bytes);
        // EXPECT, not ASSERT, because gtest's fatal checks can't be used in a function that
        // returns a value. The result below is the song's handle, not the sequence's.
        int32_t handle = SEQ_register(bank, drums, data.back().data(), static_cast<uint32_t>(data.back().size()));
        EXPECT_GT(handle, 0);
        return SEQ_play(handle, 64, 127, 64);
    }

    // Engine ticks without mixing; the voices started in them.
    static int32_t ticks(int32_t n)
    {
        // The serial moves on by 32 for each voice started: from 64 to 128 within a tick means two
        // notes.
        uint32_t serial = SND_engine.serial;
        int32_t started = 0;
        for (int32_t i = 0; i < n; ++i) {
            SND_tick(0);
            started += static_cast<int32_t>((SND_engine.serial - serial) / 32);
            serial = SND_engine.serial;
        }
        return started;
    }

    int32_t bank = -1, drumBank = -1;
    // Keeps every song's bytes alive until the fixture goes; list elements stay put when more are
    // added, so registered pointers remain good.
    std::list<std::vector<uint8_t>> data;
};

// One note per pass, each pass 10 ticks long. A count of n gives n + 1 passes, while 200 never
// ends.
SoundSeq looped(int32_t count)
{
    SoundSeq s;
    s.program(0, 0, 0).control(0, 0, SEQ_CC_LOOPSTART, 0).noteon(5, 0, 60, 100).noteoff(5, 0, 60);
    s.control(0, 0, SEQ_CC_LOOPEND, count).endsong();
    return s;
}

TEST_F(Sequences, LoopCountsRepeatTheSection)
{
    const struct {
        int32_t count, notes;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {127, 128}};
    for (const auto& c : cases) {
        int32_t song = play(looped(c.count));
        ASSERT_GE(song, 0);
        // The longest finite case needs 128 passes of 10 ticks, 1280 in all, so 20000 leaves ample
        // room to finish.
        EXPECT_EQ(ticks(20000), c.notes) << c.count;
        EXPECT_EQ(SEQ_state(song), SEQ_STOPPED) << c.count;
        EXPECT_EQ(SEQ_stopsong(song), SND_BADHANDLE);
    }
    int32_t song = play(looped(200));
    EXPECT_EQ(ticks(100000), 10000);
    EXPECT_EQ(SEQ_state(song), SEQ_PLAYING) << "200 loops for ever";
    EXPECT_GT(SEQ_stopsong(song), 0);
}

// A loop for ever with no delay anywhere: each tick runs a bounded number of
// its events (notes started and stopped) and the song goes on at the next.
TEST_F(Sequences, AZeroDelayLoopRunsABoundedNumberOfEventsEachTick)
{
    SoundSeq s;
    s.program(0, 0, 0).control(0, 0, SEQ_CC_LOOPSTART, 0).noteon(0, 0, 60, 100).noteoff(0, 0, 60);
    s.control(0, 0, SEQ_CC_LOOPEND, 200).endsong();
    int32_t song = play(s);
    ASSERT_GE(song, 0);
    for (int32_t tick = 0; tick < 5; ++tick) {
        const int32_t started = ticks(1);
        EXPECT_GT(started, 0) << tick;
        // A pass costs at least three events (note on, note off, loop end), so a budget of 1024
        // gives 341 whole passes, plus one cut by the tick's end.
        EXPECT_LE(started, 1024 / 3 + 1) << tick;
    }
    EXPECT_EQ(SEQ_state(song), SEQ_PLAYING);
    EXPECT_GT(SEQ_stopsong(song), 0);
}

TEST_F(Sequences, AnEndWaitsForRingingNotes)
{
    SoundSeq s;
    s.program(0, 0, 1).noteon(2, 0, 60, 100).endsong();
    int32_t song = play(s);
    support::sound_ticks(5);
    EXPECT_EQ(SEQ_state(song), SEQ_PLAYING);
    // The data has run out, so the song no longer counts as alive, yet its ringing voice holds the
    // state at SEQ_PLAYING.
    EXPECT_EQ(SEQ_songalive(song), 0);
    int32_t tick = 5;
    // The cap of 50 stops a hang: a song that never ends leaves the loop and fails the upper
    // bound.
    while (SEQ_state(song) == SEQ_PLAYING && tick < 50) {
        support::sound_ticks(1);
        ++tick;
    }
    // The note starts at tick 1 and rings 10 ticks.
    EXPECT_GE(tick, 11);
    EXPECT_LE(tick, 13);
}

TEST_F(Sequences, SongsOfOneSequenceKeepTheirOwnChannels)
{
    SoundSeq s;
    s.program(0, 0, 0).control(0, 0, SEQ_CC_VOLUME, 50).noteon(30, 0, 60, 100).endsong();
    data.push_back(s.bytes);
    int32_t sequence = SEQ_register(bank, -1, data.back().data(), static_cast<uint32_t>(data.back().size()));
    int32_t a = SEQ_play(sequence, 64, 127, 64);
    // Lets the first song run its volume event before the second starts, so the two blocks differ:
    // 50 against a fresh 127.
    ticks(2);
    int32_t b = SEQ_play(sequence, 64, 127, 64);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // The low four bits of a song handle index the song table.
    int32_t blockA = SEQ_player.songs[a & 15].channelBase, blockB = SEQ_player.songs[b & 15].channelBase;
    EXPECT_NE(blockA, blockB);
    EXPECT_EQ(SEQ_player.channels[blockA].volume, 50);
    EXPECT_EQ(SEQ_player.channels[blockB].volume, 127);
    ticks(1);
    EXPECT_EQ(SEQ_player.channels[blockB].volume, 50);
    EXPECT_EQ(SEQ_unregister(sequence), SND_FAILED) << "songs of it play";
    EXPECT_EQ(SEQ_stopsong(a), sequence);
    // Stopping a song puts its block back to volume 127 and program 255; the other song's block
    // must not change.
    EXPECT_EQ(SEQ_player.channels[blockA].volume, 127);
    EXPECT_EQ(SEQ_player.channels[blockA].program, 255);
    EXPECT_EQ(SEQ_player.channels[blockB].volume, 50);
    EXPECT_EQ(SEQ_player.channels[blockB].program, 0);
    EXPECT_EQ(SEQ_stopsong(b), sequence);
    EXPECT_EQ(SEQ_unregister(sequence), 0);
    EXPECT_EQ(SEQ_unregister(sequence), SND_BADHANDLE);
    EXPECT_EQ(SEQ_play(sequence, 64, 127, 64), SND_BADHANDLE);
}

TEST_F(Sequences, ChannelTenPlaysTheDrumPatchOfTheNote)
{
    SoundSeq s;
    // Channels count from 0, so 9 is the tenth. There note 3 picks drum patch 3, while on channel
    // 0 note 72 is 12 semitones above 60, hence 1200 cents. The late end keeps both voices up for
    // inspection.
    s.program(0, 0, 0).noteon(0, 9, 3, 100).noteon(0, 0, 72, 100).endsong(50);
    int32_t song = play(s, drumBank);
    ASSERT_GE(song, 0);
    ticks(1);
    int32_t drum = -1, tone = -1;
    for (int32_t i = 0; i < SND_VOICES; ++i) {
        const SoundVoice& v = SND_voices[i];
        if (v.state == SND_VOICEFREE) continue;
        (v.bank == drumBank ? drum : tone) = i;
    }
    ASSERT_GE(drum, 0);
    ASSERT_GE(tone, 0);
    EXPECT_EQ(SND_voices[drum].sample, 3);
    EXPECT_EQ(SND_voices[drum].cents, 0) << "played at note 60";
    EXPECT_EQ(SND_voices[tone].bank, bank);
    EXPECT_EQ(SND_voices[tone].cents, 1200);
}

TEST_F(Sequences, DataThatEndsEarlyEndsTheSong)
{
    const struct {
        const char* name;
        std::vector<uint8_t> tail;
    } cases[] = {{"no end of song", {}}, {"half an event", {0, 0x90, 60}}, {"one byte", {7}}};
    for (const auto& c : cases) {
        SoundSeq s(devdata::SoundSeqHeader::MIDx);
        s.program(0, 0, 0).noteon(2, 0, 60, 100).noteoff(0, 0, 60);
        // The tail goes straight behind the note off with no end event: nothing, a note on lacking
        // its last byte, or a lone byte.
        s.bytes.insert(s.bytes.end(), c.tail.begin(), c.tail.end());
        int32_t song = play(s);
        EXPECT_EQ(ticks(1), 1) << c.name;
        ticks(3);
        EXPECT_EQ(SEQ_state(song), SEQ_STOPPED) << c.name;
    }
    SoundSeq md(devdata::SoundSeqHeader::MD);
    md.program(0, 0, 0).noteon(0, 0, 60, 100).endsong(10);
    play(md);
    EXPECT_EQ(ticks(1), 1) << "events after the 8-byte header";
}

TEST_F(Sequences, RegistryAndSongLimits)
{
    SoundSeq s;
    // Nothing but a distant end, so the songs started below all stay in play together.
    s.endsong(100);
    data.push_back(s.bytes);
    std::vector<int32_t> handles;
    for (int32_t i = 0; i < SEQ_SEQUENCES; ++i)
        handles.push_back(SEQ_register(bank, -1, data.back().data(), static_cast<uint32_t>(data.back().size())));
    // Handles step by 256 per registry entry, starting at 256, so the 32nd is 8192.
    EXPECT_EQ(handles.front(), 256);
    EXPECT_EQ(handles.back(), 32 * 256);
    EXPECT_EQ(SEQ_register(bank, -1, data.back().data(), 3), SND_FULL);
    for (int32_t i = 0; i < SEQ_SONGS; ++i)
        EXPECT_GE(SEQ_play(handles[0], 64, 127, 64), 0);
    // A different sequence is refused too: the limit covers all songs together, not those of one
    // sequence.
    EXPECT_EQ(SEQ_play(handles[1], 64, 127, 64), SND_NOVOICE);
    // 257 differs from the live handle 256 only in its low bits, and that is enough to reject it.
    EXPECT_EQ(SEQ_play(257, 64, 127, 64), SND_BADHANDLE);
    SEQ_stopall();
    // Stopping all songs frees their places but leaves the sequences registered.
    EXPECT_GE(SEQ_play(handles[1], 64, 127, 64), 0);
}

} // namespace
