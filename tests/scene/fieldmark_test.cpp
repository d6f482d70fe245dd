// Field marks and edge pointers: the regions of each surface, the centre
// circle, the full block, the draw range, and the arrow placement.
#include "modelfixture.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "scene/edge.h"
#include "scene/fieldmark.h"
#include "scene/hw/edgeimage.h"

namespace {

using namespace scenetest;

// Sixteen whole field units to the yard. FIELD_addmark() takes such 16.16 positions, while
// FIELD_findregion() and a stored mark use whole units.
constexpr int32_t YARD = 16 << 16; // a yard as a 16.16 field position

// A 16-bit 32 x 16 picture (a sheet of 4 x 2 variants of 8 x 8).
std::vector<uint8_t> sheet()
{
    // A ten-byte header comes first, with the width at byte 4, the height at 6 and the depth at 8,
    // each low byte first. The 512 pixels follow at two bytes each.
    std::vector<uint8_t> out(10, 0);
    BYTES_putle16(out.data() + 4, 32);
    BYTES_putle16(out.data() + 6, 16);
    BYTES_putle16(out.data() + 8, 16);
    for (uint32_t i = 0; i < 32 * 16; ++i) {
        out.push_back(0x00);
        out.push_back(0xFC);
    }
    return out;
}

class FieldMarkTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Kind, variant and orientation of a mark are drawn at random, so a fixed seed makes each
        // run the same.
        RAND_setseed(99);
        // The mark pictures are entries 27 to 34, so the archive needs 35 members, with the first
        // 27 left empty.
        std::vector<devdata::ArchiveMember> members(35, devdata::stored_member({}));
        for (int e = 27; e <= 34; ++e)
            members[size_t(e)] = devdata::stored_member(sheet());
        put("holding.dat", devdata::make_archive(members).bytes);
        FIELD_archive = ARC_open("holding.dat", 35 * devdata::ARCHIVE_ENTRYBYTES);
        ASSERT_NE(FIELD_archive, ARC_NONE);
        savedcurrent = VIEW_current;
        VIEW_current = &view;
        // Gives the view the fixture's ordering table, where the drawn marks are looked up.
        view.table = table;
    }
    void TearDown() override
    {
        // The marks are stopped while their archive and the fixture's graphics are still there.
        // The global handle is cleared because the archive does not outlast the test.
        FIELD_marksstop();
        FIELD_archive = ARC_NONE;
        VIEW_current = savedcurrent;
        ModelFixture::TearDown();
    }

    void start(const FieldMarkRegion* regions, uint32_t count)
    {
        // Stopping first drops the marks of the table before, and the new table must be set before
        // the start. FIELD_findregion() returns addresses inside the table, so it is used in place
        // and must stay alive meanwhile.
        FIELD_marksstop();
        FIELD_setfxtable(regions, count);
        FIELD_marksstart();
    }

    Viewport* savedcurrent = nullptr;
};

TEST_F(FieldMarkTest, TurfAndTheCentreCircleTakeNoMarks)
{
    start(FIELD_turf, 1);
    for (int i = 0; i < 50; ++i)
        FIELD_addmark(int32_t(RAND_range(40)) * YARD - 20 * YARD, int32_t(RAND_range(100)) * YARD - 50 * YARD, 8);
    EXPECT_EQ(FIELD_markcount(), 0u);
    const FieldMarkRegion* grasses[] = {FIELD_grass, FIELD_grasssnow, FIELD_grassrain, FIELD_turfsnow};
    for (const FieldMarkRegion* table : grasses) {
        start(table, 5);
        // Positions within four yards of the centre on both axes, where each grass table has to
        // refuse marks.
        for (int i = 0; i < 50; ++i)
            FIELD_addmark(int32_t(RAND_range(8 * YARD)) - 4 * YARD, int32_t(RAND_range(8 * YARD)) - 4 * YARD, 8);
        EXPECT_EQ(FIELD_markcount(), 0u);
    }
}

