// The render-state cache: the defaults, dirty bits and the hash, only changed
// states reaching the back end, the texture scale states, state lists and the
// texture-stage shifts.
#include "render_fixture.h"

#include "graphics/displaykind.h"
#include "graphics/texpage.h"
#include "support/image_fixtures.h"

#include <bit>
#include <cstring>
#include <vector>

namespace {

using namespace support;

// Checks how state changes travel: a set changes the current record, its dirty bits and its hash,
// a primitive takes the dirty states with it, and a flush sends them to the back end. The tests
// compare these records with the states and draws that the recording back end noted. settle()
// gives a clean start, and xorof() works the hash out afresh to check the one kept by the cache.
// State lists and stage shifts are tested on top of the same records.
class RenderStateTest : public RenderTest {};

// States are stored as 32-bit words, so a float state is compared by its bit pattern: 1.0f is
// 0x3F800000.
uint32_t f(float value)
{
    return std::bit_cast<uint32_t>(value);
}

// A primitive takes the dirty states with it: afterwards the record is clean.
void settle()
{
    // The recording is emptied last, so the draw and the states sent by this flush do not count in
    // the test that follows.
    triangle(vertex(1, 1), vertex(5, 1), vertex(1, 5));
    RENDER_flushall();
    recording.states.clear();
    recording.draws.clear();
}

// XOR takes no account of order, so a hash kept up to date one change at a time must equal this
// one worked out from all the values. A write that skips the hash shows up as a difference.
uint32_t xorof(const StateRecord& record)
{
    uint32_t hash = 0;
    for (uint32_t value : record.values)
        hash ^= value;
    return hash;
}

TEST_F(RenderStateTest, DefaultsAreTheDocumentedValues)
{
    ready();
    uint32_t expected[RENDER_STATES];
    // The first 52 states are 13 groups of four texture stages, and the four stages of a group
    // share a default. State 17 falls in group 17 / 4 = 4 and expects 255.
    const uint32_t groups[13] = {1, 1, 0, 1, 255, 0, f(-0.5f), 1, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, f(1.0f), f(1.0f)};
    for (uint32_t s = 0; s < 52; s++)
        expected[s] = groups[s / 4];
    // From state 52 on each state stands alone: state 53 takes singles[1], which is 4. The loop
    // runs to RENDER_STATES, so a state added there needs an entry here.
    const uint32_t singles[12] = {1, 4, 1, 0, 0, 1, 1, 0, 0xFFFFFFFFu, 0, f(1.0f), f(1.0f)};
    for (uint32_t s = 52; s < RENDER_STATES; s++)
        expected[s] = singles[s - 52];
    for (uint32_t s = 0; s < RENDER_STATES; s++) {
        SCOPED_TRACE(s);
        EXPECT_EQ(RENDER_current.values[s], expected[s]);
        EXPECT_EQ(recording.hardware[s], expected[s]);
    }
    EXPECT_EQ(RENDER_defaults.count, RENDER_STATES);
    EXPECT_EQ(RENDER_current.hash, xorof(RENDER_current));
}

TEST_F(RenderStateTest, AnEqualValueChangesNothingAndOnlyChangesAreSent)
{
    ready();
    // Without this, dirty bits left from the bring-up could hide whether the equal value below
    // marks anything.
    settle();
    uint32_t hash = RENDER_current.hash;
    RENDER_setstate(RS_DITHER, 1); // its value already
    EXPECT_EQ(RENDER_current.dirty[1], 0u);
    EXPECT_EQ(RENDER_current.hash, hash);

    RENDER_setstate(RS_DITHER, 0);
    RENDER_setstatef(RS_FOGVALUE, 0.25f);
    // The second dirty word covers states from 32 up, so a state's bit is its number less 32.
    // Equality, and not a mask, shows that no other state in the word was marked.
    EXPECT_EQ(RENDER_current.dirty[1], (1u << (RS_DITHER - 32)) | (1u << (RS_FOGVALUE - 32)));
    EXPECT_EQ(RENDER_current.hash, xorof(RENDER_current));
    triangle(vertex(1, 1), vertex(5, 1), vertex(1, 5));
    EXPECT_EQ(RENDER_current.dirty[1], 0u) << "a primitive takes the dirty states with it";
    RENDER_flushall();
    EXPECT_EQ(recording.states, (std::vector<RecordedState>{{RS_DITHER, 0}, {RS_FOGVALUE, f(0.25f)}}));

    // The same states again send nothing; a state set back sends itself only.
    recording.states.clear();
    triangle(vertex(1, 1), vertex(5, 1), vertex(1, 5));
    RENDER_flushall();
    EXPECT_TRUE(recording.states.empty());
    RENDER_setstate(RS_DITHER, 1);
    triangle(vertex(1, 1), vertex(5, 1), vertex(1, 5));
    RENDER_flushall();
    EXPECT_EQ(recording.states, (std::vector<RecordedState>{{RS_DITHER, 1}}));
    // One draw for each of the three triangles since settle(), as each was flushed by itself.
    EXPECT_EQ(recording.draws.size(), 3u);
    EXPECT_EQ(RENDER_applied.hash, xorof(RENDER_applied));
}

TEST_F(RenderStateTest, ATexturePageSetsTheScaleStates)
{
    ready();
    // 3.0 is no reciprocal of a whole page size, so it shows plainly whether the scales were
    // overwritten.
    RENDER_setstate(RS_USCALE, f(3.0f));
    RENDER_setstate(RS_VSCALE, f(3.0f));
    RENDER_setstate(RS_TEXTURE, RENDER_NOTEXTURE);
    EXPECT_EQ(RENDER_current.values[RS_USCALE], f(3.0f)) << "no page: the scales stay";
    EXPECT_EQ(RENDER_current.values[RS_VSCALE], f(3.0f));

    // A real page: software textures need no device.
    const uint8_t savedkind = DISP_kind;
    DISP_kind = 4;
    ASSERT_EQ(TEX_init(TEX_RESIDENTBUDGET), 1u);
    const PixelFormat source = support::image_format("a8 r8 g8 b8");
    Texture* texture = TEX_create(64, 32, 1, &source);
    ASSERT_NE(texture, nullptr);
    const uint32_t page = texture->page;
    uint32_t width = 0, height = 0;
    // The scales come from the size of the page, which need not be the 64x32 of the texture placed
    // on it. A page 256 wide would give a U scale of 1/256.
    ASSERT_EQ(TEX_pagesize(page, &width, &height), 1u);

    RENDER_setstate(RS_TEXTURE, page);
    EXPECT_EQ(RENDER_current.values[RS_TEXTURE], page);
    EXPECT_EQ(RENDER_current.values[RS_USCALE], f(1.0f / static_cast<float>(width)));
    EXPECT_EQ(RENDER_current.values[RS_VSCALE], f(1.0f / static_cast<float>(height)));
    // The scales changed as a side effect of setting the page, and they must go into the hash like
    // any other change.
    EXPECT_EQ(RENDER_current.hash, xorof(RENDER_current));
    // Another stage's page is not the drawn one and scales nothing.
    RENDER_setstate(RS_USCALE, f(3.0f));
    RENDER_setstate(RS_TEXTURE + 1, page);
    EXPECT_EQ(RENDER_current.values[RS_USCALE], f(3.0f));
    RENDER_setstate(RENDER_STATES, 1); // beyond the vector: ignored
    EXPECT_EQ(RENDER_current.hash, xorof(RENDER_current));

    // The texture goes before the texture system, and the display kind is put back last, so that
    // both are taken down under the kind they were made with.
    TEX_free(texture);
    TEX_shutdown();
    DISP_kind = savedkind;
}

TEST_F(RenderStateTest, StateListsReplaceAppendAndFill)
{
    StateList list;
    RENDER_statelistinit(&list);
    EXPECT_EQ(list.capacity, RENDER_STATES);
    EXPECT_EQ(RENDER_statelistset(&list, 5, 1), 1u);
    EXPECT_EQ(RENDER_statelistset(&list, 5, 2), 1u);
    EXPECT_EQ(list.count, 1u);
    EXPECT_EQ(list.pairs[0].value, 2u);
    // State 5 is in the list already and is replaced; the others are appended. The count therefore
    // ends at exactly RENDER_STATES and the list is full.
    for (uint32_t s = 0; s < RENDER_STATES; s++)
        RENDER_statelistset(&list, s, s);
    EXPECT_EQ(list.count, RENDER_STATES);
    // State 99 is not in the list and would need a new slot, whereas state 7 below reuses its own
    // and still succeeds.
    EXPECT_EQ(RENDER_statelistset(&list, 99, 1), 0u) << "full";
    EXPECT_EQ(RENDER_statelistset(&list, 7, 70), 1u) << "a state already there is replaced";
    EXPECT_EQ(list.count, RENDER_STATES);

    ready();
    settle();
    StateList some;
    RENDER_statelistinit(&some);
    RENDER_statelistset(&some, RS_CULL, 2);
    RENDER_statelistset(&some, RS_DITHER, 1); // its value already
    RENDER_statelistapply(&some);
    EXPECT_EQ(RENDER_current.values[RS_CULL], 2u);
    // Applying a list skips equal values just as a single set does: the dither entry leaves no
    // bit, and only the cull bit is there.
    EXPECT_EQ(RENDER_current.dirty[1], 1u << (RS_CULL - 32));
}

TEST_F(RenderStateTest, StagesShiftUpAndDown)
{
    ready();
    // Give each stage of each group a value of its own.
    for (uint32_t s = 0; s < 52; s++)
        RENDER_setstate(s, 1000 + s);
    // The loop above stops before the stage count, which is still at its default of 1.
    RENDER_popstage();
    EXPECT_EQ(RENDER_current.values[0], 1000u) << "one stage: nothing to pop";

    RENDER_pushstage();
    EXPECT_EQ(RENDER_current.values[RS_STAGES], 2u);
    for (uint32_t group = 0; group < 13; group++) {
        SCOPED_TRACE(group);
        // A push moves each active stage up by one and leaves stage 0 as it was. Group 0 goes from
        // 1000, 1001, 1002 to 1000, 1000, 1002: stage 2 was not in use and is not touched.
        EXPECT_EQ(RENDER_current.values[group * 4], 1000 + group * 4) << "stage 0 keeps its value";
        EXPECT_EQ(RENDER_current.values[group * 4 + 1], 1000 + group * 4);
        EXPECT_EQ(RENDER_current.values[group * 4 + 2], 1000 + group * 4 + 2);
    }
    auto texturestages = [] {
        const uint32_t* v = &RENDER_current.values[RS_TEXTURE];
        return std::vector<uint32_t>{v[0], v[1], v[2], v[3]};
    };
    // A new value in stage 0 makes the shifts visible. The group holds 9, 1036, 1038, 1039 before
    // the push; 1036 moves to stage 2, 9 is copied to stage 1, and 1039 stays.
    RENDER_setstate(RS_TEXTURE, 9);
    RENDER_pushstage();
    EXPECT_EQ(texturestages(), (std::vector<uint32_t>{9, 9, 1036, 1039}));
    RENDER_pushstage();
    EXPECT_EQ(texturestages(), (std::vector<uint32_t>{9, 9, 9, 1036}));
    EXPECT_EQ(RENDER_current.values[RS_STAGES], 4u);
    StateRecord before = RENDER_current;
    RENDER_pushstage();
    // The whole record is compared, so the dirty bits and the hash must be unchanged too.
    EXPECT_EQ(std::memcmp(&before, &RENDER_current, sizeof before), 0) << "four stages: nothing to push";

    RENDER_popstage();
    EXPECT_EQ(RENDER_current.values[RS_STAGES], 3u);
    // A pop moves each stage down by one: 9, 9, 9, 1036 becomes 9, 9, 1036, 1036, because nothing
    // lies above stage 3 to replace its value.
    EXPECT_EQ(texturestages(), (std::vector<uint32_t>{9, 9, 1036, 1036})) << "the top stage keeps its value";
    RENDER_popstage();
    EXPECT_EQ(RENDER_current.values[RS_STAGES], 2u);
    EXPECT_EQ(texturestages(), (std::vector<uint32_t>{9, 1036, 1036, 1036}));
    EXPECT_EQ(RENDER_current.hash, xorof(RENDER_current));
}

} // namespace
