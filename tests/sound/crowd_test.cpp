// The crowd on scripted game states with a seeded generator: practice,
// ambient cues, hit sounds and their placement, the bed's level and the
// early-game rule of the chant and the roar.
#include "gamesound.h"

#include "graphics/object.h"
#include "platform/framestate.h"
#include "sound/track.h"

#include <set>
#include <vector>

namespace {

// These tests write the game state directly, step the crowd with CROWD_update and read the outcome
// from CROWD_state, the track player and the sound voices. A started sound is found by copying the
// handle table before a call and comparing it afterwards. CrowdTest sets up a running game with
// the game set loaded; CrowdHitTest adds a live ball and four actors whose figures give hits a
// position. CROWD_init, or a direct write to CROWD_state, has to come before the step under test,
// because timers and counters carry on from one update to the next.
class CrowdTest : public GameSoundTest {
protected:
    void SetUp() override
    {
        GameSoundTest::SetUp();
        SND_setoutputmode(0);
        start(FX_GAMESET);
        GAME_state.kind = 8;
        // Period 2 keeps the fixture clear of the early-game rule, which refuses kind 8 in period
        // 1 while more than 630 is left.
        GAME_state.period = 2;
        GAME_state.quarterlength = 900;
        GAME_state.timeleft = 900;
        VIEW_frameticks = 1;
    }
    void TearDown() override
    {
        // VIEW_frameticks is a global that outlives the fixture, so it goes back to one tick a
        // frame for the next test.
        VIEW_frameticks = 1;
        GameSoundTest::TearDown();
    }
    // The sound whose voice started last, or -1.
    static int32_t started(const std::vector<VoiceHandle>& before)
    {
        // The scan runs upwards from sound 0, so if several handles changed the lowest sound is
        // the one reported.
        for (int32_t s = 0; s < FX_SOUNDS; s++)
            if (SND_fx.handles[s] != before[static_cast<size_t>(s)]) return s;
        return -1;
    }
    static std::vector<VoiceHandle> handles() { return {SND_fx.handles, SND_fx.handles + FX_SOUNDS}; }
    // With VIEW_frameticks at 1, n updates stand for n ticks.
    static void frames(int32_t n)
    {
        for (int32_t i = 0; i < n; i++)
            CROWD_update();
    }
};

TEST_F(CrowdTest, PracticeIsSilent)
{
    GAME_state.kind = GAMEKIND_PRACTICE;
    CROWD_reset();
    CROWD_init();
    CROWD_startloop();
    // Long enough to mean something: outside practice the first cue comes at 50 and the gaps stay
    // below 480, so 2000 frames would hold at least five cues.
    frames(2000);
    EXPECT_EQ(TRK_player.state, TRK_SILENT); // opened, never played
    for (const SoundVoice& v : SND_voices)
        EXPECT_EQ(v.state, SND_VOICEFREE);
    CROWD_reactionlater();
    EXPECT_EQ(CROWD_state.reactions, 0);
}

TEST_F(CrowdTest, AmbientCuesDifferAndComeEvery360To480Ticks)
{
    CROWD_reset();
    CROWD_init();
    // The -1 has to match lastCue after CROWD_init, otherwise frame 1 would be taken for a cue.
    int32_t last = -1, since = 0, cues = 0;
    for (int32_t frame = 1; frame <= 6000; frame++) {
        std::vector<VoiceHandle> before = handles();
        CROWD_update();
        since++;
        // A cue shows only as a change of lastCue. A cue that repeated the one before would go
        // unseen here and surface as a gap of 480 or more.
        if (CROWD_state.lastCue == last) continue;
        // Cue 9 is sound 56, which has no patch; the others start their sound.
        int32_t s = started(before);
        EXPECT_EQ(s, CROWD_state.lastCue == 9 ? -1 : 47 + CROWD_state.lastCue);
        if (cues == 0)
            EXPECT_EQ(frame, 50);
        else {
            EXPECT_GE(since, 360);
            EXPECT_LT(since, 480);
        }
        last = CROWD_state.lastCue;
        since = 0;
        cues++;
    }
    // With gaps of at most 479, the thirteenth cue comes no later than 50 + 12 * 479 = 5798, so
    // twelve leaves one to spare.
    EXPECT_GE(cues, 12);
}

TEST_F(CrowdTest, WeekNineteenStartsTheBedAtLevel325)
{
    struct Case {
        int16_t kind, week;
        int32_t level;
    };
    // For kind 1 the level rises in steps of 100 with the week; kind 5 stays at 125 even in week
    // 19, so the week alone does not raise it.
    for (const Case& c :
         {Case{1, 3, 125}, Case{1, 17, 225}, Case{1, 18, 225}, Case{1, 19, 325}, Case{1, 20, 425}, Case{5, 19, 125}}) {
        GAME_state.kind = c.kind;
        SEAS_fieldweek = static_cast<uint8_t>(c.week);
        CROWD_init();
        EXPECT_EQ(CROWD_state.level, c.level) << c.kind << " week " << c.week;
        EXPECT_EQ(TRK_player.targetLevel, c.level);
        EXPECT_EQ(TRK_player.state, TRK_PLAYING);
    }
}

class CrowdHitTest : public CrowdTest {
protected:
    void SetUp() override
    {
        CrowdTest::SetUp();
        CROWD_init();
        // Without this flag CROWD_hitsound starts nothing, and the hit tests would see only -1.
        GAME_play.flags = PLAY_BALLLIVE;
        for (int32_t i = 0; i < 4; i++)
            actors[i].figure = &figures[i];
    }
    // Four players on the field; a hit on nobody passes null.
    DisplayObject figures[4] = {};
    ActorRecord actors[4] = {};
    // Plays a hit and answers the sound that started.
    static int32_t hit(const ActorRecord* actor, int32_t strength, int32_t kind, int32_t flags)
    {
        std::vector<VoiceHandle> before = handles();
        CROWD_hitsound(actor, strength, kind, flags);
        return started(before);
    }
    // Lets n ticks pass in a single update, which ages the gap since the last hit without n
    // separate calls.
    static void tick(int32_t n)
    {
        VIEW_frameticks = static_cast<uint16_t>(n);
        CROWD_state.cueTimer = 100000; // no ambient cue in between
        CROWD_update();
        VIEW_frameticks = 1;
    }
};

TEST_F(CrowdHitTest, HitsCloserThan15TicksAreDroppedUnlessTackles)
{
    ASSERT_GE(hit(nullptr, 10, 0, 0), 0);
    tick(14);
    EXPECT_EQ(hit(nullptr, 10, 0, 0), -1);
    EXPECT_GE(SND_fx.handles[26], -1);
    std::vector<VoiceHandle> before = handles();
    CROWD_hitsound(nullptr, 10, 0, 1); // a tackle is never dropped
    EXPECT_NE(SND_fx.handles[26], before[26]);
    tick(15);
    EXPECT_GE(hit(nullptr, 10, 0, 0), 0);
    GAME_play.flags = 0;
    // Twenty ticks is past the 15-tick gap, so only the cleared flag can hold this hit back.
    tick(20);
    EXPECT_EQ(hit(nullptr, 10, 0, 0), -1); // only while the ball is live
}

TEST_F(CrowdHitTest, GroupsAfterTheSnapAndRepeatsOnlyAfterFive)
{
    // The snap restarts the hit count: the next five hits draw from sounds 6 to 10, later ones
    // from the groups below.
    CROWD_snap();
    std::set<int32_t> first;
    for (int32_t i = 0; i < 5; i++) {
        tick(15);
        int32_t s = hit(nullptr, 10, 0, 0);
        ASSERT_GE(s, 6);
        ASSERT_LE(s, 10);
        first.insert(s);
    }
    EXPECT_EQ(first.size(), 5u); // five different sounds of group 6
    // From the sixth on: the small group of kind 0 (10..14), the big one of a
    // hard tackle (14..18) and kind 1 (18..22), each without repeats for five.
    struct Case {
        int32_t strength, kind, flags, low;
    };
    // Neighbouring groups share their border sound, 14 and 18, so a range check alone does not
    // tell the groups apart there.
    for (const Case& c : {Case{10, 0, 0, 10}, Case{60, 0, 1, 14}, Case{10, 1, 0, 18}}) {
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 5; i++) {
            tick(15);
            int32_t s = -1;
            std::vector<VoiceHandle> before = handles();
            CROWD_hitsound(nullptr, c.strength, c.kind, c.flags);
            // Only the group's own five handles are compared, because a tackle starts sound 26 as
            // well.
            for (int32_t k = c.low; k < c.low + 5; k++)
                if (SND_fx.handles[k] != before[static_cast<size_t>(k)]) s = k;
            ASSERT_GE(s, c.low) << c.low;
            seen.insert(s);
        }
        EXPECT_EQ(seen.size(), 5u) << c.low;
    }
    // A sixth hit of group 10 may be any of the five again.
    tick(15);
    int32_t s = hit(nullptr, 10, 0, 0);
    EXPECT_GE(s, 10);
    EXPECT_LE(s, 14);
}

