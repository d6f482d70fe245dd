// The instant replay's recording: where a frame lands in the buffer, what the
// delta code rebuilds, the ring's window, the ticks a frame covers, the walk
// from a playback position to a frame pair, and a buffer from outside refused.
#include "game/replay.h"
#include "game/replayint.h"

#include "game/officials.h"
#include "game/records/state.h"
#include "graphics/object.h"
#include "host/log.h"
#include "onfield/records/actor.h"
#include "onfield/records/play.h"
#include "platform/bytes.h"
#include "platform/framestate.h"
#include "scene/anim.h"
#include "scene/view.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Makes a zeroed buffer that holds a header and no frames. Next frame and window start at 0, so a
// test pairs it with a fresh ReplayRecorder and lets RPB_writeframe advance both.
std::vector<uint8_t> emptybuffer()
{
    std::vector<uint8_t> b(REPLAY_BUFFERBYTES, 0);
    const uint16_t players[REPLAY_PLAYERS] = {};
    RPB_writeheader(b.data(), 100, 1, 0, 0, 0, players);
    return b;
}

uint16_t word(const std::vector<uint8_t>& b, uint32_t at)
{
    return BYTES_le16(b.data() + at);
}

// A scripted motion: actor a moves by a steady step plus a wobble.
ReplaySample motion(int32_t f)
{
    ReplaySample s{};
    for (int32_t a = 0; a < REPLAY_ACTORS; ++a) {
        ReplayActorSample& x = s.actors[a];
        // The steps stay small enough for the delta code, or the exact comparison would fail. From
        // frame to frame x changes by -14 to 13: at most 12 from the steady part, plus 1 or minus
        // 2 from the wobble.
        x.x = -300 + a * 20 + f * ((a % 7) - 3) * 4 + (f % 3);
        x.y = 200 - a * 9 - f * ((a % 5) - 2) * 7;
        // The height climbs by 0, 1 or 2 a frame and drops by at most 11 when the remainder wraps,
        // which is still inside what a delta can carry.
        x.z = (f * (a % 3)) % 12 - 4;
        x.pose = static_cast<uint32_t>((a * 37 + f) % 1024) | static_cast<uint32_t>(a % 4) << 16;
        x.turnidle = static_cast<uint8_t>((a + f) & 1);
        // 160 and 48 are both multiples of 16, so these headings have their low four bits clear
        // and lose nothing when the buffer drops those bits.
        x.heading = static_cast<uint16_t>((a * 160 + f * 48) & 0xFFF);
        x.lookat = a < REPLAY_PLAYERS ? static_cast<uint8_t>((a + 1) % 23) : REPLAY_NOACTOR;
    }
    s.ballx = 17 - f;
    s.bally = -f * 3;
    s.ballz = f % 50;
    s.ballangles[0] = static_cast<uint16_t>((f * 200) & 0xFF8);
    s.ballangles[1] = 1024;
    s.ballangles[2] = 4088;
    s.ballvisible = 1;
    for (uint8_t& c : s.cursors)
        c = REPLAY_NOACTOR;
    s.cursors[0] = 3;
    s.cursors[8] = 14;
    s.cursorcolour = 9;
    s.carrier = static_cast<uint8_t>(1 | 3 << 2);
    return s;
}

TEST(ReplayRecord, FrameIndexLandsInItsKeyframeOrDeltaSlot)
{
    // One frame in eight is a keyframe, and the two kinds are numbered apart. The delta slot is f
    // less the keyframes up to f: for 591 that is 591 - 74 = 517, the last delta of a ring of 592
    // frames.
    const struct {
        int32_t f;
        bool key;
        int32_t slot;
    } cases[] = {{0, true, 0}, {7, false, 6}, {8, true, 1}, {591, false, 517}};
    for (const auto& c : cases) {
        EXPECT_EQ(RPB_iskey(c.f), c.key) << c.f;
        EXPECT_EQ(c.key ? RPB_keyslot(c.f) : RPB_deltaslot(c.f), c.slot) << c.f;
    }
}

