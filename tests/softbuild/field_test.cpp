// pigskinsw's field surface: the tile map's flips and mirrors, the cells'
// texel corners, the placed grid and a shared one, the records refused, the
// turf drawn whole or subdivided and pieces dropped past an edge, and the
// markings' geometry with the yard numbers' digits.
#include "devdata/demoset.h"
#include "devdata/holding_writer.h"
#include "graphics/texpage.h"
#include "platform/bytes.h"
#include "scene/fieldmap.h"
#include "scene/weather.h"
#include "softbuild/field.h"
#include "softbuild/sceneparts.h"
#include "softbuild/weather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace swtest;

constexpr uint8_t MARKCOLOUR = 0xF0;

uint8_t texel(uint32_t u, uint32_t v)
{
    return static_cast<uint8_t>((u + 3 * v) % 200 + 1);
}

std::vector<uint8_t> words(std::initializer_list<uint16_t> values)
{
    std::vector<uint8_t> out;
    for (uint16_t w : values) {
        out.push_back(static_cast<uint8_t>(w));
        out.push_back(static_cast<uint8_t>(w >> 8));
    }
    return out;
}

// Tile images: count, width, height, a kept word, then the texels.
std::vector<uint8_t> tiles(uint16_t count, uint16_t side)
{
    std::vector<uint8_t> out = words({count, side, side, 0});
    for (uint32_t t = 0; t < count; ++t)
        for (uint32_t v = 0; v < side; ++v)
            for (uint32_t u = 0; u < side; ++u)
                out.push_back(texel(u + t, v));
    return out;
}

// The digit of a yard-number texel: 10 + digit, 100 more on the inner half.
uint8_t digittexel(uint32_t u, uint32_t v)
{
    const uint32_t digit = (u / 64) * 3 + v / 44;
    return static_cast<uint8_t>(10 + digit + (u % 64 >= 32 ? 100 : 0));
}

std::vector<uint8_t> digitimage()
{
    std::vector<uint8_t> out(10, 0);
    BYTES_putle16(out.data() + 4, 128);
    BYTES_putle16(out.data() + 6, 132);
    for (uint32_t v = 0; v < 132; ++v)
        for (uint32_t u = 0; u < 128; ++u)
            out.push_back(digittexel(u, v));
    return out;
}

enum Entry : uint16_t { MAP = 1, TILES = 2, BIGMAP = 3, BIGTILES = 4, SHORTMAP = 5, SHORTTILES = 6 };

// Tile 2 plain and turned half a turn, tile 5 with a high index bit, 3
// flipped left to right, a tile past the list, 1 flipped top to bottom.
const std::initializer_list<uint16_t> MAPWORDS = {2, 0xC000 | 2, 1024 + 5, 0x4000 | 3, 6, 0x8000 | 1};

