// Sprite sets and move scripts: loading and checking a set, the registers,
// frames shown for their durations, the stop and signal codes, moves and
// headings in a plain and a flipped view, placement through the figure
// offset, the phase carried between the sequences of a run group, random
// animations by category, and scripts that would never end.
#include "platform/bytes.h"
#include "platform/rand.h"
#include "scene/fixmath.h"
#include "scene/view.h"
#include "spritefixture.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace spritetest;

class SpriteScriptTest : public SpriteTest {
protected:
    // Runs one tick at a time and returns the frame shown after each.
    std::vector<int32_t> frames(int32_t ticks)
    {
        std::vector<int32_t> out;
        for (int32_t n = 0; n < ticks; n++) {
            SPR_runscript(&object, 1);
            out.push_back(object.value);
        }
        return out;
    }
};

TEST_F(SpriteScriptTest, FramesShowForTheirDurationAndAJumpLoops)
{
    loadsequences({{0x0004, 10, 11, 0x8100}});
    SPR_setanimation(&object, 0);
    EXPECT_EQ(object.scriptflags & SPR_STARTED, SPR_STARTED);
    EXPECT_EQ(figure.script.duration, 4);
    // The first frame comes up at once; each then lasts 4 ticks.
    SPR_runscript(&object, 0);
    EXPECT_EQ(object.value, 10);
    const std::vector<int32_t> expected = {10, 10, 10, 11, 11, 11, 11, 10, 10, 10, 10, 11};
    EXPECT_EQ(frames(12), expected);
    EXPECT_EQ(figure.script.animation, 0);
}

TEST_F(SpriteScriptTest, NoTicksOnTheLastTickOfAFrameRunNothing)
{
    loadsequences({{0x0004, 10, 11, 0x8100}});
    SPR_setanimation(&object, 0);
    SPR_runscript(&object, 3);
    ASSERT_EQ(figure.script.remaining, 1);
    const SpriteScript before = figure.script;
    SPR_runscript(&object, 0);
    EXPECT_EQ(std::memcmp(&before, &figure.script, sizeof before), 0);
    EXPECT_EQ(object.value, 10);
    SPR_runscript(&object, 1);
    EXPECT_EQ(object.value, 11);
}

TEST_F(SpriteScriptTest, StopAndSignalCodesSetTheScriptFlags)
{
    struct Case {
        uint16_t code;
        uint8_t before, after;
        bool stops;
    };
    const Case cases[] = {
        {0xBE00, 0x3F, 0x3C, true},
        {0xBF00, 0x3F, 0x3D, true},
        {0x8203, 0x00, 0x20, false},
        {0x8200, 0x01, 0x05, false},
    };
    loadsequences({{0x0004, 10, cases[0].code},
                   {0x0004, 10, cases[1].code},
                   {0x0004, 10, cases[2].code, 11, 0x8100},
                   {0x0004, 10, cases[3].code, 11, 0x8100}});
    for (uint32_t n = 0; n < 4; n++) {
        SCOPED_TRACE(n);
        figure = {};
        SPR_setanimation(&object, n);
        object.scriptflags = cases[n].before;
        SPR_runscript(&object, 5);
        EXPECT_EQ(object.scriptflags, cases[n].after);
        if (cases[n].stops) {
            EXPECT_EQ(figure.script.sequence, 0u);
            EXPECT_EQ(figure.script.remaining, 1);
            EXPECT_EQ(figure.script.elapsed, 0);
            SPR_runscript(&object, 50); // nothing runs any more
            EXPECT_EQ(object.value, 10);
        } else {
            EXPECT_EQ(object.value, 11);
        }
    }
}