TEST(ReplayRecord, DecodingRebuildsAScriptedMotionExactly)
{
    // Forty frames make five groups of a keyframe and seven deltas, so decoding is checked both at
    // the start of a group and after a full run of deltas.
    std::vector<uint8_t> b = emptybuffer();
    ReplayRecorder rec{};
    for (int32_t f = 0; f < 40; ++f)
        RPB_writeframe(b.data(), rec, motion(f), 2);
    uint8_t decoded[RPD_BYTES];
    for (int32_t f = 0; f < 40; ++f) {
        RPB_decode(b.data(), f, decoded);
        const ReplaySample want = motion(f);
        // The keyframe that frame f builds on, for example 8 for frame 13.
        const ReplaySample key = motion(f - f % 8);
        for (int32_t a = 0; a < REPLAY_ACTORS; ++a) {
            const ReplayActorSample got = RPD_actor(decoded, a);
            const ReplayActorSample& w = want.actors[a];
            ASSERT_EQ(got.x, w.x) << f << "/" << a;
            ASSERT_EQ(got.y, w.y) << f << "/" << a;
            ASSERT_EQ(got.z, w.z) << f << "/" << a;
            ASSERT_EQ(got.pose, w.pose) << f << "/" << a;
            ASSERT_EQ(got.turnidle, w.turnidle) << f << "/" << a;
            ASSERT_EQ(got.heading, w.heading & 0xFF0) << f << "/" << a;
            // The look-at is a keyframe's alone.
            ASSERT_EQ(got.lookat, key.actors[a].lookat) << f << "/" << a;
        }
        ReplaySample frame{};
        RPD_frame(decoded, frame);
        EXPECT_EQ(frame.ballx, want.ballx);
        EXPECT_EQ(frame.bally, want.bally);
        EXPECT_EQ(frame.ballz, want.ballz);
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_EQ(frame.ballangles[k], want.ballangles[k]);
        EXPECT_EQ(frame.ballvisible, 1);
        EXPECT_EQ(frame.cursors[0], 3);
        EXPECT_EQ(frame.cursors[1], REPLAY_NOACTOR);
        EXPECT_EQ(frame.cursors[8], 14);
        EXPECT_EQ(frame.cursorcolour, 9);
        EXPECT_EQ(frame.carrier, want.carrier);
        EXPECT_EQ(RPB_ticks(b.data(), f), 2);
        // The last word's high bits are all ones.
        EXPECT_EQ(BYTES_le32(b.data() + RPB_FRAMES + f * 16 + 12) >> 22, 0x3FFu);
    }
}

TEST(ReplayRecord, AClampedJumpIsRepairedAtTheNextKeyframe)
{
    std::vector<uint8_t> b = emptybuffer();
    ReplayRecorder rec{};
    ReplaySample s = motion(0);
    for (int32_t f = 0; f < 9; ++f) {
        // Frame 3 jumps 40 sixteenths in x and 20 in height, then stays.
        s.actors[5].x = f >= 3 ? 140 : 100;
        s.actors[5].z = f >= 3 ? 20 : 0;
        RPB_writeframe(b.data(), rec, s, 2);
    }
    uint8_t decoded[RPD_BYTES];
    const struct {
        int32_t f, x, z;
    } cases[] = {{2, 100, 0}, {3, 131, 15}, {7, 131, 15}, {8, 140, 20}};
    // Frame 3 can add only 31 to x and 15 to z, giving 131 and 15. Frames 4 to 7 stay there
    // because a delta is taken from the previous true sample, not from the rebuilt one, so the
    // missing 9 and 5 are not made up. Frame 8 stores the position whole and lands on 140 and 20.
    for (const auto& c : cases) {
        RPB_decode(b.data(), c.f, decoded);
        EXPECT_EQ(RPD_actor(decoded, 5).x, c.x) << c.f;
        EXPECT_EQ(RPD_actor(decoded, 5).z, c.z) << c.f;
    }
}