class SoftFieldTest : public SceneParts {
protected:
    void SetUp() override
    {
        members.assign(65, devdata::stored_member({}));
        auto map = words({3, 2});
        const auto body = words(MAPWORDS);
        map.insert(map.end(), body.begin(), body.end());
        members[MAP] = devdata::stored_member(map);
        members[TILES] = devdata::stored_member(tiles(6, 8));
        members[BIGMAP] = devdata::stored_member(words({1, 1, 0}));
        members[BIGTILES] = devdata::stored_member(tiles(1, 64));
        members[SHORTMAP] = devdata::stored_member(words({4, 4, 0, 0, 0}));
        auto shorttiles = tiles(6, 8);
        shorttiles.pop_back();
        members[SHORTTILES] = devdata::stored_member(shorttiles);
        members[FIELD_DIGITENTRY] = devdata::stored_member(digitimage());
        SceneParts::SetUp();
        FIELD_groundview = &view;
    }
    void TearDown() override
    {
        FIELD_groundview = nullptr;
        SceneParts::TearDown();
    }
    SoftFieldMapCreate record(uint16_t kind, uint16_t map, uint16_t tileentry, uint16_t flags = 0) const
    {
        SoftFieldMapCreate r{};
        r.cellwidth = 768;
        r.cellheight = 384;
        r.archive = archive;
        r.kind = kind;
        r.mapentry = map;
        r.tileentry = tileentry;
        r.colour = MARKCOLOUR;
        r.flags = flags;
        return r;
    }
    DisplayObject* create(const SoftFieldMapCreate& r)
    {
        DisplayObject* object = OBJ_create(layer, FMAP_TYPE, &r);
        EXPECT_NE(object, nullptr);
        return object;
    }
    // The camera looking straight down at (x, y) from height.
    static void camera(int32_t x, int32_t y, int32_t height)
    {
        MTX_beginframe();
        const FixVec away = {-x * ONE, -y * ONE, height * ONE};
        MTX_translate(&away);
    }
    static ProjectedVertex projected(int32_t x, int32_t y)
    {
        const FixVec p = {x * ONE, y * ONE, 0};
        ProjectedVertex out{};
        PROJ_transformproject(&p, &out, 1);
        return out;
    }
    uint8_t pixel(const ProjectedVertex& p) const { return SceneParts::pixel(p.sx >> 16, p.sy >> 16); }
};

TEST_F(SoftFieldTest, MirrorsSwapAndToggleAndAnOddMiddleOnlyToggles)
{
    const struct {
        uint16_t flags;
        std::vector<uint16_t> map; // 3 x 2, row after row
    } cases[] = {
        {0, {2, 0xC002, 1029, 0x4003, 6, 0x8001}},
        {FIELD_MIRRORX, {0x4405, 0x8002, 0x4002, 0xC001, 0x4006, 0x0003}},
        {FIELD_MIRRORY, {0xC003, 0x8006, 0x0001, 0x8002, 0x4002, 0x8405}},
        {FIELD_MIRRORX | FIELD_MIRRORY, {0x4001, 0xC006, 0x8003, 0xC405, 0x0002, 0xC002}},
    };
    for (const auto& c : cases) {
        DisplayObject* turf = create(record(FIELD_TURF, MAP, TILES, c.flags));
        const SoftFieldSurface* s = FIELD_instance(turf);
        EXPECT_EQ(std::vector<uint16_t>(s->map, s->map + 6), c.map) << c.flags;
        OBJ_destroy(layer, turf);
    }
    EXPECT_TRUE(HOST_logtaken().empty());
}

