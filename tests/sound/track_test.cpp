// The music-track player: the wandering position, markers, the blend with
// the level, fades, and images whose tables do not fit.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/rand.h"
#include "sound/track.h"
#include "support/sound_banks.h"

namespace {

using devdata::SoundTrackDesc;

// Opens a music track made from a description and drives it with sound ticks, then compares the
// player's own fields and the engine's voices with worked-out figures. The position wanders
// between low and high targets in 16.16 fixed point; blended with the level, it gives an index
// into each part's volume and bend tables. A patch bank must be linked before a track is opened,
// and a track must be open before it plays. The tests read the player directly, which holds only
// while no other thread is ticking.
class Tracks : public support::SoundEngineTest {
protected:
    void SetUp() override
    {
        support::SoundEngineTest::SetUp();
        ASSERT_EQ(banks.link(support::sound_musicpatches(), &bank), SND_LINKFIXED);
    }
    // Closing gives 0 even if the test already closed the track or never opened one. It comes
    // before the base class takes the engine down.
    void TearDown() override
    {
        EXPECT_EQ(TRK_close(), 0);
        support::SoundEngineTest::TearDown();
    }

    // Two parts of patch 0; volume tables ramp with the index, bend tables step.
    SoundTrackDesc desc()
    {
        SoundTrackDesc d;
        // A falling leg ends from 50 up to 150 and takes 30 up to 70 ticks; a rising one ends from
        // 300 up to 450 and takes 20 up to 80. In the seeded run the first leg rises to 300 in 28
        // ticks, a step of 19660800 / 28 = 702171.
        d.lowerBase = 50;
        d.lowerRange = 100;
        d.fallBase = 30;
        d.fallRange = 40;
        d.upperBase = 300;
        d.upperRange = 150;
        d.riseBase = 20;
        d.riseRange = 60;
        // Parts 1 and 2 stay unused between the two, so the player has to step over gaps: it
        // counts 4 parts, yet only 2 voices sound.
        d.patches[0] = d.patches[3] = 0;
        for (int32_t p : {0, 3}) {
            d.volume[p].resize(512);
            d.bend[p].resize(512);
            for (int32_t k = 0; k < 512; ++k) {
                // The last index, 511, gives 127, the most an int8_t holds. The bend goes from 48
                // to 79 and changes every 16 indexes.
                d.volume[p][static_cast<size_t>(k)] = static_cast<int8_t>(k / 4);
                d.bend[p][static_cast<size_t>(k)] = static_cast<int8_t>(48 + k / 16);
            }
        }
        // Lifts the position by 200 at 3 a tick, but not past 450. In the seeded run, 17398599 +
        // (200 << 16) at tick 500 is over 450 << 16, so 29491200 is the target; at tick 1200,
        // 14492203 + 13107200 = 27599403 stays below it.
        d.markers[0] = {true, -1, 200, 450, 3 << 16, 99298}; // falls over 50 ticks
        d.markers[1] = {true, 1, 100, 0, 1 << 16, 0};        // below everything, with a patch
        return d;
    }

    // Keeps the image in the fixture, so its bytes last beyond this call. A failed assertion here
    // leaves only this helper, and the test goes on.
    void open(const SoundTrackDesc& d)
    {
        image = devdata::sound_track(d);
        ASSERT_EQ(TRK_open(bank, image.data(), static_cast<uint32_t>(image.size())), 0);
    }

    // Counts every voice of the engine that is not free, not just the track's own.
    int32_t playing()
    {
        int32_t n = 0;
        for (const SoundVoice& v : SND_voices)
            n += v.state != SND_VOICEFREE;
        return n;
    }