TEST(ReplayRecord, TheWindowStaysOnAKeyframeAsTheRingWraps)
{
    std::vector<uint8_t> b = emptybuffer();
    ReplayRecorder rec{};
    const ReplaySample s = motion(0);
    // The window is the oldest frame that can be played. At 592 frames the next write goes over
    // keyframe 0, and the deltas 1 to 7 cannot be rebuilt without it, so the window moves to 8 at
    // once. At 600 the next write is keyframe 8 and the window moves on to 16. It is 8 both just
    // before the second wrap and just after it.
    const struct {
        int32_t frames, next, window;
    } cases[] = {{1, 1, 0}, {591, 591, 0}, {592, 0, 8}, {599, 7, 8}, {600, 8, 16}, {1183, 591, 8}, {1184, 0, 8}};
    // Carried over from case to case: the cases continue one recording, so their frame counts must
    // rise.
    int32_t written = 0;
    for (const auto& c : cases) {
        for (; written < c.frames; ++written)
            RPB_writeframe(b.data(), rec, s, 2);
        EXPECT_EQ(word(b, RPB_NEXT), c.next) << c.frames;
        EXPECT_EQ(word(b, RPB_WINDOW), c.window) << c.frames;
        EXPECT_EQ(word(b, RPB_WINDOW) % 8, 0);
    }
}

// Runs the recorder on its own global buffer, with a test heap under it. The heap must start
// before REPLAY_init and stop after REPLAY_free. VIEW_frameticks is a global that frame()
// overwrites, so it is saved and put back.
class ReplayRecorderRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start();
        ticks = VIEW_frameticks;
        REPLAY_init();
        ASSERT_NE(REPLAY_buffer(), nullptr);
    }
    void TearDown() override
    {
        REPLAY_free();
        VIEW_frameticks = ticks;
        support::heap_stop(true);
    }
    // Plays one game frame that took n ticks; the recorder takes the length from VIEW_frameticks.
    void frame(uint16_t n)
    {
        VIEW_frameticks = n;
        REPLAY_recordframe();
    }
    uint16_t ticks = 0;
};

// Two counts are at work. The accumulator decides when to record: it needs 2 ticks and carries at
// most 1 over. The stored value counts the ticks since the last recorded frame, which is why the
// second 15 is stored as 15 although the accumulator reached 16.
TEST_F(ReplayRecorderRun, AFrameRecordsEveryTwoTicksWithTheTicksItCovers)
{
    REPLAY_startrecording();
    EXPECT_EQ(REPLAY_isavailable(), 0);
    const uint8_t* b = REPLAY_buffer();
    frame(1); // kept as unrecorded
    EXPECT_EQ(BYTES_le16(b + RPB_NEXT), 0);
    frame(15); // 15 + the unrecorded 1 = 16, stored modulo 16
    EXPECT_EQ(BYTES_le16(b + RPB_NEXT), 1);
    EXPECT_EQ(RPB_ticks(b, 0), 0);
    frame(15); // the accumulator was clamped to 1: 16 again, one frame
    EXPECT_EQ(BYTES_le16(b + RPB_NEXT), 2);
    EXPECT_EQ(RPB_ticks(b, 1), 15);
    frame(1); // accumulator 1 + 1 = 2: recorded, covering its own tick
    EXPECT_EQ(BYTES_le16(b + RPB_NEXT), 3);
    EXPECT_EQ(RPB_ticks(b, 2), 1);
    REPLAY_stoprecording();
    EXPECT_EQ(REPLAY_isavailable(), 1);
    frame(4);
    EXPECT_EQ(BYTES_le16(b + RPB_NEXT), 3) << "stopped";
    REPLAY_discard();
    EXPECT_EQ(REPLAY_isavailable(), 0);
}

TEST_F(ReplayRecorderRun, WithoutABufferNothingIsRecordedOrOffered)
{
    // TearDown frees again after this, so REPLAY_free has to cope with a buffer that is already
    // gone.
    REPLAY_free();
    REPLAY_startrecording();
    frame(4);
    REPLAY_stoprecording();
    EXPECT_EQ(REPLAY_isavailable(), 0);
    EXPECT_EQ(REPLAY_save(), 0);
}

