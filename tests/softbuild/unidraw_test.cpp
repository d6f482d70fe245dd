// pigskinsw's player figure polygons: face groups textured, keyed, culled
// or flat, drawn far to near with the ball between them by depth, drawn into
// the cache image (scaled to a silhouette when too big) and put back on the
// screen, and the shadow sheared from the image.
#include "devdata/archive_writer.h"
#include "graphics/object.h"
#include "graphics/palette.h"
#include "platform/bytes.h"
#include "platform/filetest.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "softbuild/fill.h"
#include "softbuild/texstore.h"
#include "softbuild/uniform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t W = 200, H = 160;
constexpr uint8_t BACKGROUND = 0xEE;

struct Group {
    uint16_t slot, flags;
    std::vector<std::array<uint16_t, 3>> triangles; // the first one's vertices are the key vertices
};

// One mesh of vertices vertices (positions are not read by these draws),
// no joints, the groups in order.
std::vector<uint8_t> model(uint32_t vertices, const std::vector<Group>& groups)
{
    std::vector<uint8_t> b(16 + 4 + SWUNI_MESHBYTES + vertices * 12, 0);
    BYTES_putle32(b.data() + 12, 1);
    const uint32_t mesh = 20;
    BYTES_putle32(b.data() + 16, mesh);
    BYTES_putle32(b.data() + mesh, vertices);
    BYTES_putle32(b.data() + mesh + 4, mesh + SWUNI_MESHBYTES);
    BYTES_putle32(b.data() + mesh + 8, mesh + SWUNI_MESHBYTES + vertices * 6);
    BYTES_putle32(b.data() + mesh + 16, uint32_t(groups.size()));
    BYTES_putle32(b.data() + mesh + 20, uint32_t(b.size()));
    for (const Group& g : groups) {
        const size_t at = b.size();
        b.resize(at + SWUNI_GROUPHEADER + 12 * g.triangles.size(), 0);
        BYTES_putle16(b.data() + at, g.slot);
        BYTES_putle16(b.data() + at + 2, g.flags);
        BYTES_putle16(b.data() + at + 4, uint32_t(g.triangles.size()));
        for (int k = 0; k < 3; k++)
            BYTES_putle16(b.data() + at + 6 + 2 * k, g.triangles[0][k]);
        // Texels (0, 0), (0, 15) and (15, 0) at the triangle's corners.
        const uint16_t texels[3] = {0x0000, 0x0F00, 0x000F};
        for (size_t t = 0; t < g.triangles.size(); t++)
            for (int k = 0; k < 3; k++) {
                BYTES_putle16(b.data() + at + SWUNI_GROUPHEADER + 12 * t + 2 * k, g.triangles[t][k]);
                BYTES_putle16(b.data() + at + SWUNI_GROUPHEADER + 12 * t + 6 + 2 * k, texels[k]);
            }
    }
    return b;
}

class SoftUniformDrawTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskinsw.exe", true, 16 << 20);
        RAST_targetdepth = 8;
        RAST_initspans();
        SW_initpages(0);
        screen.assign(W * H, BACKGROUND);
        RAST_target = {screen.data(), int32_t(W), W, H};
        RAST_clipright = W;
        RAST_clipbottom = H;
        for (uint32_t c = 0; c < 256; c++)
            PAL_shadeindex[7][c] = uint8_t(c ^ 0x80);
        texture = TEX_create(16, 16, 0, &page_format8);
        ASSERT_NE(texture, nullptr);
        // Rows of 0x55 and 0 texels side by side.
        TEX_fill(texture, 0x00550055, 16, 16);
        figure.kind = 0;
        figure.lodslot = 3;
        figure.materials[0] = texture;
        UNI_soft.shadows = 1;
    }
    void TearDown() override
    {
        UNI_ballcalls = savedballcalls;
        UNI_cachefree();
        UNI_freemodels();
        if (UNI_soft.work) MEM_free(0, UNI_soft.work);
        UNI_soft.work = nullptr;
        UNI_soft.worksize = 0;
        UNI_soft.models = ARC_NONE;
        if (archive != ARC_NONE) ARC_close(archive);
        SW_freepages();
        RAST_target = {};
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }
    void load(uint32_t vertices, const std::vector<Group>& groups)
    {
        UNI_freemodels();
        if (archive != ARC_NONE) ARC_close(archive);
        std::vector<devdata::ArchiveMember> members(206, devdata::stored_member({}));
        members[SWUNI_PLAYERMODEL] = devdata::stored_member(model(vertices, groups));
        put("model01.dat", devdata::make_archive(members).bytes);
        archive = ARC_open("model01.dat", 206 * 12);
        ASSERT_NE(archive, ARC_NONE);
        UNI_soft.models = archive;
        UNI_loadmodel(archive, SWUNI_PLAYERMODEL, 0);
        ASSERT_EQ(UNI_soft.lods[0][3].groupcount, groups.size());
    }
    // Screen triples of the vertices: whole pixels and a depth.
    void place(std::initializer_list<std::array<int32_t, 3>> points)
    {
        projected.clear();
        for (const auto& p : points)
            projected.insert(projected.end(), {p[0] << 16, p[1] << 16, p[2] << 16});
    }
    uint32_t count(uint8_t index) const { return uint32_t(std::count(screen.begin(), screen.end(), index)); }
    void clear() { std::fill(screen.begin(), screen.end(), BACKGROUND); }

    std::vector<uint8_t> screen;
    std::vector<int32_t> projected;
    Texture* texture = nullptr;
    UniformBallCalls savedballcalls = UNI_ballcalls; // the models' own, put back after each test
    ArchiveHandle archive = ARC_NONE;
    SoftUniformCharacter figure{};
};