TEST_F(FieldMarkTest, RegionsPickTheirKinds)
{
    start(FIELD_grassrain, 5);
    EXPECT_EQ(FIELD_findregion(0, 0), &FIELD_grassrain[0]);
    EXPECT_EQ(FIELD_findregion(0, 500), &FIELD_grassrain[1]);
    EXPECT_EQ(FIELD_findregion(0, -500), &FIELD_grassrain[2]);
    EXPECT_EQ(FIELD_findregion(300, 0), &FIELD_grassrain[3]);
    EXPECT_EQ(FIELD_findregion(390, 900), &FIELD_grassrain[4]);
    // The regions end between x = 390 and x = 401, and a point outside them all has no region.
    EXPECT_EQ(FIELD_findregion(401, 0), nullptr);
    // In the end box only kind 3 is made, in the middle box kinds 2 and 3.
    for (int i = 0; i < 40; ++i)
        FIELD_addmark(0, 500 << 16, 8);
    for (uint32_t i = 0; i < FIELD_markcount(); ++i)
        EXPECT_EQ(FIELD_mark(i)->kind, 3u);
    // Not each try leaves a mark, so only a lower limit is checked. It also keeps the loop above
    // from passing with no marks at all.
    EXPECT_GT(FIELD_markcount(), 5u);
    const FieldMark* mark = FIELD_mark(0);
    EXPECT_EQ(mark->y, 500);
    EXPECT_EQ(mark->key, 3);
    EXPECT_LT(mark->orientation, 4);
    // The sheet's variants are 8 texels wide, so a mark's u lies a multiple of 8 from the
    // picture's left edge.
    EXPECT_EQ((mark->u - FIELD_images[3].u) % 8, 0);
}

TEST_F(FieldMarkTest, TheBlockHoldsAHundredAndTwentySeven)
{
    // One region wide enough for the positions used, with chances that let each call make a mark,
    // so the counts below are exact.
    const FieldMarkRegion always[1] = {{0, 0, 4000, 4000, 1, 2, {{0, 255}, {255, 255}, {0, 0}, {0, 0}}}};
    start(always, 1);
    for (int i = 0; i < 127; ++i)
        FIELD_addmark(100 << 16, 0, 6);
    EXPECT_EQ(FIELD_markcount(), 127u);
    // The 128th mark is dropped and the count stays, rather than the block growing.
    FIELD_addmark(100 << 16, 0, 6);
    EXPECT_EQ(FIELD_markcount(), 127u);
}

TEST_F(FieldMarkTest, AMarkDrawsOnlyInItsDepthRange)
{
    const FieldMarkRegion always[1] = {{0, 0, 4000, 4000, 1, 2, {{0, 255}, {255, 255}, {0, 0}, {0, 0}}}};
    start(always, 1);
    FIELD_addmark(0, 0, 6);
    struct Case {
        int32_t distance; // camera distance from the ground, world units
        bool drawn;
    };
    for (const Case& c : {Case{100, false}, Case{500, true}, Case{4000, false}}) {
        // An empty table for each distance, so that the packet count belongs to this case alone.
        freshtable();
        // Looking straight down from the distance.
        Matrix m = {{65536, 0, 0, 0, -65536, 0, 0, 0, -65536, 0, 0, c.distance << 16}};
        MTX_load(&m);
        FIELD_drawmarks(nullptr);
        EXPECT_EQ(packets(FIELD_MARKBUCKET).size(), c.drawn ? 1u : 0u) << c.distance;
    }
}

TEST(EdgePlace, TheNineRegions)
{
    const EdgeBox box = {100, 100, 540, 380};
    struct Case {
        int32_t x, y;
        uint32_t direction;
        int32_t ax, ay;
    };
    // The arrow moves in from the edge by a part of the overshoot: a quarter at the top, an eighth
    // at the sides and a sixteenth at the bottom, at most 16. The point (20, 400) is 80 left of
    // the box and 20 below it, so the arrow moves 80 / 8 = 10 and 20 / 16 = 1. Directions count
    // clockwise from 0 at the top.
    const Case cases[] = {
        {300, 50, 0, 300, 100 + 12},    // above: (T - y) / 4
        {300, -1000, 0, 300, 100 + 16}, // limited to a quarter of the width
        {2000, -1000, 1, 540 - 16, 100 + 16}, {700, 200, 2, 540 - 16, 200},      {560, 400, 3, 540 - 2, 380 - 1},
        {300, 480, 4, 300, 380 - 6},          {20, 400, 5, 100 + 10, 380 - 1},   {60, 200, 6, 100 + 5, 200},
        {-900, -900, 7, 100 + 16, 100 + 16},  {300, 200, EDGE_INSIDE, 300, 200},
    };
    for (const Case& c : cases) {
        int32_t ax = 0, ay = 0;
        EXPECT_EQ(EDGE_place(c.x, c.y, box, 16, &ax, &ay), c.direction) << c.x << "," << c.y;
        // For a point inside, only the returned direction is checked, as no arrow is drawn there.
        if (c.direction == EDGE_INSIDE) continue;
        EXPECT_EQ(ax, c.ax) << c.x << "," << c.y;
        EXPECT_EQ(ay, c.ay) << c.x << "," << c.y;
    }
}

} // namespace