TEST_F(SoftFieldTest, CellCornersFollowTheFlipsAndTheTileIndexBits)
{
    DisplayObject* turf = create(record(FIELD_TURF, MAP, TILES));
    const SoftFieldSurface* s = FIELD_instance(turf);
    ASSERT_EQ(s->tilecount, 6);
    ASSERT_EQ(s->tiles[6].x, 255);
    const auto corners = [&](uint32_t cell) {
        std::vector<std::pair<uint16_t, uint16_t>> out;
        for (int k = 0; k < 4; ++k)
            out.emplace_back(s->cells[cell].u[k], s->cells[cell].v[k]);
        return out;
    };
    const auto box = [&](uint32_t tile) {
        const SoftFieldTile& t = s->tiles[tile];
        return std::vector<uint16_t>{t.x, t.y, static_cast<uint16_t>(t.x + 7), static_cast<uint16_t>(t.y + 7)};
    };
    // Plain: (x0, y1), (x1, y1), (x1, y0), (x0, y0).
    const auto b2 = box(2);
    EXPECT_EQ(corners(0), (std::vector<std::pair<uint16_t, uint16_t>>{
                              {b2[0], b2[3]}, {b2[2], b2[3]}, {b2[2], b2[1]}, {b2[0], b2[1]}}));
    // Both flips: the same corners half a turn on.
    const auto plain = corners(0), turned = corners(1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(turned[k], plain[(k + 2) % 4]) << k;
    // 1024 + 5 is tile 5.
    EXPECT_EQ(s->cells[2].page, s->tiles[5].page);
    EXPECT_EQ(corners(2)[0], (std::pair<uint16_t, uint16_t>{box(5)[0], box(5)[3]}));
    // Left to right: (x1, y1) first; top to bottom: (x0, y0) first.
    EXPECT_EQ(corners(3)[0], (std::pair<uint16_t, uint16_t>{box(3)[2], box(3)[3]}));
    EXPECT_EQ(corners(5)[0], (std::pair<uint16_t, uint16_t>{box(1)[0], box(1)[1]}));
    // Tile 6 of 6 is not in the list: the cell is not drawn.
    EXPECT_EQ(s->cells[4].page, FIELD_NOPAGE);
    OBJ_destroy(layer, turf);
}

TEST_F(SoftFieldTest, GridsArePlacedAtFiveSixthsAndASharedGridWaitsAtTheCentre)
{
    DisplayObject* turf = create(record(FIELD_TURF, MAP, TILES));
    SoftFieldSurface* s = FIELD_instance(turf);
    EXPECT_EQ(s->originx, -1152);
    EXPECT_EQ(s->originy, -384);
    EXPECT_EQ(s->vertexcolumns * s->vertexrows, 12u);
    EXPECT_EQ(s->keyed, 255);
    EXPECT_EQ(s->subdivide, 0);
    // 16.16 x 0xD555: the data's units to this program's.
    constexpr int32_t SIXTH = 0xD555;
    const struct {
        int16_t originx;
        uint32_t vertex;
        int32_t x, y;
    } placed[] = {
        {-1152, 0, -1152 * SIXTH, -384 * SIXTH},
        {-1152, 3, 1152 * SIXTH, -384 * SIXTH},
        {-1152, 5, -384 * SIXTH, 0},
        {-1151, 8, -1151 * SIXTH, 384 * SIXTH},
    };
    for (const auto& p : placed) {
        s->originx = p.originx;
        FIELD_placegrid(s);
        EXPECT_EQ((std::pair{s->positions[p.vertex].x, s->positions[p.vertex].y}), (std::pair{p.x, p.y})) << p.vertex;
    }
    s->originx = -1152;
    FIELD_placegrid(s);

    SoftFieldMapCreate copy = record(FIELD_TURF, 0, 0, FIELD_SHARE);
    copy.source = turf;
    DisplayObject* shared = create(copy);
    SoftFieldSurface* t = FIELD_instance(shared);
    EXPECT_EQ(t->tiles, s->tiles);
    for (uint32_t v = 0; v < 12; ++v)
        EXPECT_EQ((std::tuple{t->positions[v].x, t->positions[v].y}), (std::tuple{0, 0})) << v;
    t->originy = static_cast<int16_t>(t->originy + 4224);
    FIELD_placegrid(t);
    EXPECT_EQ(t->positions[0].y, (4224 - 384) * SIXTH);
    // The copy frees its own grid only; the source's tiles stay drawable.
    OBJ_destroy(layer, shared);
    EXPECT_EQ(s->tiles[5].x, s->tiles[5].texture->x);
    OBJ_destroy(layer, turf);
    EXPECT_TRUE(HOST_logtaken().empty());
}

TEST_F(SoftFieldTest, RecordsItCannotUseAreRefusedOnceAndDrawNothing)
{
    SoftFieldMapCreate unshared = record(FIELD_TURF, 0, 0, FIELD_SHARE);
    SoftFieldMapCreate zerocells = record(FIELD_TURF, MAP, TILES);
    zerocells.cellwidth = 0;
    // The other program's records as the shared scene set-up fills them:
    // the end zones' map, tiles and palette, the fade lines and the host of
    // the field marks.
    FieldMapCreate zone{}, fade{}, host{};
    for (FieldMapCreate* r : {&zone, &fade, &host}) {
        r->cellwidth = 1920;
        r->cellheight = 768;
        r->archive = archive;
    }
    zone.mapitem = 1310;
    zone.tileitem = 1309;
    zone.paletteitem = 1311;
    fade.flags = FMAP_FADE;
    host.mapitem = FMAP_MARKHOST;
    const struct {
        const void* record;
        const char* report;
    } cases[] = {
        {&zone, "FIELD_create - BAD KIND\n"},           {&fade, "FIELD_create - BAD TILE MAP\n"},
        {&host, "FIELD_create - BAD KIND\n"},           {&unshared, "FIELD_create - NO SURFACE TO SHARE\n"},
        {&zerocells, "FIELD_create - BAD CELL SIZE\n"},
    };
    std::vector<std::pair<uint16_t, uint16_t>> entries = {{SHORTMAP, TILES}, {MAP, SHORTTILES}, {MAP, 40}};
    const char* entryreports[] = {"FIELD_create - BAD TILE MAP\n", "FIELD_create - BAD TILE IMAGES\n",
                                  "FIELD_create - MISSING ENTRY\n"};
    const auto check = [&](const void* r, const char* report) {
        DisplayObject* object = OBJ_create(layer, FMAP_TYPE, r);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{report});
        EXPECT_EQ(view.groundfill, 0);
        EXPECT_TRUE(hung(object).empty());
        // The shared set-up still writes through its own instance form.
        FieldSurface* other = FMAP_instance(object);
        other->originy = static_cast<int16_t>(other->originy + 4224);
        FMAP_resetgrid(other);
        FMAP_setalpha(object, 128);
        OBJ_destroy(layer, object);
    };
    for (const auto& c : cases)
        check(c.record, c.report);
    for (size_t i = 0; i < entries.size(); ++i) {
        const SoftFieldMapCreate r = record(FIELD_TURF, entries[i].first, entries[i].second);
        check(&r, entryreports[i]);
    }
}