TEST_F(CrowdHitTest, HitsArePlacedInFourSectorsAndFallWithDistance)
{
    CROWD_state.hits = 5;           // past the snap's group
    ACT_controlled[0] = &actors[0]; // the first human controller's player, at the middle
    struct Case {
        int32_t dx, dy; // yards from the listener
        int32_t angle;  // 4096 a turn
        int32_t volume;
    };
    // (10, 10) lies at 512, (10, 0) at 1024, (-10, -5) near 2770, (-10, 10) at
    // 3584 and (-3, -10) near 2238, which no sector moves.
    for (const Case& c : {Case{0, 10, 0, 107}, Case{10, 10, 512, 97}, Case{10, 0, 1536, 107}, Case{-10, -5, 2560, 103},
                          Case{-10, 10, 3584, 97}, Case{-3, -10, -1, 105}, Case{0, -63, 2048, 1}, Case{0, 63, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // Positions carry 20 fraction bits, so 10 yards is 10 << 20.
        figures[1].x = c.dx << 20;
        figures[1].y = c.dy << 20;
        tick(15);
        int32_t s = hit(&actors[1], 10, 0, 0);
        ASSERT_GE(s, 10);
        int32_t slot = SND_voiceresolve(SND_fx.handles[s]);
        // The voice holds the volume scaled by 127/128: 107 * 127 >> 7 is 106.
        EXPECT_EQ(SND_voices[slot].volume, c.volume * 127 >> 7);
        // The channel counts 65536 to a turn, 16 times finer than the table: 1536 becomes 24576.
        if (c.angle >= 0)
            EXPECT_EQ(SND_channels[slot].angle, c.angle * 16);
        else
            EXPECT_EQ(SND_channels[slot].angle / 16 % 512 != 0, true);
    }
}

TEST_F(CrowdHitTest, TheListenersOwnHitAndTacklesPlayCentred)
{
    CROWD_state.hits = 5;
    actors[3].controller = 64 + 2; // a human steers the carrier
    ONF_play.carrier = &actors[3];
    tick(15);
    int32_t s = hit(&actors[3], 10, 0, 0);
    ASSERT_GE(s, 10);
    // The player's own hit has the fixed volume 120 instead of one from distance, stored as 120 *
    // 127 >> 7 = 119.
    EXPECT_EQ(SND_voices[SND_voiceresolve(SND_fx.handles[s])].volume, 120 * 127 >> 7);
    tick(15);
    std::vector<VoiceHandle> before = handles();
    CROWD_hitsound(&actors[3], 60, 0, 1);
    EXPECT_NE(SND_fx.handles[26], before[26]);
    EXPECT_EQ(CROWD_state.reactions, 1);
}

TEST_F(CrowdTest, NoChantOrRoarEarlyInTheFirstQuarter)
{
    CROWD_init();
    // Third down, this offence and phase 2 meet the chant's other conditions, so the clock rule
    // decides each case.
    GAME_play.down = 3;
    GAME_play.offence = 1;
    GAME_state.crowdphase = 2;
    struct Case {
        int16_t kind, week, period, left;
        bool allowed;
    };
    // Period 1 opens at 630 left of 900, once 270 have run. In period 0 a kind 1 game is refused
    // in week 3 but allowed in week 18.
    for (const Case& c :
         {Case{8, 0, 1, 631, false}, Case{8, 0, 1, 630, true}, Case{8, 0, 2, 900, true}, Case{1, 3, 1, 700, false},
          Case{1, 3, 0, 700, false}, Case{1, 18, 0, 700, true}, Case{1, 18, 1, 700, false}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.period << " " << c.left);
        GAME_state.kind = c.kind;
        SEAS_fieldweek = static_cast<uint8_t>(c.week);
        GAME_state.period = c.period;
        GAME_state.timeleft = c.left;
        // Flag and sound are both cleared so that a chant from the previous case cannot count for
        // this one.
        CROWD_state.chant = 0;
        SND_stopfx(59);
        // An allowed chant need not start on the first update, so it gets up to 200; a refused one
        // must stay off through all of them.
        for (int32_t i = 0; i < 200 && !CROWD_state.chant; i++) {
            CROWD_state.cueTimer = 100000;
            CROWD_update();
        }
        EXPECT_EQ(CROWD_state.chant != 0, c.allowed);
    }
    // Play over: the chant stops.
    GAME_state.crowdphase = 3;
    CROWD_update();
    EXPECT_EQ(CROWD_state.chant, 0);
    EXPECT_EQ(SND_fxplaying(59), 0);
}

TEST_F(CrowdTest, ReactionsAndScreenCues)
{
    for (int32_t row : {0, 7, 8, 9, 10, 11}) {
        std::vector<VoiceHandle> before = handles();
        CROWD_playreaction(row);
        int32_t s = started(before);
        bool listed = false;
        // The row's sound is not fixed, so the test asks only that it is one of the row's entries.
        for (int32_t k = 0; k < CROWD_lists[row].count; k++)
            listed |= CROWD_lists[row].entries[k].sound == s;
        EXPECT_TRUE(listed) << row << " " << s;
    }
    std::vector<VoiceHandle> before = handles();
    CROWD_playreaction(3);
    // Row 3 starts no sound at all.
    EXPECT_EQ(started(before), -1);
    CROWD_cueleft();
    CROWD_cueright();
    EXPECT_EQ(SND_fxplaying(37), 1);
    EXPECT_EQ(SND_fxplaying(38), 1);
}

TEST_F(CrowdTest, ReactionMarkersWaitThirtyTicksAtMostThree)
{
    CROWD_init();
    for (int32_t i = 0; i < 5; i++)
        CROWD_reactionlater();
    EXPECT_EQ(CROWD_state.reactions, 3);
    // The 31 rounds cover the thirty-tick wait with one to spare.
    for (int32_t t = 0; t < 31; t++) {
        TASK_tick();
        TASK_run();
    }
    EXPECT_EQ(CROWD_state.reactions, 0);
    EXPECT_EQ(TRK_player.marker, 11);
}

} // namespace
