// Field surfaces: the grid and origin of a map, the mirror steps and the
// texture corners, tile numbers, the clipped quad, the footprint limit, the
// fade lines, and surfaces whose items are bad.
#include "devdata/tileset_writer.h"
#include "modelfixture.h"
#include "onfield/camera.h"
#include "scene/fieldmap.h"

#include <cmath>

namespace {

using namespace scenetest;

// Entry 0 is left as an empty member, so a lookup that mixed up the numbers would find nothing to
// load there.
constexpr uint16_t MAP = 1, TILES = 2, PALETTE = 3;

// Tests call openset() before create(), because the create record carries the archive handle, and
// camera() before drawgrid(), because the grid is drawn through the matrix on the stack at that
// moment.
class FieldMapTest : public ModelFixture {
protected:
    void TearDown() override
    {
        // VIEW_current is a global that points into this fixture, so it must be put back before
        // the fixture goes away.
        VIEW_current = savedcurrent;
        ModelFixture::TearDown();
    }

    // "igt.dat" with the map, the tile images and a palette as entries 1-3.
    void openset(const std::vector<uint8_t>& map, const std::vector<uint8_t>& tiles,
                 const std::vector<uint8_t>& palette = devdata::make_tilepalette({0, 0x7FFF, 0x001F, 0x03E0}))
    {
        std::vector<devdata::ArchiveMember> members(4, devdata::stored_member({}));
        members[MAP] = devdata::stored_member(map);
        members[TILES] = devdata::stored_member(tiles);
        members[PALETTE] = devdata::stored_member(palette);
        put("igt.dat", devdata::make_archive(members).bytes);
        // The second argument is the size of the directory in bytes. It has to cover the four
        // members built above.
        archive = ARC_open("igt.dat", 4 * devdata::ARCHIVE_ENTRYBYTES);
        // A failed ASSERT in a helper leaves only the helper, so the calling test would still go
        // on to create().
        ASSERT_NE(archive, ARC_NONE);
    }

    // Four 8 x 8 tiles of one index each.
    static std::vector<uint8_t> fourtiles()
    {
        // Tile t is 64 pixels of index t, so the four tiles take 256 bytes in order of their
        // number.
        std::vector<uint8_t> pixels;
        for (uint8_t t = 0; t < 4; ++t)
            pixels.insert(pixels.end(), 64, t);
        return devdata::make_tileimages8(4, 8, 8, pixels);
    }

    // Keeps the new object in the fixture's object field, where tests find it for calls that take
    // the object and not the surface. A second call replaces the pointer without destroying the
    // first object.
    FieldSurface* create(uint16_t flags = 0, uint16_t cellwidth = 100, uint16_t cellheight = 60,
                         DisplayObject* source = nullptr)
    {
        // The record is filled by position, so a change in the field order of FieldMapCreate must
        // be followed here. The last three values are the red, green and blue that the fade lines
        // use.
        FieldMapCreate record = {15360,   cellwidth, cellheight, {32, 32}, archive, MAP, TILES,
                                 PALETTE, flags,     source,     0,        0,       0};
        object = OBJ_create(layer, FMAP_TYPE, &record);
        EXPECT_NE(object, nullptr);
        return object ? FMAP_instance(object) : nullptr;
    }

    // The camera: height h above the ground, turned by yaw about the vertical,
    // looking along the field, the view distance offset by forward.
    void camera(float yaw, float height, float forward)
    {
        const float c = std::cos(yaw), s = std::sin(yaw);
        auto fix = [](float f) { return int32_t(std::lround(f * 65536.0f)); };
        // Each group of three is where a field axis goes in camera space, and the last group is
        // the translation. With yaw 0 field x stays x, field y becomes depth, and up becomes -y
        // because screen y grows downwards. The ground then lies height below the eye, and the
        // point y = 0 has the depth forward.
        Matrix m = {{fix(c), 0, fix(-s), fix(s), 0, fix(c), 0, fix(-1.0f), 0, 0, fix(height), fix(forward)}};
        MTX_load(&m);
    }