TEST_F(SoftFieldTest, EachKindHangsOnItsBucketAndKeepsTheGroundFillOn)
{
    DisplayObject* turf = create(record(FIELD_TURF, MAP, TILES));
    EXPECT_EQ(view.groundfill, 1);
    FIELD_setbucket(turf, 30);
    DisplayObject* markings = create(record(FIELD_MARKINGS, 0, 0));
    DisplayObject* effects = create(record(FIELD_EFFECTS, 0, 0));
    EXPECT_EQ(hung(turf), std::vector<uint32_t>{30});
    EXPECT_EQ(hung(markings), std::vector<uint32_t>{FIELD_MARKINGSBUCKET});
    EXPECT_EQ(hung(effects), std::vector<uint32_t>{FIELD_EFFECTSBUCKET});
    EXPECT_EQ(turf->flags, 1);
    for (DisplayObject* object : {effects, markings, turf})
        OBJ_destroy(layer, object);
    EXPECT_EQ(view.groundfill, 0);
    EXPECT_TRUE(HOST_logtaken().empty());
}

// A quad of the big tile's corners at four screen points at one depth.
std::array<ProjectedVertex, 4> screenquad(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t u0,
                                          uint16_t v0)
{
    const int32_t xs[4] = {left, right, right, left}, ys[4] = {bottom, bottom, top, top};
    const int16_t us[4] = {0, 63, 63, 0}, vs[4] = {63, 63, 0, 0};
    std::array<ProjectedVertex, 4> q{};
    for (int k = 0; k < 4; ++k) {
        q[k].sx = xs[k] * ONE;
        q[k].sy = ys[k] * ONE;
        q[k].z = q[k].depth = 1000 * ONE;
        q[k].u = static_cast<int16_t>(us[k] + u0);
        q[k].v = static_cast<int16_t>(vs[k] + v0);
        q[k].clip = PROJ_INFRONT;
    }
    return q;
}

// The view points of a floor running away from the camera: near corners
// at depth 260, far ones at 3000, so that its screen box is over 180 x 180.
constexpr FixVec FLOOR[4] = {{-400 * ONE, 500 * ONE, 260 * ONE},
                             {400 * ONE, 500 * ONE, 260 * ONE},
                             {400 * ONE, 500 * ONE, 3000 * ONE},
                             {-400 * ONE, 500 * ONE, 3000 * ONE}};