TEST_F(SoftUniformDrawTest, GroupsAreTexturedKeyedCulledOrFlat)
{
    // Vertices 0, 2, 1 face the viewer on the screen, 0, 1, 2 do not.
    const struct {
        const char* name;
        Group group;
        bool drawn;
        uint8_t seen; // an index the triangle shows
        bool zeroes;  // texel 0 written
    } cases[] = {
        {"textured", {0, 0, {{0, 2, 1}}}, true, 0x55, true},
        {"keyed", {0, 4, {{0, 2, 1}}}, true, 0x55, false},
        {"back face", {0, 0, {{0, 1, 2}}}, false, 0x55, false},
        {"double-sided back face", {0, 2, {{0, 1, 2}}}, true, 0x55, true},
        {"no texture", {6, 0, {{0, 2, 1}}}, true, 227, false},
    };
    for (const auto& c : cases) {
        load(3, {c.group});
        place({{20, 20, 100}, {80, 20, 100}, {20, 80, 100}});
        clear();
        UNI_drawgroups(&figure, projected.data(), nullptr);
        EXPECT_EQ(count(c.seen) != 0, c.drawn) << c.name;
        EXPECT_EQ(count(0) != 0, c.zeroes) << c.name;
    }
    // Without a texture each triangle takes the next flat colour.
    load(4, {{6, 0, {{0, 2, 1}, {1, 2, 3}}}});
    place({{20, 20, 100}, {80, 20, 100}, {20, 80, 100}, {80, 80, 100}});
    clear();
    UNI_drawgroups(&figure, projected.data(), nullptr);
    EXPECT_GT(count(227), 0u);
    EXPECT_GT(count(228), 0u);
}

TEST_F(SoftUniformDrawTest, NearerGroupsCoverFartherOnesAndTheBallFallsBetweenByDepth)
{
    // Two groups over one point (40, 50): group 0 far (depth 300) in 0x55,
    // group 1 near (depth 60) in 0x66; given last, the near one is sorted
    // first and drawn last.
    load(6, {{0, 0, {{0, 2, 1}}}, {1, 0, {{3, 5, 4}}}});
    place({{20, 20, 300}, {80, 20, 300}, {20, 80, 300}, {30, 30, 60}, {70, 30, 60}, {30, 70, 60}});
    TEX_fill(texture, 0x55555555, 16, 16);
    Texture* near = TEX_create(16, 16, 0, &page_format8);
    ASSERT_NE(near, nullptr);
    TEX_fill(near, 0x66666666, 16, 16);
    figure.materials[1] = near;
    // The ball's draw notes what the point shows when it comes.
    static std::vector<uint8_t> seen;
    static int32_t balldepth;
    static const uint8_t* point;
    point = &screen[50 * W + 40];
    UNI_ballcalls = {[](DisplayObject*) { return balldepth; }, [](DisplayObject*) { seen.push_back(*point); }};
    DisplayObject ball{};
    const struct {
        int32_t depth; // of the ball, 16.16 like the keys (about the depths)
        uint8_t seen;  // what was drawn before it
    } cases[] = {
        {301 << 16, BACKGROUND},
        {200 << 16, 0x55},
        {10 << 16, 0x66},
    };
    for (const auto& c : cases) {
        seen.clear();
        balldepth = c.depth;
        clear();
        UNI_drawgroups(&figure, projected.data(), &ball);
        EXPECT_EQ(seen, std::vector<uint8_t>{c.seen}) << (c.depth >> 16);
        EXPECT_EQ(*point, 0x66);
    }
    // Without a ball nothing is asked of it.
    seen.clear();
    UNI_drawgroups(&figure, projected.data(), nullptr);
    EXPECT_TRUE(seen.empty());
}

TEST_F(SoftUniformDrawTest, APairIsDrawnTogetherNearestLastWhicheverComesSecond)
{
    // One group a figure, both over the point (40, 50): a far in 0x55, b
    // near in 0x66.
    load(3, {{0, 0, {{0, 2, 1}}}});
    TEX_fill(texture, 0x55555555, 16, 16);
    Texture* other = TEX_create(16, 16, 0, &page_format8);
    ASSERT_NE(other, nullptr);
    TEX_fill(other, 0x66666666, 16, 16);
    SoftUniformCharacter b = figure;
    b.materials[0] = other;
    place({{20, 20, 300}, {80, 20, 300}, {20, 80, 300}});
    const std::vector<int32_t> far = projected;
    place({{30, 30, 60}, {70, 30, 60}, {30, 70, 60}});
    const std::vector<int32_t> near = projected;
    for (bool aFirst : {true, false}) {
        UNI_cacheframe();
        ASSERT_TRUE(UNI_appendshared(&figure, far.data()));
        ASSERT_TRUE(UNI_appendshared(&b, near.data()));
        clear();
        if (aFirst)
            UNI_drawpair(&figure, &b, nullptr);
        else
            UNI_drawpair(&b, &figure, nullptr);
        EXPECT_EQ(screen[50 * W + 40], 0x66) << aFirst;
        EXPECT_GT(count(0x55), 0u) << aFirst;
    }
    // A figure whose partner is not there is drawn alone.
    clear();
    UNI_drawpair(&figure, nullptr, nullptr);
    EXPECT_EQ(screen[50 * W + 40], 0x55);
    EXPECT_EQ(count(0x66), 0u);
}