    std::vector<std::vector<ScreenVertex>> drawgrid(FieldSurface* s, const FieldFootprint* fp, uint32_t* count)
    {
        // Flushing before the clear sends anything still batched into the old recording, and the
        // second flush below brings out this grid's own batch. Without both, draws of two calls
        // would mix.
        RENDER_flushall();
        support::recording.draws.clear();
        // The conversion to float works on a pushed copy, so the fixed-point camera is still on
        // the stack for a second drawgrid() in the same test.
        MTX_push();
        MTX_tofloat();
        *count = FMAP_drawgrid(s, fp);
        MTX_pop();
        RENDER_flushall();
        return support::recording.draws;
    }

    void SetUp() override
    {
        ModelFixture::SetUp();
        savedcurrent = VIEW_current;
        VIEW_current = &view;
    }

    DisplayObject* object = nullptr;
    Viewport* savedcurrent = nullptr;
};

TEST_F(FieldMapTest, AOneCellMapHasFourVerticesAboutTheOrigin)
{
    openset(devdata::make_tilemap(1, 1, {2}), fourtiles());
    FieldSurface* s = create(0, 101, 61);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, FMAP_TILEMAP);
    EXPECT_EQ(s->vertexcolumns, 2u);
    EXPECT_EQ(s->vertexrows, 2u);
    // Half the size, truncated, to the left and above: 101 / 2 = 50 and 61 / 2 = 30. The odd unit
    // falls on the far side, so the last vertex is at -50 + 101 = 51 and -30 + 61 = 31.
    EXPECT_EQ(s->originx, -50);
    EXPECT_EQ(s->originy, -30);
    EXPECT_EQ(s->opacity, 255);
    EXPECT_EQ(s->tilecount, 4);
    // Four tiles are counted, yet entry 4 can be read: the table holds one more entry behind the
    // last tile.
    EXPECT_EQ(s->tiles[4].x, 255);
    EXPECT_FLOAT_EQ(s->vertices[3].x, 51.0f);
    EXPECT_FLOAT_EQ(s->vertices[3].y, 31.0f);
    // Moving the origin alone does not move the vertices. FMAP_flatten() computes them again from
    // it and stores its argument in mode, while FMAP_setmode() writes mode2.
    s->originx = 1000;
    FMAP_flatten(object, 7);
    EXPECT_EQ(s->mode, 7u);
    EXPECT_FLOAT_EQ(s->vertices[0].x, 1000.0f);
    FMAP_setalpha(object, 90);
    FMAP_setmode(object, 3);
    EXPECT_EQ(s->opacity, 90);
    EXPECT_EQ(s->mode2, 3u);
}

TEST_F(FieldMapTest, MirrorFlagsTurnTheMapEndForEnd)
{
    struct Case {
        uint32_t columns, rows;
        uint16_t flags;
        std::vector<uint16_t> in, out;
    };
    // 0x4000 reverses the columns and 0x8000 the rows, and the flags are also exclusive-ored into
    // each cell, so a cell that was already mirrored loses that bit: 0x4001 with 0xC000 becomes
    // 0x8001. The odd sizes check that a cell in the middle, which trades places with itself, is
    // changed once and not twice.
    const Case cases[] = {
        {2, 2, 0xC000, {1, 2, 3, 4}, {0xC004, 0xC003, 0xC002, 0xC001}},
        {3, 1, 0x4000, {1, 2, 3}, {0x4003, 0x4002, 0x4001}},
        {1, 3, 0x8000, {1, 2, 3}, {0x8003, 0x8002, 0x8001}},
        {3,
         3,
         0xC000,
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {0xC009, 0xC008, 0xC007, 0xC006, 0xC005, 0xC004, 0xC003, 0xC002, 0xC001}},
        {2, 1, 0xC000, {0x4001, 2}, {0xC002, 0x8001}},
        {2, 2, 0, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // The cells are turned in place, so the table's input is copied first.
        std::vector<uint16_t> cells = c.in;
        FMAP_mirrorcells(cells.data(), c.columns, c.rows, c.flags);
        EXPECT_EQ(cells, c.out) << c.columns << "x" << c.rows << " flags " << c.flags;
    }
}

TEST_F(FieldMapTest, CellCornersFollowTheMirrorBitsAndTheTileBits)
{
    // Tile 1 in four mirror codes, and once with bits 10-13 set.
    openset(devdata::make_tilemap(5, 1, {1, 0x4001, 0x8001, 0xC001, 0x3C01}), fourtiles());
    FieldSurface* s = create();
    ASSERT_NE(s, nullptr);
    const FieldTile& t = s->tiles[1];
    // Across, the corners are drawn in by half a texel, and down they are pushed out by half a
    // texel. A tile at x 0, y 8 runs from u 0.5 to 7.5 and from v 7.5 to 16.5.
    const float u0 = t.x + 0.5f, u1 = t.x + 8 - 0.5f, v0 = t.y - 0.5f, v1 = t.y + 8 + 0.5f;
    struct Want {
        float u[4], v[4];
    };
    // Corners go round the cell: top left, top right, bottom right, bottom left. 0x4000 swaps the
    // u values and 0x8000 the v values. The last row equals the first because bits 10-13 belong
    // neither to the tile number nor to the mirror code.
    const Want want[] = {
        {{u0, u1, u1, u0}, {v0, v0, v1, v1}}, {{u1, u0, u0, u1}, {v0, v0, v1, v1}},
        {{u0, u1, u1, u0}, {v1, v1, v0, v0}}, {{u1, u0, u0, u1}, {v1, v1, v0, v0}},
        {{u0, u1, u1, u0}, {v0, v0, v1, v1}},
    };
    for (int i = 0; i < 5; ++i) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(s->celluv[i].u[k], want[i].u[k]) << i << " corner " << k;
            EXPECT_FLOAT_EQ(s->celluv[i].v[k], want[i].v[k]) << i << " corner " << k;
        }
        EXPECT_EQ(s->celluv[i].page, t.page);
    }
}