TEST_F(SoftFieldTest, PiecesFortyOnePixelsPastAnEdgeAreDroppedAndDeepPiecesDrawWhole)
{
    DisplayObject* turf = create(record(FIELD_TURF, BIGMAP, BIGTILES));
    const SoftFieldTile& tile = FIELD_instance(turf)->tiles[0];
    RAST_mode = RAST_MODECOPY;
    RAST_flags = RAST_CLIPX | RAST_INSET;
    // The view ends at 100 while the target goes on to 160.
    view.width = 100;
    const struct {
        int32_t left;
        bool drawn;
    } cases[] = {{140, true}, {141, false}};
    for (const auto& c : cases) {
        clear();
        const auto q = screenquad(c.left, 10, c.left + 10, 20, tile.x, tile.y);
        FIELD_subdividequad(q.data(), tile.page, 0);
        EXPECT_EQ(std::count(screen.begin(), screen.end(), BACKGROUND) != static_cast<long>(W * H), c.drawn) << c.left;
    }
    // A floor four levels down is drawn whole; at the top level it is cut
    // into pieces that follow its perspective.
    view.width = W;
    std::array<ProjectedVertex, 4> floor{};
    const int16_t us[4] = {0, 63, 63, 0}, vs[4] = {63, 63, 0, 0};
    for (int k = 0; k < 4; ++k) {
        PROJ_project(&FLOOR[k], &floor[k]);
        floor[k].u = static_cast<int16_t>(us[k] + tile.x);
        floor[k].v = static_cast<int16_t>(vs[k] + tile.y);
    }
    clear();
    FIELD_drawquad(floor.data(), tile.page);
    const std::vector<uint8_t> whole = screen;
    ASSERT_LT(std::count(whole.begin(), whole.end(), BACKGROUND), static_cast<long>(W * H) - 2000);
    clear();
    FIELD_subdividequad(floor.data(), tile.page, 4);
    EXPECT_EQ(screen, whole);
    clear();
    FIELD_subdividequad(floor.data(), tile.page, 0);
    EXPECT_NE(screen, whole);
    OBJ_destroy(layer, turf);
}

TEST_F(SoftFieldTest, ACellIsTwoTrianglesOrCutIntoPiecesByTheSubdivideFlag)
{
    DisplayObject* turf = create(record(FIELD_TURF, BIGMAP, BIGTILES));
    SoftFieldSurface* s = FIELD_instance(turf);
    // The grid's four vertices are the floor's points; the camera is at the
    // origin looking along z.
    const FixVec byvertex[4] = {FLOOR[3], FLOOR[2], FLOOR[0], FLOOR[1]}; // (0, 0), (0, 1), (1, 0), (1, 1)
    std::copy(byvertex, byvertex + 4, s->positions);
    MTX_beginframe();
    ProjectedVertex quad[4];
    const uint32_t order[4] = {2, 3, 1, 0};
    for (int k = 0; k < 4; ++k) {
        PROJ_project(&s->positions[order[k]], &quad[k]);
        quad[k].u = static_cast<int16_t>(s->cells[0].u[k]);
        quad[k].v = static_cast<int16_t>(s->cells[0].v[k]);
    }
    const auto drawn = [&](uint8_t subdivide) {
        clear();
        FIELD_setsubdivide(turf, subdivide);
        FIELD_drawgrid(s);
        return screen;
    };
    const auto reference = [&](bool pieces) {
        clear();
        RAST_mode = RAST_MODECOPY;
        RAST_flags = RAST_KEYED | RAST_CLIPX | RAST_INSET;
        if (pieces)
            FIELD_subdividequad(quad, s->cells[0].page, 0);
        else
            FIELD_drawquad(quad, s->cells[0].page);
        return screen;
    };
    EXPECT_EQ(drawn(0), reference(false));
    EXPECT_EQ(drawn(1), reference(true));
    EXPECT_NE(reference(false), reference(true));
    OBJ_destroy(layer, turf);
}