TEST_F(SpriteScriptTest, MovesAndHeadingsFollowTheView)
{
    constexpr int32_t ONE = 0xFFFF; // sine and cosine of a quarter turn's multiples
    struct Case {
        uint16_t code;
        bool flipped;
        uint16_t viewheading;
        int32_t dx, dy;
    };
    const Case cases[] = {
        {0x8502, false, 0, 2 * ONE * 16, 0},  // along the view: angle 0
        {0x8502, true, 0, -2 * ONE * 16, 0},  // flipped: angle 0x800
        {0x85FF, false, 1024, 0, ONE * 16},   // angle -1024, backwards
        {0x8703, false, 0, 0, -3 * ONE * 16}, // base 0xC00
        {0x8703, true, 0, 0, 3 * ONE * 16},   // base 0x400
        {0x8701, false, 1024, -ONE * 16, 0},  // 0xC00 - 0x400 = 0x800
        {0x88FE, true, 512, -2, 0},           // plain steps, never turned
        {0x8903, false, 512, 0, 3},
    };
    std::vector<std::vector<uint16_t>> sequences;
    for (const Case& c : cases)
        sequences.push_back({0x0004, c.code, 10, 0xBF00});
    loadsequences(sequences);
    Viewport view = {nullptr, 256, 256, 192, 0, 0, 256, 192};
    SPR_setview(&view);
    for (uint32_t n = 0; n < std::size(cases); n++) {
        SCOPED_TRACE(n);
        view.anglez = cases[n].viewheading;
        view.flags2 = cases[n].flipped ? VIEW_FLIPPED : 0;
        figure = {};
        object.x = 0x100000;
        object.y = -0x200000;
        SPR_setanimation(&object, n);
        SPR_runscript(&object, 1);
        EXPECT_EQ(object.x - 0x100000, cases[n].dx);
        EXPECT_EQ(object.y + 0x200000, cases[n].dy);
    }

    // Headings: the view's, plus 512 per step (4 more when flipped), plus 256.
    loadsequences({{0x0004, 0x8603, 10, 0xBF00}});
    for (bool flipped : {false, true}) {
        view.anglez = 100;
        view.flags2 = flipped ? VIEW_FLIPPED : 0;
        figure = {};
        SPR_setanimation(&object, 0);
        SPR_runscript(&object, 1);
        EXPECT_EQ(figure.script.heading, flipped ? 100 + 512 * 7 + 256 : 100 + 512 * 3 + 256);
    }
}

TEST_F(SpriteScriptTest, PlacementHandsTheOffsetToTheFigure)
{
    loadsequences({{0x0004, 0x9102, 0x03FF, 10, 0xBF00}});
    object.x = 0x10000;
    object.y = 0x20000;
    object.z = 0x30000;
    SPR_setanimation(&object, 0);
    SPR_runscript(&object, 1);
    // A sprite figure is not turned or scaled: (vector << 12) is added to its position.
    EXPECT_EQ(object.x, 0x10000 + (2 << 12));
    EXPECT_EQ(object.y, 0x20000 + (3 << 12));
    EXPECT_EQ(object.z, 0x30000 - (1 << 12));
    EXPECT_EQ(object.value, 10);
    EXPECT_EQ(figure.script.position, 3);
}

TEST_F(SpriteScriptTest, ARunGroupCarriesItsPhaseOver)
{
    // Sequence 0: run group 1, 4 frames of 3 ticks (12); sequence 1: the
    // same group, 4 frames of 2 (8); sequence 2: the group, no time at all.
    loadsequences({{0x0103, 20, 21, 22, 23, 0x8100},
                   {0x0102, 30, 31, 32, 33, 0x8100},
                   {0x0100, 40, 0xC000, 41, 0x8100},
                   {0x0004, 50, 0x8100}});
    SPR_setanimation(&object, 0);
    SPR_runscript(&object, 6);
    ASSERT_EQ(figure.script.elapsed, 6);
    object.scriptflags = 0;
    SPR_setanimation(&object, 1);
    EXPECT_EQ(figure.script.elapsed, 4);
    EXPECT_EQ(figure.script.animation, 1);
    EXPECT_EQ(object.scriptflags & SPR_STARTED, 0); // no fresh start
    // 4 ticks from the second code: 31 and 32 (2 each), then 33 begins.
    EXPECT_EQ(object.value, 33);
    EXPECT_EQ(figure.script.position, 4);
    EXPECT_EQ(figure.script.remaining, 2);

    // Starting the current sequence again changes nothing.
    const SpriteScript before = figure.script;
    SPR_setanimation(&object, 1);
    EXPECT_EQ(std::memcmp(&before, &figure.script, sizeof before), 0);

    // From a sequence of no time the next one starts fresh.
    SPR_setanimation(&object, 2);
    SPR_setanimation(&object, 1);
    EXPECT_EQ(figure.script.position, 0);
    EXPECT_EQ(figure.script.elapsed, 0);
    EXPECT_EQ(object.scriptflags & SPR_STARTED, SPR_STARTED);

    // Another group (none) starts fresh too.
    object.scriptflags = 0;
    SPR_runscript(&object, 3);
    SPR_setanimation(&object, 3);
    EXPECT_EQ(figure.script.elapsed, 0);
    EXPECT_EQ(figure.script.duration, 4);
    EXPECT_EQ(object.scriptflags & SPR_STARTED, SPR_STARTED);
}

