// The script interpreter on small scripts, clip starts and speeds, and the
// fall-back of a character whose bank leaves its slot.
#include "platform/bytes.h"
#include "scene/anim_fixture.h"

namespace {

using animtest::AnimTest;
using animtest::Character;
using devdata::anim_header;
using devdata::anim_op;

// MARK takes a register number. LOOP takes the register in its high four bits and a count in its
// low four, and goes back count + 1 times: 0x01 repeats register 0 twice more, 0x10 repeats
// register 1 once more.
constexpr uint8_t RESTART = 0x81, EVENT = 0x86, RANDOMDELAY = 0x88, LOOP = 0x89, MARK = 0x8A, TURN = 0xB9,
                  DOUBLE = 0xBD, END = 0xBF;

// Gives each test one character, which openscripts starts on the first script of a small bank in
// slot 4.
class AnimScripts : public AnimTest {
protected:
    uint16_t frame() { return c.state().frame; }
    Character c;
};

// The current frame after the start and after each step of 16.
TEST_F(AnimScripts, FramesOfSmallScripts)
{
    // The first entry of frames is the frame after the start; each later one follows a step of 16.
    // Every header sets a frame time of 16, so a step consumes exactly one frame.
    struct Case {
        const char* name;
        std::vector<int16_t> script;
        std::vector<uint16_t> frames;
    };
    const Case cases[] = {
        {"a mark, two frames and a loop of 1 show them three times",
         {anim_header(16), anim_op(MARK, 0), 1, 2, anim_op(LOOP, 0x01), 3, anim_op(END)},
         {1, 2, 1, 2, 1, 2, 3, 3}},
        {"restart", {anim_header(16), 1, 2, anim_op(RESTART)}, {1, 2, 1, 2, 1}},
        {"a loop without a mark goes back to word 1 once",
         {anim_header(16), 1, anim_op(LOOP, 0x00), 2, anim_op(END)},
         {1, 1, 2, 2}},
        {"a register above 1 does nothing",
         {anim_header(16), 1, anim_op(MARK, 2), anim_op(LOOP, 0x21), 2, anim_op(END)},
         {1, 2, 2}},
        {"the second register",
         {anim_header(16), anim_op(MARK, 1), 4, anim_op(LOOP, 0x10), 5, anim_op(END)},
         {4, 4, 5}},
        {"other opcodes hold the pose for a frame", {anim_header(16), 1, anim_op(0x80), 2, anim_op(END)}, {1, 1, 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new character and, at the end of the pass, a closed bank keep loop registers and slots
        // from carrying over into the next case.
        Character ch;
        openscripts(ch, {k.script});
        std::vector<uint16_t> seen = {ch.state().frame};
        // The expected list sets the number of steps. Entries past the end word, such as the
        // second 3 in the first case, show that the last frame stays.
        while (seen.size() < k.frames.size()) {
            ANIM_advance(&ch.object, 16);
            seen.push_back(ch.state().frame);
        }
        EXPECT_EQ(seen, k.frames);
        ANIM_closebank();
    }
}

// The end word is read only when the frame before it has run out: after 7 of 8 one unit remains,
// and the eighth puts the character on hold and clears its playing flag.
TEST_F(AnimScripts, EndHoldsTheLastFrame)
{
    openscripts(c, {{anim_header(8), 3, anim_op(END)}});
    EXPECT_EQ(frame(), 3);
    EXPECT_EQ(c.object.scriptflags & OBJ_SCRIPTPLAYING, OBJ_SCRIPTPLAYING);
    ANIM_advance(&c.object, 7);
    EXPECT_EQ(c.state().remaining, 1);
    ANIM_advance(&c.object, 1);
    EXPECT_GE(c.state().remaining, ANIM_HELD);
    EXPECT_EQ(c.object.scriptflags & OBJ_SCRIPTPLAYING, 0);
    // A copy from before the long advance, to show that a held character's time and position do
    // not move.
    const CharacterAnimState held = c.state();
    ANIM_advance(&c.object, 500);
    EXPECT_EQ(c.state().frame, 3);
    EXPECT_EQ(c.state().prevframe, 3);
    EXPECT_EQ(c.state().remaining, held.remaining);
    EXPECT_EQ(c.state().position, held.position);
}

// One advance of 48 crosses three frames of 16, yet the state ends as if it had been stepped:
// frame 4 just begun, with 3 as the frame to blend from.
TEST_F(AnimScripts, LongAdvanceKeepsTheLastTwoFrames)
{
    openscripts(c, {{anim_header(16), 1, 2, 3, 4, 5, anim_op(END)}});
    ANIM_advance(&c.object, 48);
    EXPECT_EQ(c.state().frame, 4);
    EXPECT_EQ(c.state().prevframe, 3);
    EXPECT_EQ(c.state().remaining, 16);
    EXPECT_EQ(c.state().blend, 0);
    ANIM_advance(&c.object, 4);
    // The blend is the part of the frame already passed: with 12 of 16 left it is 4096 - 3072 =
    // 1024.
    EXPECT_EQ(c.state().blend, 4096 - 12 * 4096 / 16);
}

// The turn's argument 16 becomes a heading of 256, a sixteenth of a full turn. The frame after it
// is also made the previous frame, because blending from the old pose across the jump in heading
// would show a false swing. The turn counts as busy for that one frame, and the heading is not
// added again.
TEST_F(AnimScripts, TurnTurnsOnceWithoutBlend)
{
    openscripts(c, {{anim_header(16), 1, anim_op(TURN, 16), 2, 3, anim_op(END)}});
    ANIM_advance(&c.object, 16);
    EXPECT_EQ(c.state().frame, 2);
    EXPECT_EQ(c.state().prevframe, 2);
    EXPECT_EQ(ANIM_getheading(&c.state()), 256);
    EXPECT_EQ(ANIM_isturnidle(&c.state()), 0);
    ANIM_advance(&c.object, 16);
    EXPECT_EQ(c.state().frame, 3);
    EXPECT_EQ(c.state().prevframe, 2);
    EXPECT_EQ(ANIM_getheading(&c.state()), 256);
    EXPECT_EQ(ANIM_isturnidle(&c.state()), 1);
}

// Kept outside the test because the callback captures nothing. It is cleared before use, since it
// outlives a single test.
std::vector<uint8_t> received;

// All nine events stand before the first frame, so starting the clip reads them in one go. Eight
// are kept, and they wait until ANIM_update delivers them, the newest first, and empties the
// queue.
TEST_F(AnimScripts, NinthEventIsDropped)
{
    std::vector<int16_t> script = {anim_header(16)};
    for (uint8_t e = 1; e <= 9; ++e)
        script.push_back(anim_op(EVENT, e));
    script.push_back(1);
    script.push_back(anim_op(END));
    openscripts(c, {script});
    EXPECT_EQ(ANIM_eventcount(), 8u);
    received.clear();
    ANIM_setevents([](uint8_t event) { received.push_back(event); });
    DisplayLayer layer{};
    // A layer whose first and last object are the same holds just this character.
    layer.first = layer.last = &c.object;
    ANIM_update(&layer, 1);
    EXPECT_EQ(received, (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(ANIM_eventcount(), 0u);
}

TEST_F(AnimScripts, RandomDelayAndDouble)
{
    // The seed is set twice so that the draw made here and the one made by the script are the
    // same. A draw of 2 would give (8 + 2) * 16 = 160 extra. The expected value must be drawn with
    // the same range and before the script is opened.
    RAND_setseed(4242);
    const int32_t extra = static_cast<int32_t>((8 + RAND_range(4)) * 16);
    RAND_setseed(4242);
    openscripts(c, {{anim_header(16), anim_op(RANDOMDELAY, 8), 1, 2, anim_op(END)},
                    {anim_header(16), anim_op(DOUBLE), 1, 2, anim_op(END)}});
    EXPECT_EQ(c.state().remaining, 16 + extra);
    // The second script doubles its first frame: 32 instead of 16, so an advance of 16 is half of
    // it and the blend is 2048.
    ANIM_startclip(&c.object, 4, 2, 0);
    EXPECT_EQ(c.state().remaining, 32);
    EXPECT_EQ(c.state().speed, 2);
    ANIM_advance(&c.object, 16);
    EXPECT_EQ(c.state().blend, 2048);
    ANIM_advance(&c.object, 16);
    EXPECT_EQ(c.state().frame, 2);
    EXPECT_EQ(c.state().remaining, 16); // the double lasts one advance
}

// 0x10000 is the clip's own rate. 0x8000 stretches a frame of 16 to 24, one and a half times and
// not twice. The change reaches the frame already running as well as later ones, so remaining and
// cliptime are rescaled with frametime.
TEST_F(AnimScripts, SetSpeedRescalesTheClip)
{
    openscripts(c, {{anim_header(16), 1, 2, 3, anim_op(END)}});
    ANIM_setspeed(&c.object, 0x8000);
    EXPECT_EQ(c.state().frametime, 24);
    EXPECT_EQ(c.state().remaining, 24);
    EXPECT_EQ(c.state().cliptime, 24);
    ANIM_advance(&c.object, 24);
    EXPECT_EQ(frame(), 2);
    EXPECT_EQ(c.state().remaining, 24);
    ANIM_setspeed(&c.object, 0x10000);
    EXPECT_EQ(c.state().frametime, 16);
    EXPECT_EQ(c.state().remaining, 16);
}

// The second header argument is the group. A clip of the same group is entered at the same
// fraction of its length, so switching between them does not break the stride; a different group
// starts at its first frame.
TEST_F(AnimScripts, SameGroupContinuesAtTheSamePoint)
{
    openscripts(c, {{anim_header(16, 1), 1, 2, 3, 4, anim_op(RESTART)},
                    {anim_header(32, 1), 4, 5, 6, 7, anim_op(RESTART)},
                    {anim_header(32, 2), 4, 5, 6, 7, anim_op(RESTART)}});
    ANIM_advance(&c.object, 16); // halfway: 32 of 64
    ASSERT_EQ(c.state().cliptime, 32);
    // Half of 128 is 64, which is the end of frames 4 and 5. Frame 6 is therefore begun with 5
    // before it, and cliptime, which counts the current frame to its end, is 96.
    ANIM_startclip(&c.object, 4, 2, 0); // 64 of 128
    EXPECT_EQ(frame(), 6);
    EXPECT_EQ(c.state().prevframe, 5);
    EXPECT_EQ(c.state().cliptime, 96);
    EXPECT_EQ(c.state().key, 2);
    // The same script again: nothing restarts.
    ANIM_startclip(&c.object, 4, 2, 0);
    EXPECT_EQ(frame(), 6);
    // Another group starts from its beginning.
    ANIM_startclip(&c.object, 4, 3, 0);
    EXPECT_EQ(frame(), 4);
}

// With a frame time of 0 the restart would go round forever without using any time. The
// interpreter gives up, reports it and holds the character, so the next advance reads nothing and
// reports nothing.
TEST_F(AnimScripts, ScriptWithoutTimeIsHeldWithAReport)
{
    openscripts(c, {{anim_header(0), 1, anim_op(RESTART)}});
    EXPECT_GE(c.state().remaining, ANIM_HELD);
    EXPECT_EQ(reports(), (std::vector<std::string>{"ANIM_advance - SCRIPT DOES NOT END\n"}));
    ANIM_advance(&c.object, 16);
    EXPECT_TRUE(reports().empty());
}

TEST_F(AnimScripts, ScriptRunningOffTheBankEnds)
{
    // The last script of the bank has no end word: past the bank it reads as one.
    openscripts(c, {{anim_header(16), 1, 2}});
    ANIM_advance(&c.object, 16);
    EXPECT_EQ(frame(), 2);
    ANIM_advance(&c.object, 16);
    EXPECT_GE(c.state().remaining, ANIM_HELD);
}

// A character whose bank is unloaded falls back to its skeleton's home bank
// before its script is read again.
TEST_F(AnimScripts, UnloadedBankFallsBackToTheHomeBank)
{
    // Entry 31 is the home bank, filled in before the banks are opened. It goes to slot 5, beside
    // the test bank in slot 4.
    entries[31] = devdata::make_animbank(animtest::scriptbank({{anim_header(16), 6, 7, anim_op(RESTART)}}));
    openscripts(c, {{anim_header(16), 1, 2, 3, anim_op(RESTART)}});
    ASSERT_EQ(ANIM_loadresident(31), 5u);
    // The state names a slot for the current frame and one for the previous frame, and both count
    // as users.
    EXPECT_EQ(ANIM_slotusers(4), 2);
    const SkeletonRecord home = {31, 1, 256};
    ANIM_defineskeleton(0, &home);
    DisplayLayer layer{};
    layer.first = layer.last = &c.object;
    // The character still names slot 4 when its bank goes; the next update has to notice this and
    // move both slots to 5 before reading a script.
    ANIM_unload(30);
    ANIM_update(&layer, 1);
    EXPECT_EQ(c.state().slot, 5);
    EXPECT_EQ(c.state().prevslot, 5);
    EXPECT_EQ(frame(), 7); // the default clip started, then advanced by the tick
    EXPECT_EQ(c.state().prevframe, 6);
    // Without any bank, nothing is read.
    ANIM_unload(31);
    ANIM_update(&layer, 1);
    // With both banks gone, changing the speed must do no harm, playing must fail and the pose
    // must have no data.
    ANIM_setspeed(&c.object, 0x8000);
    EXPECT_EQ(ANIM_play(&c.object, 1, nullptr), 0);
    EXPECT_EQ(ANIM_posedata(ANIM_getpose(&c.state())), nullptr);
}

TEST_F(AnimScripts, PoseDataOfTheDemoRunFrames)
{
    open();
    ASSERT_EQ(ANIM_loadresident(5), 4u);
    ANIM_initcharacter(&c.object);
    AnimContext context = {nullptr, 0, {0, -1, -1, -1}};
    ASSERT_EQ(ANIM_play(&c.object, 47, &context), 1);
    const uint32_t pose = ANIM_getpose(&c.state());
    // A pose number holds the slot in its high 16 bits and the frame in the low 16.
    EXPECT_EQ(pose, 4u << 16 | 2);
    const uint8_t* data = ANIM_posedata(pose);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(BYTES_le16(data), 1); // the ball-hand record
    // 4 bytes of header, one record of 8, 6 for the root and 108 for the joint angles, 126 in all.
    EXPECT_EQ(ANIM_posebytes(pose), 4u + 8 + 6 + 108);
    // A frame number the bank does not have falls back to frame 0 of the same slot.
    EXPECT_EQ(ANIM_makepose(4u << 16 | 99), 4u << 16);
    EXPECT_NE(ANIM_skeleton(&c.state()), nullptr);
}

} // namespace