namespace {

// 64 x 96 pointer pictures at 8 bits: five cells of 32 x 32.
std::vector<uint8_t> pointerpicture()
{
    std::vector<uint8_t> out(10, 0);
    BYTES_putle16(out.data() + 4, 64);
    BYTES_putle16(out.data() + 6, 96);
    out[8] = 8;
    // The size includes the ten header bytes, so the pixels are 6144 bytes of index 1. The next
    // line adds 256 palette entries of two bytes.
    out.resize(10 + 64 * 96, 1);
    out.resize(out.size() + 512, 0xFF);
    return out;
}

class EdgePointerTest : public FieldMarkTest {
protected:
    void SetUp() override
    {
        FieldMarkTest::SetUp();
        ASSERT_NE(openmodels({{}, pointerpicture()}), ARC_NONE);
        EDGE_loadimage(archive, 1);
        ASSERT_NE(EDGE_image, nullptr);
        ASSERT_NE(EDGE_image->texture, nullptr);
        // The target serves only as a position to point at, so a second object of the same type
        // will do.
        pointer = OBJ_create(layer, EDGE_TYPE, nullptr);
        target = OBJ_create(layer, EDGE_TYPE, nullptr);
        SCENE_setpointertarget(pointer, target);
        EDGE_setbox(pointer, 100, 80);
    }
    void TearDown() override
    {
        // The picture's texture is freed before the base class takes down what it was loaded with.
        EDGE_freeimage();
        FieldMarkTest::TearDown();
    }

    std::vector<RenderPacket*> draw()
    {
        // Tests draw more than once, and packets of an earlier call would otherwise be counted
        // again.
        freshtable();
        EDGE_drawcallback(pointer);
        return packets(1);
    }

    DisplayObject* pointer = nullptr;
    DisplayObject* target = nullptr;
};

TEST_F(EdgePointerTest, ATargetBehindTheCameraPointsDown)
{
    // Stack A is the identity: the ground point lies at depth 0.
    const auto drawn = draw();
    ASSERT_EQ(drawn.size(), 1u);
    const EdgePointer* p = static_cast<EdgePointer*>(pointer->instance);
    EXPECT_EQ(p->x, 320);
    // The numbers are (480 + 50 - 400) / 16 = 8 after truncation, so the arrow stands at 400 - 8 =
    // 392.
    EXPECT_EQ(p->y, 240 + 160 - 8); // (height + 50 - bottom) / 16 = 8 above the box's bottom
    const auto* quad = reinterpret_cast<PacketTexGouraudQuad*>(drawn[0]);
    EXPECT_EQ(quad->colours[0].alpha, 170);
    EXPECT_LT(quad->points[0].u, quad->points[1].u); // direction 4: cell 4 as it stands
}

TEST_F(EdgePointerTest, LeftDirectionsUseMirroredCells)
{
    // Looking down from 1000 above: a target far to the left is off the box's left edge.
    Matrix m = {{65536, 0, 0, 0, 65536, 0, 0, 0, -65536, 0, 0, 1000 << 16}};
    MTX_load(&m);
    // Only x changes, so the target leaves the box through its left side alone.
    target->x = -400 << 16;
    const auto drawn = draw();
    ASSERT_EQ(drawn.size(), 1u);
    const auto* quad = reinterpret_cast<PacketTexGouraudQuad*>(drawn[0]);
    // The left-hand pointer is the right-hand cell drawn backwards: u falls from the first corner
    // to the second.
    EXPECT_GT(quad->points[0].u, quad->points[1].u);
    target->x = 0;
    EXPECT_TRUE(draw().empty()); // inside the box
}

} // namespace