TEST_F(FieldMapTest, SixteenBitTilesLoad)
{
    openset(devdata::make_tilemap(1, 1, {0}), devdata::make_tileimages16(1, 4, 4, std::vector<uint16_t>(16, 0xFC00)));
    FieldSurface* s = create();
    ASSERT_NE(s, nullptr);
    // The depth comes from the tile item, since the create record has no field for it.
    EXPECT_EQ(s->depth, 16);
    ASSERT_NE(s->tiles, nullptr);
    EXPECT_NE(s->tiles[0].texture, nullptr);
}

TEST_F(FieldMapTest, BadItemsMakeAnEmptySurfaceWithAReport)
{
    // In every case the object is still made, but with no columns and no tiles, which is what lets
    // the draw pass over it without a special check by the caller.
    struct Case {
        const char* name;
        std::vector<uint8_t> map, tiles;
        uint16_t cellwidth;
    };
    std::vector<uint8_t> shorttiles = fourtiles();
    // One byte fewer than the header's count and size call for.
    shorttiles.resize(shorttiles.size() - 1);
    std::vector<uint8_t> depth4 = fourtiles();
    // Byte 6 of the tile item holds the depth. The loader takes 8 and 16.
    depth4[6] = 4;
    const Case cases[] = {
        {"short map", devdata::make_tilemap(2, 2, {0, 0, 0}), fourtiles(), 100},
        {"short tiles", devdata::make_tilemap(1, 1, {0}), shorttiles, 100},
        {"depth 4", devdata::make_tilemap(1, 1, {0}), depth4, 100},
        {"empty map", {}, fourtiles(), 100},
        {"cell width 0", devdata::make_tilemap(1, 1, {0}), fourtiles(), 0},
    };
    for (const Case& c : cases) {
        openset(c.map, c.tiles);
        // Takes away the reports of earlier cases, so the check below sees only what this create()
        // reports.
        reports();
        FieldSurface* s = create(0, c.cellwidth);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->columns, 0u) << c.name;
        EXPECT_EQ(s->tiles, nullptr) << c.name;
        EXPECT_FALSE(reports().empty()) << c.name;
        uint32_t count = 0;
        EXPECT_TRUE(drawgrid(s, nullptr, &count).empty()) << c.name;
        // Each round makes a new archive under the same name, so the surface and the handle must
        // be released before the fields are overwritten.
        OBJ_destroy(layer, object);
        ARC_close(archive);
    }
}