TEST_F(SoftUniformDrawTest, TheCacheImageStandsForTheFigureAndTooBigGivesASilhouette)
{
    load(3, {{0, 0, {{0, 2, 1}}}});
    UNI_soft.worksize = 3;
    UNI_soft.work = static_cast<int32_t*>(MEM_alloc(0, 9 * sizeof(int32_t)));
    UNI_cachecreate();
    UNI_cacheframe();
    const struct {
        const char* name;
        UniformScreenBox box;
        int32_t far; // x of the far corners
        bool shadows, toobig, image;
    } cases[] = {
        {"fits", {20, 20, 100, 80, 80, 100}, 80, true, false, true},
        {"too big", {0, 0, 100, 190, 150, 100}, 190, true, true, true},
        {"too big without shadows", {0, 0, 100, 190, 150, 100}, 190, false, true, false},
    };
    for (const auto& c : cases) {
        UNI_soft.shadows = c.shadows;
        place({{c.box.minx, c.box.miny, 100}, {c.far, c.box.miny, 100}, {c.box.minx, c.box.maxy, 100}});
        SoftFigureCacheEntry* entry = UNI_rendercache(&figure, projected.data(), c.box, false);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ((entry->flags & SWUNI_CACHETOOBIG) != 0, c.toobig) << c.name;
        EXPECT_EQ((entry->flags & SWUNI_CACHENOIMAGE) != 0, c.toobig) << c.name;
        if (!c.image) {
            EXPECT_FALSE(c.shadows);
            continue;
        }
        EXPECT_EQ(entry->usedwidth, c.toobig ? 128u : uint32_t(c.box.maxx - c.box.minx)) << c.name;
        clear();
        UNI_drawcache(entry, c.box);
        // The image holds the triangle's texels (or its silhouette) and its
        // cleared texels stay out.
        EXPECT_GT(count(c.toobig ? 227 : 0x55), 0u) << c.name;
        EXPECT_EQ(count(0), 0u) << c.name;
        EXPECT_EQ(screen[(c.box.maxy - 2) * W + c.box.maxx - 2], BACKGROUND) << c.name;
        UNI_cacheframe();
    }
}

TEST_F(SoftUniformDrawTest, ShadowsShearAwayFromTheCameraOnlyFarEnough)
{
    load(3, {{0, 0, {{0, 2, 1}}}});
    UNI_soft.worksize = 3;
    UNI_soft.work = static_cast<int32_t*>(MEM_alloc(0, 9 * sizeof(int32_t)));
    UNI_cachecreate();
    UNI_cacheframe();
    const UniformScreenBox box = {60, 20, 300, 100, 60, 300};
    place({{60, 20, 300}, {100, 20, 300}, {60, 60, 300}});
    SoftFigureCacheEntry* entry = UNI_rendercache(&figure, projected.data(), box, false);
    ASSERT_NE(entry, nullptr);
    const struct {
        const char* name;
        UniformScreenBox box;
        int32_t sine;
        bool shadows, drawn;
    } cases[] = {
        // Straight down (sine 1.0): h = 40, a = 30, kx = 20: the far edge 30
        // rows below the top and 40 - 15 - 20 columns right.
        {"from above", box, 65536, true, true},
        {"at depth 224", {60, 20, 224, 100, 60, 224}, 65536, true, false},
        {"shadows off", box, 65536, false, false},
    };
    for (const auto& c : cases) {
        UNI_soft.shadows = c.shadows;
        clear();
        UNI_drawshadow(entry, c.box, 80, 60, c.sine, 0);
        EXPECT_EQ(count(BACKGROUND ^ 0x80) != 0, c.drawn) << c.name;
    }
    // The far corners: (65, 50) and (105, 50); the near ones: (60, 60) and
    // (100, 60).
    UNI_soft.shadows = 1;
    clear();
    UNI_drawshadow(entry, box, 80, 60, 65536, 0);
    EXPECT_EQ(screen[52 * W + 40], BACKGROUND);
    int top = H, bottom = 0;
    for (uint32_t y = 0; y < H; y++)
        for (uint32_t x = 0; x < W; x++)
            if (screen[y * W + x] != BACKGROUND) top = std::min<int>(top, y), bottom = std::max<int>(bottom, y);
    EXPECT_EQ(top, 50);
    EXPECT_LE(bottom, 60);
}

} // namespace