TEST_F(SpriteScriptTest, ScriptsThatNeverTakeTimeEndWithAReport)
{
    loadsequences({{0x0004, 0x4000, 0x7123, 10, 0x8100}, // unknown codes, stepped over
                   {0x0000, 10, 11, 0x8100},             // frames of no time in a loop
                   {0x0004, 0x8100}});                   // a jump to itself
    SPR_setanimation(&object, 0);
    SPR_runscript(&object, 9);
    EXPECT_EQ(object.value, 10);
    EXPECT_NE(figure.script.sequence, 0u);
    SPR_runscript(&object, 4);
    auto taken = reports();
    EXPECT_EQ(std::count(taken.begin(), taken.end(), "SPR_runscript - UNKNOWN CODE 4000\n"), 1);
    EXPECT_EQ(taken.size(), 1u); // once a set

    for (uint32_t n = 1; n < 3; n++) {
        SCOPED_TRACE(n);
        figure = {};
        object.scriptflags = SPR_RUNNING;
        SPR_setanimation(&object, n);
        SPR_runscript(&object, 1);
        EXPECT_EQ(figure.script.sequence, 0u);
        EXPECT_EQ(object.scriptflags, SPR_RUNNING); // ended as 0xBF00 ends
        EXPECT_EQ(reports().size(), 1u);
    }
}

TEST_F(SpriteScriptTest, RandomAnimationsComeFromTheCategory)
{
    SpriteSetData set;
    const uint32_t ids[] = {0x050000, 0x070001, 0x050002, 0x050003, 0x070004, 0x060105};
    for (uint32_t id : ids)
        set.sequences.push_back({id, {0x0004, uint16_t(100 + (id & 0xFF)), 0x8100}});
    load({set});
    for (uint32_t seed : {1u, 77u, 123456u, 0xDEADBEEFu}) {
        RAND_setseed(seed);
        const uint32_t pick = RAND_range(3);
        RAND_setseed(seed);
        figure = {};
        EXPECT_EQ(SPR_setrandomanimation(&object, 5, 0), SPR_STARTEDRANDOM);
        const uint16_t chosen[] = {0, 2, 3};
        EXPECT_EQ(figure.script.animation, chosen[pick]);
        SPR_runscript(&object, 1);
        EXPECT_EQ(object.value, 100 + chosen[pick]);
    }
    EXPECT_EQ(SPR_setrandomanimation(&object, 9, 0), SPR_NOTSTARTED); // no such category
    EXPECT_EQ(SPR_setrandomanimation(&object, 6, 0), SPR_NOTSTARTED); // its only id is 261
    SPR_registers[0] = nullptr;
    EXPECT_EQ(SPR_setrandomanimation(&object, 5, 0), SPR_NOTSTARTED);
}

TEST_F(SpriteScriptTest, RegistersResolveSelectorsZeroToTwo)
{
    SpriteSetData a, b;
    a.sequences.push_back({0, {0x0004, 1, 0x8100}});
    b.sequences.push_back({0, {0x0004, 2, 0x8100}});
    b.sequences.push_back({1, {0x0004, 3, 0x8100}});
    const auto sets = load({a, b});
    SPR_registers[1] = sets[1];
    SPR_registers[2] = sets[0];
    EXPECT_EQ(SPR_setforid(0x0FF), sets[0]);
    EXPECT_EQ(SPR_setforid(0x101), sets[1]);
    EXPECT_EQ(SPR_setforid(0x2AB), sets[0]);
    EXPECT_EQ(SPR_setforid(0x300), nullptr);
    EXPECT_EQ(SPR_setforid(0x1000), nullptr);

    // A figure changes set with the selector; selector 3 keeps its own.
    SPR_setanimation(&object, 0x101);
    EXPECT_EQ(figure.script.set, sets[1]);
    SPR_runscript(&object, 1);
    EXPECT_EQ(object.value, 3);
    SPR_setanimation(&object, 0x300);
    EXPECT_EQ(figure.script.set, sets[1]);
    EXPECT_EQ(SPR_setset(&object, 0x3FF), 1u);
    EXPECT_EQ(figure.script.set, sets[1]);
    EXPECT_EQ(SPR_setset(&object, 0x000), 1u);
    EXPECT_EQ(figure.script.set, sets[0]);
    EXPECT_EQ(figure.script.sequence, 0u);
    EXPECT_EQ(SPR_setset(&object, 0x400), 0u);
    EXPECT_EQ(SPR_cachelookup(&object, 0x100, 0), SPR_NOTSTARTED);

    // A set of a sequence set ahead runs its sequence for a tick.
    SPR_setsequenceset(&object, sets[1], 0x300, 1);
    EXPECT_EQ(object.value, 2);
    EXPECT_EQ(figure.script.remaining, 4);
}