TEST_F(FieldMapTest, ATileNumberPastTheTilesIsNotDrawn)
{
    // With four tiles the numbers run from 0 to 3, so 4 is the first one out of range.
    openset(devdata::make_tilemap(2, 1, {3, 4}), fourtiles());
    FieldSurface* s = create();
    ASSERT_NE(s, nullptr);
    camera(0.0f, 300.0f, 1000.0f);
    uint32_t count = 0;
    const auto draws = drawgrid(s, nullptr, &count);
    // The count is of grid vertices, (2 + 1) x (1 + 1) = 6, and includes those of the cell that is
    // left out.
    EXPECT_EQ(count, 6u);
    ASSERT_EQ(draws.size(), 1u);
}

TEST_F(FieldMapTest, AQuadClippedToFiveVerticesIsATriangleAndAQuad)
{
    openset(devdata::make_tilemap(1, 1, {0}), fourtiles());
    FieldSurface* s = create(0, 200, 200);
    ASSERT_NE(s, nullptr);
    // Turned by 45 degrees, one corner of the cell lies behind the near plane.
    camera(float(M_PI / 4), 30.0f, 200.0f);
    // The corners at 100 units from the middle have depths of about 59, 200, 200 and 341. Cutting
    // off one corner puts two new vertices in its place, which makes five out of four.
    uint32_t count = 0;
    drawgrid(s, nullptr, &count);
    const std::vector<ScreenVertex> v = support::recording.vertices();
    // Three vertices for the triangle and six for the quad.
    ASSERT_EQ(v.size(), 9u);
    // The quad 2, 3, 4, 0 goes out as the triangles (2, 3, 4) and (0, 2, 4):
    // it shares the triangle's vertices 2 and 0.
    EXPECT_FLOAT_EQ(v[3].x, v[2].x);
    EXPECT_FLOAT_EQ(v[3].y, v[2].y);
    EXPECT_FLOAT_EQ(v[6].x, v[0].x);
    EXPECT_FLOAT_EQ(v[6].y, v[0].y);
    for (const ScreenVertex& p : v)
        EXPECT_EQ(p.colour, 0xFFFFFFFFu);
}

TEST_F(FieldMapTest, TheFootprintStaysWithinTheViewRangeAndLimitsTheCells)
{
    // A 96 x 48 map of 100-unit cells, seen from 300 above looking along y.
    openset(devdata::make_tilemap(96, 48, std::vector<uint16_t>(96 * 48, 0)), fourtiles());
    FieldSurface* s = create(0, 100, 100);
    ASSERT_NE(s, nullptr);
    s->viewrange = 1000;
    camera(0.0f, 300.0f, 0.0f);
    const float screen[4] = {-330.0f, -250.0f, 660.0f, 500.0f};
    const FieldFootprint fp = FMAP_groundfootprint(screen, s->viewrange);
    // The camera looks level, so rays at or above the horizon never meet the ground. The view
    // range is what keeps the footprint finite.
    EXPECT_GE(fp.x, -1000);
    EXPECT_GE(fp.y, -1000);
    EXPECT_LE(fp.x + fp.width, 1000);
    EXPECT_LE(fp.y + fp.height, 1000);
    uint32_t all = 0, under = 0;
    drawgrid(s, nullptr, &all);
    drawgrid(s, &fp, &under);
    EXPECT_EQ(all, 97u * 49u);
    // The 3 covers the cells cut at both ends and the closing vertex. A width of 199 gives 1 + 3 =
    // 4: it can touch three cells, which have four vertex columns.
    const uint32_t columns = uint32_t(fp.width) / 100 + 3, rows = uint32_t(fp.height) / 100 + 3;
    EXPECT_LE(under, columns * rows);
    // Keeps an empty grid from passing the upper limit.
    EXPECT_GT(under, 0u);
}