TEST(ReplayRecord, AMirroredViewRecordsTheSamePlay)
{
    ActorRecord* const slot = ACT_slots[1][4];
    ActorRecord* officials[OFFICIALS];
    // With the officials taken out, the sampler does not reach records that this test has not set
    // up.
    for (int32_t i = 0; i < OFFICIALS; ++i)
        officials[i] = std::exchange(RULE_officials.records[i], nullptr);
    Viewport* const mainview = GAME_mainview;
    DisplayObject* const liveball = ONF_play.ball;
    Viewport view{};
    ActorRecord actor{};
    CharacterHead head{};
    DisplayObject figure{}, ball{};
    figure.type = 7;
    figure.instance = &head;
    actor.figure = &figure;
    actor.team = 1;
    actor.slot = 4;
    ACT_slots[1][4] = &actor;
    GAME_mainview = &view;
    ONF_play.ball = &ball;
    // The same play seen from either end: the mirrored scene holds x and y
    // negated and the headings turned half a turn.
    ReplaySample seen[2];
    for (int32_t flipped = 0; flipped < 2; ++flipped) {
        const int32_t sign = flipped != 0 ? -1 : 1;
        // The flip is never undone on this view, so the unflipped pass has to come first.
        if (flipped != 0) VIEW_setflipped(&view);
        // Scene positions carry 16 fraction bits and the sample holds whole units: 5 << 16 is
        // sampled as 5.
        figure.x = sign * (5 << 16);
        figure.y = sign * (-40 << 16);
        figure.z = 3 << 16;
        // A full turn is 4096, so adding 2048 is half a turn: 300 becomes 2348 in the mirrored
        // scene and must be sampled as 300 again.
        ANIM_setheading(&head.anim, (300 + flipped * 2048) & 0xFFF);
        ball.x = sign * (-7 << 16);
        ball.y = sign * (22 << 16);
        ball.z = 9 << 16;
        REPLAY_samplescene(seen[flipped]);
    }
    ACT_slots[1][4] = slot;
    for (int32_t i = 0; i < OFFICIALS; ++i)
        RULE_officials.records[i] = officials[i];
    GAME_mainview = mainview;
    ONF_play.ball = liveball;
    // Samples are laid out by team, eleven to a side, so team 1's slot 4 is entry 15.
    const ReplayActorSample& a = seen[0].actors[11 + 4];
    const ReplayActorSample& b = seen[1].actors[11 + 4];
    EXPECT_EQ(a.x, 5);
    EXPECT_EQ(a.y, -40);
    EXPECT_EQ(a.heading, 300);
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(b.z, a.z);
    EXPECT_EQ(b.heading, a.heading);
    EXPECT_EQ(seen[1].ballx, seen[0].ballx);
    EXPECT_EQ(seen[1].bally, seen[0].bally);
    EXPECT_EQ(seen[1].ballz, seen[0].ballz);
}

TEST(ReplaySeek, APositionFindsItsFramePairAndStopsAtTheEnds)
{
    std::vector<uint8_t> b = emptybuffer();
    ReplayRecorder rec{};
    const ReplaySample s = motion(0);
    // Frames 0-4 covering 2, 2, 4, 2, 2 ticks.
    for (int32_t t : {2, 2, 4, 2, 2})
        RPB_writeframe(b.data(), rec, s, t);
    // Positions count 256 to a tick, and a frame's ticks are the time leading up to it. Frames 0
    // to 4 therefore stand at 0, 512, 1536, 2048 and 2560, and frame 0's own ticks add nothing.
    // Position 1024 is 512 into the 1024 between frames 1 and 2, a fraction of 128. Position 2559
    // is 511 of 512 past frame 3, which rounds down to 255.
    const struct {
        int32_t position, clamped, current, next, fraction;
    } cases[] = {
        {-900, 0, 0, 1, 0},      {0, 0, 0, 1, 0},         {256, 256, 0, 1, 128},
        {512, 512, 1, 2, 0},     {1024, 1024, 1, 2, 128}, {1536, 1536, 2, 3, 0},
        {2559, 2559, 3, 4, 255}, {2560, 2560, 4, 4, 0},   {99999, 2560, 4, 4, 0},
    };
    for (const auto& c : cases) {
        const ReplaySeek got = RPB_seek(b.data(), c.position);
        EXPECT_EQ(got.position, c.clamped) << c.position;
        EXPECT_EQ(got.current, c.current) << c.position;
        EXPECT_EQ(got.next, c.next) << c.position;
        EXPECT_EQ(got.fraction, c.fraction) << c.position;
    }
}