TEST_F(SoftFieldTest, MarkingsHaveTheirArrowsSegmentsAndDigitsTurnedToTheirSide)
{
    const FieldMarkingCounts counts = FIELD_markingcounts();
    EXPECT_EQ((std::tuple{counts.arrows, counts.segments, counts.digits}), (std::tuple{16u, 381u, 36u}));
    DisplayObject* markings = create(record(FIELD_MARKINGS, 0, 0));
    const SoftFieldSurface* s = FIELD_instance(markings);
    ASSERT_NE(s->digits, nullptr);
    // The 40-yard numbers, seen from above: 0 away from the centre on the
    // half x > 0, the tens digit (4) toward it; reversed on the other half.
    const struct {
        int32_t x, y;
        uint8_t texel; // 10 + digit, 100 more near the inner edge
    } cases[] = {
        {1030, 640 + 80, 10},  {890, 640 + 80, 110},  {1030, 640 - 80, 14},
        {-1030, 640 + 80, 14}, {-890, 640 - 80, 110}, {-1030, 640 - 80, 10},
    };
    for (const auto& c : cases) {
        clear();
        camera(c.x > 0 ? 960 : -960, 640, 600);
        RAST_mode = RAST_MODECOPY;
        FIELD_markings(FIELD_instance(markings));
        EXPECT_EQ(pixel(projected(c.x, c.y)), c.texel) << c.x << ", " << c.y;
        // The arrow's apex row beside it is in the markings colour.
        EXPECT_EQ(pixel(projected(c.x > 0 ? 960 : -960, 896 - 56)), MARKCOLOUR);
    }
    OBJ_destroy(layer, markings);
}

} // namespace

namespace {

// The demo set's art of this program is taken without a report.
TEST_F(SoftFieldTest, TheDemoSetsGrassDigitsSkiesAndWeatherAreTaken)
{
    put("demohold.dat", devdata::demo_holding());
    const ArchiveHandle demo = ARC_open("demohold.dat", devdata::kHoldingEntries * devdata::ARCHIVE_ENTRYBYTES);
    ASSERT_NE(demo, ARC_NONE);
    std::vector<DisplayObject*> made;
    for (int32_t k = 0; k < 5; ++k) {
        SoftFieldMapCreate r =
            record(FIELD_TURF, uint16_t(devdata::DEMO_SWGRASS + 3 * k + 1), uint16_t(devdata::DEMO_SWGRASS + 3 * k));
        r.archive = demo;
        made.push_back(create(r));
        EXPECT_EQ(FIELD_instance(made.back())->kind, FIELD_TURF) << k;
    }
    SoftFieldMapCreate markings = record(FIELD_MARKINGS, 0, 0);
    markings.archive = demo;
    made.push_back(create(markings));
    EXPECT_NE(FIELD_instance(made.back())->digits, nullptr);
    for (int32_t entry = devdata::DEMO_SWSKIES; entry <= devdata::DEMO_SWSNOW; ++entry) {
        if (entry == devdata::DEMO_SWSKIES + 5) continue;
        const uint8_t kind = entry < devdata::DEMO_SWRAIN ? WX_SKY : entry == devdata::DEMO_SWRAIN ? WX_RAIN : WX_SNOW;
        const WeatherCreate weather = {demo, uint16_t(entry), kind, 0};
        DisplayObject* object = OBJ_create(layer, WX_TYPE, &weather);
        ASSERT_NE(object, nullptr);
        EXPECT_NE(static_cast<SoftWeatherInstance*>(object->instance)->texture, nullptr) << entry;
        OBJ_destroy(layer, object);
    }
    EXPECT_TRUE(HOST_logtaken().empty());
    for (DisplayObject* object : made)
        OBJ_destroy(layer, object);
    ARC_close(demo);
}

} // namespace