TEST_F(SpriteScriptTest, ALayerRunsTheScriptsOfItsFigures)
{
    loadsequences({{0x0002, 10, 11, 0x8100}});
    FigureInstance other = {};
    DisplayObject flat = {}, picture = {};
    flat.instance = &other;
    flat.type = SPR_FLAT;
    picture.type = 0;
    DisplayLayer layer = {};
    layer.first = &object;
    object.next = &flat;
    flat.next = &picture;
    SPR_setanimation(&object, 0);
    SPR_setanimation(&flat, 0);
    SPR_updatelayer(&layer, 3);
    EXPECT_EQ(object.value, 11);
    EXPECT_EQ(flat.value, 11);
    EXPECT_EQ(picture.value, 0);
}

TEST_F(SpriteScriptTest, DamagedSetsAreNotLoaded)
{
    SpriteSetData good;
    good.sequences.push_back({0, {0x0004, 0, 0x8100}});
    good.framewords = {0, 0, 0, 0, 0, 0, 0, 0};
    devdata::SpriteFrameData frame;
    frame.widthunit = 2;
    frame.height = 2;
    frame.pixels = std::vector<uint8_t>(8, 1);
    good.frames = {frame, frame};
    const std::vector<uint8_t> bytes = devdata::make_spriteset(good);
    auto put32 = [](std::vector<uint8_t> b, size_t at, uint32_t value) {
        for (int k = 0; k < 4; k++)
            b[at + k] = uint8_t(value >> (8 * k));
        return b;
    };
    const uint32_t sequences = BYTES_le32(bytes.data() + 12);
    const uint32_t frames = BYTES_le32(bytes.data() + 24);
    const uint32_t fixup = BYTES_le32(bytes.data() + 28);
    const std::vector<std::vector<uint8_t>> entries = {
        bytes,
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20),       // shorter than the header
        put32(bytes, 0, 0x12345678),                                   // no sprite set
        put32(bytes, 12, uint32_t(bytes.size())),                      // the sequence table outside
        put32(bytes, sequences, 0x1000000),                            // more sequences than fit
        put32(bytes, sequences + 8, uint32_t(bytes.size()) - 1),       // a sequence outside
        put32(bytes, frames, 0x10000),                                 // more frames than fit
        put32(bytes, fixup + 4, 0x00020001),                           // fix-up beyond the frames
        put32(bytes, 20, uint32_t(bytes.size()) + 2),                  // the frame words outside
        put32(bytes, frames + 4 + 16 + 8, uint32_t(bytes.size()) * 2), // pixels outside: loads
        put32(bytes, sequences + 8, uint32_t(bytes.size()) - 2),       // a sequence at the very end: loads
    };
    writeentries(entries);
    const SpriteSet* set = SPR_loadset(0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(SPR_loadset(0), set); // checked once, then found again
    EXPECT_EQ(set->sequencecount, 1u);
    EXPECT_EQ(set->framecount, 2u);
    EXPECT_EQ(set->fixedup, 1u);
    reports();
    for (int32_t n = 1; n <= 8; n++) {
        SCOPED_TRACE(n);
        EXPECT_EQ(SPR_loadset(n), nullptr);
        EXPECT_EQ(reports().size(), 1u);
    }
    const SpriteSet* outside = SPR_loadset(9);
    ASSERT_NE(outside, nullptr);
    SpriteFrame record;
    ASSERT_TRUE(SPR_frame(outside, 1, &record));
    EXPECT_EQ(record.pixels, nullptr);
    EXPECT_FALSE(SPR_frame(outside, 2, &record));
    uint16_t word = 0;
    EXPECT_TRUE(SPR_frameword(outside, 7, &word));
    EXPECT_FALSE(SPR_frameword(outside, outside->framewordcount, &word));
    EXPECT_EQ(SPR_loadset(40), nullptr); // no such entry
    reports();

    // A sequence that runs to the end of its set stops there.
    SPR_registers[0] = SPR_loadset(10);
    ASSERT_NE(SPR_registers[0], nullptr);
    SPR_setanimation(&object, 0);
    SPR_runscript(&object, 1);
    EXPECT_EQ(figure.script.sequence, 0u);
    EXPECT_EQ(reports(), std::vector<std::string>{"SPR_runscript - SEQUENCE RUNS OUT OF ITS SET\n"});
}

} // namespace