    int32_t bank = -1;
    std::vector<uint8_t> image;
};

TEST_F(Tracks, ASeededRunPassesThroughTheSameLegs)
{
    open(desc());
    // The track takes its seed from the game's when it starts, so this has to be set before
    // TRK_play().
    RAND_setseed(99);
    ASSERT_EQ(TRK_play(100), 0);
    EXPECT_EQ(TRK_player.parts, 4);
    // The legs, drawn on the sound tick, take from the track's own seed.
    RAND_setseed(5);
    struct Leg {
        int32_t tick, motion, position, target, step;
        bool operator==(const Leg&) const = default;
    };
    std::vector<Leg> legs;
    int32_t motion = -1, target = -1;
    for (int32_t tick = 1; tick <= 2000; ++tick) {
        // The marker is set off before the tick, so the position recorded for that leg already
        // holds one step of 3 << 16.
        if (tick == 500 || tick == 1200) {
            EXPECT_EQ(TRK_marker(0), 0);
        }
        support::sound_ticks(1);
        // The target is compared as well, so that a new leg with the same motion is not missed.
        if (TRK_player.motion != motion || TRK_player.target != target) {
            motion = TRK_player.motion;
            target = TRK_player.target;
            legs.push_back({tick, motion, TRK_player.position, target, TRK_player.step});
        }
    }
    // Motions 2 and 3 are the drawn rises and falls, 0 and 1 the marker's rise and the fall after
    // it. A leg takes one tick more than its length when the division left a remainder: 28 steps
    // of 702171 end 12 short of 19660800, so the next leg starts at tick 30, not 29.
    const std::vector<Leg> expected = {
        // tick, motion state, position, target, step (16.16) at every change of leg: seed 99, markers at 500 and 1200.
        {1, 2, 0, 19660800, 702171},           {30, 3, 19660800, 8388608, 178923},
        {94, 2, 8388608, 25559040, 660401},    {121, 3, 25559040, 9699328, 406659},
        {161, 2, 9699328, 20905984, 164803},   {230, 3, 20905984, 8716288, 297309},
        {272, 2, 8716288, 24903680, 558185},   {302, 3, 24903680, 4784128, 314368},
        {366, 2, 4784128, 28180480, 935854},   {392, 3, 28180480, 7667712, 436441},
        {440, 2, 7667712, 26804224, 579894},   {474, 3, 26804224, 6488064, 376225},
        {500, 0, 17595207, 29491200, 196608},  {561, 1, 29491200, 7995392, 429916},
        {612, 2, 7995392, 27394048, 606208},   {644, 3, 27394048, 7340032, 626688},
        {676, 2, 7340032, 23068672, 334651},   {724, 3, 23068672, 9764864, 332595},
        {765, 2, 9764864, 19726336, 203295},   {815, 3, 19726336, 8912896, 183278},
        {875, 2, 8912896, 21233664, 286529},   {919, 3, 21233664, 6815744, 236359},
        {981, 2, 6815744, 20381696, 467791},   {1011, 3, 20381696, 4325376, 258972},
        {1074, 2, 4325376, 23855104, 610304},  {1106, 3, 23855104, 3997696, 509164},
        {1146, 2, 3997696, 27525120, 712952},  {1180, 3, 27525120, 6946816, 685943},
        {1200, 0, 14688811, 27599403, 196608}, {1266, 1, 27599403, 4521984, 461548},
        {1317, 2, 4521984, 28377088, 993962},  {1342, 3, 28377088, 7340032, 500882},
        {1385, 2, 7340032, 23265280, 530841},  {1416, 3, 23265280, 7143424, 277963},
        {1475, 2, 7143424, 23789568, 216183},  {1553, 3, 23789568, 7602176, 344412},
        {1601, 2, 7602176, 20643840, 203776},  {1665, 3, 20643840, 3407872, 351754},
        {1715, 2, 3407872, 28180480, 538534},  {1762, 3, 28180480, 9568256, 387754},
        {1811, 2, 9568256, 25427968, 243995},  {1877, 3, 25427968, 4587520, 434176},
        {1925, 2, 4587520, 29097984, 314236},
    };
    EXPECT_EQ(legs, expected);
    EXPECT_EQ(RAND_getseed(), 5u) << "the game's seed is not drawn";
    // Prints the legs in the form of the table above, ready to be compared with it line by line.
    if (legs != expected)
        for (const Leg& l : legs)
            std::printf("        {%d, %d, %d, %d, %d},\n", l.tick, l.motion, l.position, l.target, l.step);
    // Every part follows its tables at the index.
    for (int32_t p : {0, 3}) {
        // The table value is scaled by the volume over 128: index 400 gives 400 / 4 = 100, and 100
        // * 100 * 65536 >> 23 = 78. Even 127 * 100 * 65536 fits in 32 bits.
        EXPECT_EQ(TRK_player.lastVolume[p], (TRK_player.index / 4 * 100 * 65536) >> 23);
        EXPECT_EQ(TRK_player.lastBend[p], 48 + TRK_player.index / 16);
        EXPECT_EQ(SND_voices[TRK_player.voices[p] & 15].bend, 48 + TRK_player.index / 16);
    }
}

TEST_F(Tracks, AMarkerBelowThePositionOnlyTriggersItsPatch)
{
    open(desc());
    ASSERT_EQ(TRK_play(100), 0);
    support::sound_ticks(30);
    // Marker 1 has a ceiling of 0, so the position must have left 0 for the marker to be below it.
    ASSERT_GT(TRK_player.position, 0);
    TrackPlayer before = TRK_player;
    int32_t voices = playing();
    EXPECT_EQ(TRK_marker(1), 0);
    EXPECT_EQ(TRK_player.motion, before.motion);
    EXPECT_EQ(TRK_player.target, before.target);
    EXPECT_EQ(TRK_player.step, before.step);
    EXPECT_EQ(TRK_player.marker, before.marker);
    EXPECT_EQ(playing(), voices + 1);
    // Stays 0 if no voice plays sample 1, which then fails the check on the velocity.
    int32_t triggered = 0;
    for (const SoundVoice& v : SND_voices)
        if (v.state != SND_VOICEFREE && v.sample == 1) triggered = v.volume;
    EXPECT_EQ(triggered, 100) << "velocity = the track volume";
    // Number 2 is a place in the marker table that the description left empty, while 16 lies
    // outside the table.
    EXPECT_EQ(TRK_marker(2), SND_BADHANDLE) << "no such marker";
    EXPECT_EQ(TRK_marker(16), SND_BADHANDLE);
    EXPECT_EQ(TRK_stop(), 0);
    EXPECT_EQ(TRK_marker(0), SND_BADSTATE);
    EXPECT_EQ(TRK_stop(), SND_BADSTATE);
}

TEST_F(Tracks, TheWeightBlendsLevelAndPosition)
{
    // With 100 the index follows the level alone, with 0 the position alone; 250 acts as 100.
    for (int32_t weight : {100, 0, 250}) {
        SoundTrackDesc d = desc();
        d.weight = weight;
        open(d);
        ASSERT_EQ(TRK_play(127), 0);
        ASSERT_EQ(TRK_level(200), 0);
        for (int32_t tick = 1; tick <= 300; ++tick) {
            support::sound_ticks(1);
            // The level moves towards its goal by 4 a tick, so it reaches 200 at tick 50 and stays
            // there.
            int32_t level = std::min(200, 4 * tick);
            ASSERT_EQ(TRK_player.level, level);
            int32_t position = TRK_player.position >> 16;
            int32_t expected = weight == 0 ? position : level;
            ASSERT_EQ(TRK_player.index, expected) << "weight " << weight << " tick " << tick;
        }
        // A level beyond the tables keeps the index inside them.
        ASSERT_EQ(TRK_level(3000), 0);
        // From 200 to 3000 at 4 a tick takes 700 ticks, so 800 are enough. The tables have 512
        // entries, which makes 511 the last index.
        support::sound_ticks(800);
        EXPECT_EQ(TRK_player.index, weight == 0 ? TRK_player.position >> 16 : 511);
        EXPECT_EQ(TRK_close(), 0);
    }
}

TEST_F(Tracks, FadesOverNoTicksTakeOneTick)
{
    open(desc());
    ASSERT_EQ(TRK_play(90), 0);
    support::sound_ticks(5);
    ASSERT_EQ(playing(), 2);
    EXPECT_EQ(TRK_fadeout(0), 0);
    // A length of 0 does not act within the call: the state changes now, the volume and the voices
    // on the next tick.
    EXPECT_EQ(TRK_player.state, TRK_FADINGOUT);
    support::sound_ticks(1);
    EXPECT_EQ(TRK_player.state, TRK_FADEDOUT);
    EXPECT_EQ(TRK_player.volume, 0);
    EXPECT_EQ(playing(), 0);
    EXPECT_EQ(TRK_fadein(0), 0);
    EXPECT_EQ(TRK_player.state, TRK_PLAYING);
    // The voices are back as soon as the fade-in is asked for; their volume follows one tick
    // later.
    EXPECT_EQ(playing(), 2);
    support::sound_ticks(1);
    EXPECT_EQ(TRK_player.volume, 90 << 16);
    // A fade over 10 ticks, stopped half way by a new volume.
    EXPECT_EQ(TRK_fadeout(10), 0);
    support::sound_ticks(5);
    // 90 << 16 is 5898240 and a tenth of it 589824, so five ticks leave 2949120, which is 45 <<
    // 16.
    EXPECT_EQ(TRK_player.volume, (90 << 16) - 5 * ((90 << 16) / 10));
    EXPECT_EQ(TRK_setvolume(70), 0);
    // Far more than the five ticks the fade had left: had it gone on, the state would be
    // TRK_FADEDOUT.
    support::sound_ticks(20);
    EXPECT_EQ(TRK_player.state, TRK_PLAYING);
    EXPECT_EQ(TRK_player.volume, 70 << 16);
}

TEST_F(Tracks, TheVolumeIsSetWhileTheDriverTicks)
{
    open(desc());
    ASSERT_EQ(TRK_play(100), 0);
    std::atomic<bool> done{false};
    std::thread driver([&done] {
        support::sound_ticks(200);
        done = true;
    });
    int32_t sets = 0;
    // The body runs before the test, so the volume is set at least once even if the driver thread
    // is already done. The remainder keeps it from 0 to 127.
    do
        EXPECT_EQ(TRK_setvolume(sets++ % 128), 0);
    while (!done);
    // The player is read without a lock below, so the ticking thread must have ended.
    driver.join();
    EXPECT_EQ(TRK_player.state, TRK_PLAYING);
    EXPECT_GT(sets, 0);
}

TEST_F(Tracks, ImagesWhoseTablesDoNotFitAreRefused)
{
    std::vector<uint8_t> good = devdata::sound_track(desc());
    EXPECT_EQ(TRK_open(bank, good.data(), TRK_HEADERBYTES - 1), SND_BADHANDLE);
    // One byte off the end is enough for a table to run past the image.
    EXPECT_EQ(TRK_open(bank, good.data(), static_cast<uint32_t>(good.size()) - 1), SND_BADHANDLE);
    for (uint32_t field : {uint32_t{TRK_VOLUMETABLES}, uint32_t{TRK_BENDTABLES} + 28}) {
        std::vector<uint8_t> bad = good;
        // The fourth byte is the highest of a little-endian 32-bit offset, so the offset becomes
        // at least 0x80000000, which is negative if taken as signed.
        bad[field + 3] = 0x80; // far beyond
        EXPECT_EQ(TRK_open(bank, bad.data(), static_cast<uint32_t>(bad.size())), SND_BADHANDLE) << field;
    }
    // None of the refused images left the player half open, so playing is refused as well.
    EXPECT_EQ(TRK_player.state, TRK_CLOSED);
    EXPECT_EQ(TRK_play(100), SND_BADSTATE);
}

} // namespace