// The tests load the matrix first and then call fade(), which creates the object and runs the
// callback under it.
class FadeLineTest : public FieldMapTest {
protected:
    // The lines one run of the fade-line callback draws.
    std::vector<std::vector<ScreenVertex>> fade()
    {
        // FMAP_FADE needs no archive, map or cell size. The colour 10, 20, 30 comes back in the
        // vertices as 0x0A141E.
        FieldMapCreate record = {15360, 0, 0, {0, 0}, ARC_NONE, 0, 0, 0, FMAP_FADE, nullptr, 10, 20, 30};
        object = OBJ_create(layer, FMAP_TYPE, &record);
        RENDER_flushall();
        support::recording.draws.clear();
        FMAP_fadecallback(object);
        RENDER_flushall();
        std::vector<std::vector<ScreenVertex>> lines;
        // One recorded draw can hold several lines, so it is cut into groups of six vertices.
        for (const auto& draw : support::recording.draws)
            for (size_t i = 0; i + 5 < draw.size(); i += 6) // a band of two triangles
                lines.push_back({draw.begin() + ptrdiff_t(i), draw.begin() + ptrdiff_t(i + 6)});
        return lines;
    }
};

TEST_F(FadeLineTest, WithoutACameraRecordEveryLineIsDrawn)
{
    // High above midfield looking straight down: every point lies below.
    Matrix m = {{65536, 0, 0, 0, -65536, 0, 0, 0, -65536, 0, 0, 6000 << 16}};
    MTX_load(&m);
    const auto lines = fade();
    ASSERT_EQ(lines.size(), 4u * 21u);
    for (size_t k = 0; k < lines.size(); ++k) {
        // Each of the four strips runs through the line indices 40, 38, ... 0, which are 21 lines.
        const uint32_t i = 40 - 2 * uint32_t(k % 21);
        // The sum is cut to eight bits: index 40 gives 2 x 215 + 64 = 494, stored as 238, and
        // index 0 gives 574, stored as 62.
        EXPECT_EQ(lines[k][0].colour >> 24, (2 * (255 - i) + 64) & 0xFF) << k;
        EXPECT_EQ(lines[k][0].colour & 0xFFFFFF, 0x0A141Eu);
    }
}

TEST_F(FadeLineTest, TheCameraAtMidfieldSkipsTheLinesNearIt)
{
    Matrix m = {{65536, 0, 0, 0, -65536, 0, 0, 0, -65536, 0, 0, 6000 << 16}};
    MTX_load(&m);
    CameraRecord record = {};
    record.viewport = &view;
    // The callback uses the camera's position only when the view has a camera record. With it,
    // lines near the camera are dropped and the alpha follows a different rule from the test
    // above.
    view.camera = CAM_frame;
    view.cameradata = &record;
    const auto lines = fade();
    // The record is a local and the view outlives it, so the pointers are cleared before the test
    // body ends.
    view.camera = nullptr;
    view.cameradata = nullptr;
    // Lines 14 to 26 (seven) are skipped in each strip.
    ASSERT_EQ(lines.size(), 4u * 14u);
    // Both ends are 20 indices from midfield, index 20, so they get the same alpha, 104.
    EXPECT_EQ(lines[0][0].colour >> 24, 2u * 20u + 64u);  // goal line +50 (index 40)
    EXPECT_EQ(lines[13][0].colour >> 24, 2u * 20u + 64u); // goal line -50 (index 0)
}

TEST_F(FadeLineTest, PointsAtTheNearDepthAreSkipped)
{
    // Looking along the field from its middle: the lines behind are skipped.
    Matrix m = {{65536, 0, 0, 0, 0, 65536, 0, -65536, 0, 0, 300 << 16, 0}};
    // Depth equals field y here, so the line at y = 0 has depth 0 and those with negative y lie
    // behind the eye.
    MTX_load(&m);
    const auto lines = fade();
    // Only y = 5 to 50 yards have depth above 225 (3.05 yards or more ahead).
    EXPECT_EQ(lines.size(), 4u * 10u);
}

TEST_F(FieldMapTest, AMarkHostLoadsNothing)
{
    // With ARC_NONE the entry numbers 9999, 5 and 5 could not be read from anywhere, so a created
    // object shows that no load was needed.
    FieldMapCreate record = {15360, 0, 0, {0, 0}, ARC_NONE, 9999, 5, 5, 0, nullptr, 0, 0, 0};
    object = OBJ_create(layer, FMAP_TYPE, &record);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(FMAP_instance(object)->kind, FMAP_MARKHOST);
    EXPECT_EQ(FMAP_instance(object)->opacity, 255);
    OBJ_destroy(layer, object);
}

} // namespace