TEST(ReplaySeek, AWrappedRingPlaysFromItsWindowAndTheWalkIsBounded)
{
    std::vector<uint8_t> b = emptybuffer();
    ReplayRecorder rec{};
    const ReplaySample s = motion(0);
    for (int32_t f = 0; f < 595; ++f)
        RPB_writeframe(b.data(), rec, s, 1);
    // Window 8, next 3: the frames 8..591 then 0..2.
    const ReplaySeek first = RPB_seek(b.data(), 0);
    // Frames 3 to 7 still hold old deltas, but their keyframe 0 has been overwritten, so playback
    // starts at 8.
    EXPECT_EQ(first.current, 8);
    const ReplaySeek last = RPB_seek(b.data(), 1 << 30);
    EXPECT_EQ(last.current, 2);
    // 584 frames up to the ring's end and 3 after the wrap make 587, with 586 one-tick steps
    // between them.
    EXPECT_EQ(last.position, (591 - 8 + 3) * 256);
    // Frames covering 0 ticks never divide by zero.
    std::vector<uint8_t> z = emptybuffer();
    ReplayRecorder rz{};
    // A length of 16 ticks is stored modulo 16, as 0, so there is no time between any two of these
    // frames.
    for (int32_t f = 0; f < 10; ++f)
        RPB_writeframe(z.data(), rz, s, 16);
    EXPECT_EQ(RPB_seek(z.data(), 500).fraction, 0);
}

TEST(ReplayBlend, AnglesBlendTheShortWayRound)
{
    // A difference of more than half a turn is taken the other way. From 100 to 3000 is 2900, so
    // the blend goes back 1196 instead; a quarter of that is 299, and 100 - 299 wraps to 3897.
    const struct {
        int32_t a, b, fraction, want;
    } cases[] = {{0, 1024, 128, 512}, {4000, 96, 128, 0}, {96, 4000, 128, 0}, {100, 3000, 64, 3897}, {0, 0, 200, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RPB_blendangle(c.a, c.b, c.fraction), c.want) << c.a << "->" << c.b;
}

TEST(ReplayCheck, AHostileBufferIsRefusedWithOneReport)
{
    struct Case {
        const char* what;
        uint32_t at;
        uint16_t value;
        bool ok;
    };
    // Accepted are a next frame up to 591, a window on a keyframe inside the ring, and 0 or 1 for
    // the two flags. 0xFFFF in a player entry means none and passes, while 70 does not.
    const Case cases[] = {
        {"sound", RPB_NEXT, 591, true},
        {"next frame 600", RPB_NEXT, 600, false},
        {"window 5", RPB_WINDOW, 5, false},
        {"window 592", RPB_WINDOW, 592, false},
        {"offence 2", RPB_OFFENCE, 2, false},
        {"mirrored 2", RPB_MIRRORED, 2, false},
        {"player 70", RPB_PLAYERS + 6, 70, false},
        {"no player", RPB_PLAYERS + 6, 0xFFFF, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = emptybuffer();
        // One word is changed in an otherwise good buffer, so a refusal can only come from that
        // word.
        BYTES_putle16(b.data() + c.at, c.value);
        HOST_logcapture(true);
        EXPECT_EQ(RPB_check({b.data(), b.size()}), c.ok) << c.what;
        size_t reports = 0;
        // The lines are taken while capture is still on. A refusal must report exactly once, and
        // an accepted buffer must report nothing.
        for (const std::string& line : HOST_logtaken())
            reports += line.find("REPLAY_load") != std::string::npos;
        HOST_logcapture(false);
        EXPECT_EQ(reports, c.ok ? 0u : 1u) << c.what;
    }
    std::vector<uint8_t> b = emptybuffer();
    HOST_logcapture(true);
    // The size is checked as well as the contents: this buffer has a good header and is one byte
    // short.
    EXPECT_FALSE(RPB_check({b.data(), b.size() - 1})) << "cut short";
    HOST_logcapture(false);
}

} // namespace
