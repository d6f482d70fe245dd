// pigskinsw's player figure draw: the pose skinned joint by joint to
// points worked out by hand, figures too near or off the screen left out
// (a waiting partner then drawn alone), the cache image reused only while
// the figure stays, linked figures drawn once together, the focus figure
// drawn with its polygons, and the type's create and destroy.
#include "devdata/animbank_writer.h"
#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "devdata/swfigure_writer.h"
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "platform/bytes.h"
#include "platform/filetest.h"
#include "platform/heap.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "scene/anim.h"
#include "scene/frame.h"
#include "scene/matrix.h"
#include "scene/uniform.h"
#include "scene/view.h"
#include "softbuild/otable.h"
#include "softbuild/texstore.h"
#include "softbuild/uniform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr uint32_t W = 200, H = 160;
constexpr uint8_t BACKGROUND = 0xEE;
constexpr int32_t ONE = 0x10000;

// A bank whose skeleton has joint 0 at `offset`, joint 1 hung from it 200
// units along z (the top of the test body) and the rest on joint 0 with no
// offset; its one pose turns joint 0 by `angles`.
std::vector<uint8_t> bank(const std::array<int32_t, 3>& offset, const std::array<int16_t, 3>& angles)
{
    devdata::AnimBankSpec animbank;
    for (auto& joint : animbank.joints)
        joint = {1, 0, 0, 0};
    animbank.joints[0] = {0, offset[0], offset[1], offset[2]};
    animbank.joints[1] = {1, 0, 0, 200 * ONE};
    devdata::AnimFrameSpec frame;
    for (int k = 0; k < 3; k++)
        frame.angles[0][k] = angles[k];
    animbank.frames = {frame, frame};
    animbank.clips = {{0, {{0, {0, 0, 0, 0}}}}};
    animbank.scripts = {{devdata::anim_header(1), devdata::anim_op(0)}};
    return devdata::make_animbank(animbank);
}

// One mesh: the vertices, one face group (material slot 0) of the triangle
// 0, 1, 2, and joint 0's part list moving every vertex by `weight`.
std::vector<uint8_t> model(const std::vector<std::array<int16_t, 3>>& vertices, uint16_t weight)
{
    const auto v = static_cast<uint32_t>(vertices.size());
    std::vector<uint8_t> b(20 + SWUNI_MESHBYTES, 0);
    auto grow = [&b](size_t n) {
        const auto at = static_cast<uint32_t>(b.size());
        b.resize(b.size() + n, 0);
        return at;
    };
    BYTES_putle32(b.data() + 12, 1);
    BYTES_putle32(b.data() + 16, 20);
    const uint32_t mesh = 20;
    const uint32_t positions = grow(v * 6), normals = grow(v * 6);
    for (uint32_t i = 0; i < v; i++)
        for (int k = 0; k < 3; k++)
            BYTES_putle16(b.data() + positions + 6 * i + 2 * k, uint16_t(vertices[i][k]));
    const uint32_t group = grow(SWUNI_GROUPHEADER + 12);
    BYTES_putle16(b.data() + group + 4, 1);
    BYTES_putle16(b.data() + group + 8, 1);
    BYTES_putle16(b.data() + group + 10, 2);
    BYTES_putle16(b.data() + group + SWUNI_GROUPHEADER + 2, 1);
    BYTES_putle16(b.data() + group + SWUNI_GROUPHEADER + 4, 2);
    const uint32_t parts = grow(SWUNI_JOINTPARTBYTES), list = grow(12);
    BYTES_putle32(b.data() + parts, list);
    BYTES_putle16(b.data() + list, v);
    BYTES_putle16(b.data() + list + 4, weight);
    BYTES_putle32(b.data() + mesh, v);
    BYTES_putle32(b.data() + mesh + 4, positions);
    BYTES_putle32(b.data() + mesh + 8, normals);
    BYTES_putle32(b.data() + mesh + 16, 1);
    BYTES_putle32(b.data() + mesh + 20, group);
    BYTES_putle32(b.data() + mesh + 24, 1);
    BYTES_putle32(b.data() + mesh + 28, parts);
    return b;
}

// A body of 200 units: a triangle from the feet to the head.  The tests'
// camera looks along the world's z, so the body stands along the model's
// z, which the figure's turn makes the screen's up.
const std::vector<std::array<int16_t, 3>> BODY = {{-40, 0, 0}, {40, 0, 0}, {0, 0, 200}};

class SoftFigureRenderTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskinsw.exe", true, 16 << 20);
        RAST_targetdepth = 8;
        RAST_initspans();
        SW_initpages(0);
        SW_initdepthlist();
        screen.assign(W * H, BACKGROUND);
        RAST_target = {screen.data(), int32_t(W), W, H};
        RAST_clipright = W;
        RAST_clipbottom = H;
        for (uint32_t c = 0; c < 256; c++)
            PAL_shadeindex[7][c] = uint8_t(c ^ 0x80);
        texture = TEX_create(16, 16, 0, &page_format8);
        ASSERT_NE(texture, nullptr);
        TEX_fill(texture, 0x55555555, 16, 16);
        view.focal = 256;
        view.width = view.right = W;
        view.height = view.bottom = H;
        VIEW_current = &view;
        MTX_beginframe();
        UNI_setdetail(1);
        UNI_soft.shadows = 0;
        UNI_framereset();
        UNI_focus = nullptr;
    }
    void TearDown() override
    {
        for (auto& o : objects)
            UNI_destroy(o.get());
        objects.clear();
        figures.clear();
        UNI_focus = nullptr;
        UNI_cachefree();
        UNI_freemodels();
        if (UNI_soft.work) MEM_free(0, UNI_soft.work);
        UNI_soft.work = nullptr;
        UNI_soft.worksize = 0;
        UNI_soft.shadows = 1;
        if (models != ARC_NONE) ARC_close(models);
        ANIM_closebank();
        VIEW_current = nullptr;
        SW_freedepthlist();
        SW_freepages();
        RAST_target = {};
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }
    // The bank as entry 5 of "sprites.dat", resident; the model as 205.
    void load(const std::vector<uint8_t>& bankbytes, const std::vector<uint8_t>& modelbytes)
    {
        std::vector<devdata::ArchiveMember> banks(devdata::DEMO_SPRITEENTRIES, devdata::stored_member({}));
        banks[5] = devdata::stored_member(bankbytes);
        put("sprites.dat", devdata::make_archive(banks).bytes);
        static const FixedSlotSpec FIXED[4] = {{15000, 0x09}, {15000, 0x08}, {15000, 0x08}, {4000, 0x36}};
        ANIM_openbank(ANIM_DYNAMICSLOTS, 4, FIXED, "sprites.dat", ANIM_DIRECTORYBYTES, nullptr);
        slot = ANIM_loadresident(5);
        std::vector<devdata::ArchiveMember> members(206, devdata::stored_member({}));
        members[SWUNI_PLAYERMODEL] = devdata::stored_member(modelbytes);
        put("model01.dat", devdata::make_archive(members).bytes);
        models = ARC_open("model01.dat", 206 * 12);
        ASSERT_NE(models, ARC_NONE);
        UNI_soft.models = models;
        UNI_loadmodel(models, SWUNI_PLAYERMODEL, 0);
        ASSERT_GT(UNI_soft.largest, 0u);
        UNI_soft.worksize = UNI_soft.largest;
        UNI_soft.work = static_cast<int32_t*>(MEM_alloc(0, UNI_soft.worksize * 3 * sizeof(int32_t)));
        UNI_cachecreate();
    }
    // A figure at a world position (4 world units a field unit) facing away
    // from the camera, scaled 1.0 unless told.
    DisplayObject* figure(std::array<int32_t, 3> world, int32_t scale = ONE)
    {
        auto& o = objects.emplace_back(std::make_unique<DisplayObject>());
        auto& f = figures.emplace_back(std::make_unique<SoftUniformCharacter>());
        o->instance = f.get();
        o->flags = OBJ_VISIBLE;
        UNI_create(o.get(), nullptr);
        o->x = world[0] * (ONE / 4);
        o->y = world[1] * (ONE / 4);
        o->z = world[2] * (ONE / 4);
        f->kind = 0;
        f->scale = scale;
        f->materials[0] = texture;
        CharacterAnimState* state = ANIM_characterstate(o.get());
        ANIM_setpose(state, uint32_t(slot) << 16);
        ANIM_setprevpose(state, uint32_t(slot) << 16);
        ANIM_setblend(state, 4096);
        ANIM_setheading(state, 2048);
        return o.get();
    }
    SoftUniformCharacter* of(DisplayObject* o) { return static_cast<SoftUniformCharacter*>(o->instance); }
    // A new frame: the parity flips, as the frame render does.
    void nextframe()
    {
        VIEW_frameparity ^= 1;
        std::fill(screen.begin(), screen.end(), BACKGROUND);
    }
    uint32_t count(uint8_t index) const { return uint32_t(std::count(screen.begin(), screen.end(), index)); }

    std::vector<uint8_t> screen;
    Texture* texture = nullptr;
    Viewport view{};
    ArchiveHandle models = ARC_NONE;
    int32_t slot = 0;
    std::vector<std::unique_ptr<DisplayObject>> objects;
    std::vector<std::unique_ptr<SoftUniformCharacter>> figures;
};

TEST_F(SoftFigureRenderTest, OneJointSkinsToTheHandComputedPoint)
{
    // Joint 0 sits at (20, 50, 0) and turns a quarter about z; the vertex
    // (100, 0, 30) on it.  Fully weighted it turns to (0, 100, 30), partly
    // weighted it keeps its rest angles (0): plus the joint (20, 150, 30) or
    // (120, 50, 30).  The model's quarter turn about x stands it up: (x, y,
    // z) becomes (x, -z, y); at the figure's position (0, 0, 800) in front
    // of the camera, depths 950 and 850.  Screen: x * 256 / depth + 100,
    // y * 256 / depth + 80, in 16.16.
    const struct {
        uint16_t weight;
        int32_t x, y, depth;
    } cases[] = {
        {256, 20 * 256 * ONE / 950 + 100 * ONE, 80 * ONE - 30 * 256 * ONE / 950, 950 * ONE},
        {0, 120 * 256 * ONE / 850 + 100 * ONE, 80 * ONE - 30 * 256 * ONE / 850, 850 * ONE},
    };
    for (const auto& c : cases) {
        load(bank({20 * ONE, 50 * ONE, 0}, {0, 0, 1024}), model({{100, 0, 30}, {0, 0, 0}, {0, 0, 0}}, c.weight));
        DisplayObject* o = figure({0, 0, 800});
        nextframe();
        UNI_sorteddraw(o);
        const int32_t* p = of(o)->projected;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(of(o)->lodslot, 3) << c.weight;
        // Within a 64th of a pixel: the sine table's quarter turn is 65535 / 65536.
        EXPECT_NEAR(p[0], c.x, ONE / 64) << c.weight;
        EXPECT_NEAR(p[1], c.y, ONE / 64) << c.weight;
        EXPECT_NEAR(p[2], c.depth, ONE / 64) << c.weight;
        TearDown();
        SetUp();
    }
}

TEST_F(SoftFigureRenderTest, TooNearOrOffTheScreenIsNotDrawnAndAWaitingPartnerIsDrawnAlone)
{
    load(bank({0, 0, 0}, {0, 0, 0}), model(BODY, 256));
    const struct {
        const char* name;
        std::array<int32_t, 3> at;
        uint8_t state;
    } cases[] = {
        {"in front", {0, 100, 600}, 0},
        {"depth 12.0", {0, 100, 12 - 96}, 1},
        {"within 3 yards", {0, 100, 150}, 1},
        {"wholly off the screen", {5000, 100, 600}, 1},
    };
    for (const auto& c : cases) {
        DisplayObject* o = figure(c.at);
        nextframe();
        UNI_sorteddraw(o);
        EXPECT_EQ(of(o)->drawstate, c.state) << c.name;
        EXPECT_EQ(count(0x55) > 0, c.state == 0) << c.name;
        EXPECT_EQ(UNI_wasdrawn(o), c.state == 0 ? 1u : 0u) << c.name;
    }
    // A figure waits for its partner, which is then too near: it is drawn
    // alone when the partner is left out.
    DisplayObject* a = figure({0, 100, 600});
    DisplayObject* b = figure({0, 100, 150});
    SW_linkfigures(a, b);
    nextframe();
    UNI_sorteddraw(a);
    EXPECT_EQ(of(a)->drawstate, 2);
    EXPECT_EQ(count(0x55), 0u);
    UNI_sorteddraw(b);
    EXPECT_EQ(of(b)->drawstate, 1);
    EXPECT_EQ(of(a)->drawstate, 0);
    EXPECT_GT(count(0x55), 0u);
}

TEST_F(SoftFigureRenderTest, LinkedFiguresAreDrawnOnceTogetherByTheSecond)
{
    load(bank({0, 0, 0}, {0, 0, 0}), model(BODY, 256));
    DisplayObject* a = figure({-150, 100, 600});
    DisplayObject* b = figure({150, 100, 600});
    SW_linkfigures(a, b);
    nextframe();
    UNI_sorteddraw(a);
    EXPECT_EQ(count(0x55), 0u) << "the first waits";
    EXPECT_EQ(of(a)->drawstate, 2);
    UNI_sorteddraw(b);
    EXPECT_GT(count(0x55), 0u);
    EXPECT_EQ(of(a)->drawstate, 0);
    EXPECT_EQ(of(b)->drawstate, 0);
    // A figure left waiting in a frame whose partner never came waits no
    // longer: in the next frame the partner drawn first waits for it.
    nextframe();
    UNI_sorteddraw(a);
    EXPECT_EQ(of(a)->drawstate, 2);
    nextframe();
    UNI_sorteddraw(b);
    EXPECT_EQ(of(b)->drawstate, 2);
    EXPECT_EQ(count(0x55), 0u);
    UNI_sorteddraw(a);
    EXPECT_EQ(of(a)->drawstate, 0);
    EXPECT_EQ(of(b)->drawstate, 0);
    EXPECT_GT(count(0x55), 0u);
    // Unlinked, each draws its own image at once.
    SW_unlinkfigures(a, b);
    nextframe();
    UNI_sorteddraw(a);
    EXPECT_GT(count(0x55), 0u);
    // A hidden partner is not waited for.
    SW_linkfigures(a, b);
    b->flags = 0;
    nextframe();
    UNI_sorteddraw(a);
    EXPECT_EQ(of(a)->drawstate, 0);
    EXPECT_GT(count(0x55), 0u);
}

TEST_F(SoftFigureRenderTest, TheCacheImageStandsInOnlyWhileTheFigureStays)
{
    load(bank({0, 0, 0}, {0, 0, 0}), model(BODY, 256));
    DisplayObject* o = figure({0, 100, 600});
    nextframe();
    UNI_sorteddraw(o);
    SoftFigureCacheEntry* entry = of(o)->cache;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->age, 0u);
    // The next frame reuses the image (same pixels); a frame later it is
    // drawn again (age 2).  Poke a texel to see which happened.
    const auto poke = [&] {
        uint8_t* page = SW_store.pages[entry->texture->page];
        return &page[entry->texture->x + entry->texture->y * SW_PAGESIDE + 2 * SW_PAGESIDE + 5];
    };
    const struct {
        const char* name;
        int32_t closer; // world units toward the camera since the image was drawn
        bool focus;
        bool reused;
    } cases[] = {
        {"next frame", 0, false, true},
        {"39 closer", 39, false, true},
        {"40 closer", 40, false, false},
        {"the focus figure", 0, true, false},
    };
    static const int32_t marker = 0x1234;
    for (const auto& c : cases) {
        // Drawn fresh first, then moved and drawn in the next frame.
        o->z = 600 * (ONE / 4);
        nextframe();
        UNI_framereset();
        entry->age = 5;
        UNI_sorteddraw(o);
        ASSERT_EQ(of(o)->cache, entry);
        *poke() = 0x77;
        // Toward the camera along the view axis, the world's z.
        o->z = (600 - c.closer) * (ONE / 4);
        UNI_focus = c.focus ? +[] { return UniformFocus{&marker, nullptr}; } : nullptr;
        o->user = const_cast<int32_t*>(&marker);
        nextframe();
        UNI_sorteddraw(o);
        EXPECT_EQ(*poke() == 0x77, c.reused) << c.name;
        UNI_focus = nullptr;
        o->user = nullptr;
    }
}

TEST_F(SoftFigureRenderTest, TheTypeKeepsItsDepthRecordAndGivesEverythingBackOnDestroy)
{
    load(bank({0, 0, 0}, {0, 0, 0}), model(BODY, 256));
    DisplayObject* o = figure({0, 100, 600});
    SoftUniformCharacter* f = of(o);
    ASSERT_NE(f->record, nullptr);
    EXPECT_EQ(f->projectedsize, 3u);
    nextframe();
    UNI_sorteddraw(o);
    UNI_draw(o, nullptr);
    EXPECT_EQ(f->record->pending, 1);
    EXPECT_EQ(f->record->key, f->depth >> 16);
    EXPECT_EQ(f->record->key, 696); // the reference point 96 above the feet
    SoftFigureCacheEntry* entry = f->cache;
    ASSERT_NE(entry, nullptr);
    DisplayObject* partner = figure({150, 100, 600});
    SW_linkfigures(o, partner);
    UNI_destroy(o);
    EXPECT_EQ(entry->owner, nullptr);
    EXPECT_EQ(f->record, nullptr);
    EXPECT_EQ(f->projected, nullptr);
    EXPECT_EQ(SW_getpartner(partner), nullptr);
    objects.erase(objects.begin());
}

// The demo set's player model on the demo bank: every level of detail puts
// the figure on the screen, and nearer figures cover more of it.
TEST_F(SoftFigureRenderTest, TheDemoSetsPlayerDrawsAtEveryLevelOfDetail)
{
    const auto banks = devdata::demo_animbanks();
    ASSERT_FALSE(banks.empty());
    std::vector<devdata::ArchiveMember> members(208, devdata::stored_member({}));
    devdata::demo_swfiguremembers(members);
    load(banks.front().second, members[SWUNI_PLAYERMODEL].data);
    EXPECT_GT(UNI_soft.lods[0][3].vertexcount, UNI_soft.lods[0][0].vertexcount);
    const struct {
        int32_t depth;
        int8_t slot;
    } cases[] = {{600, 3}, {1500, 2}, {3000, 1}, {4000, 0}};
    uint32_t nearer = W * H;
    for (const auto& c : cases) {
        DisplayObject* o = figure({0, 0, c.depth}, 2 * 235);
        nextframe();
        UNI_sorteddraw(o);
        EXPECT_EQ(of(o)->lodslot, c.slot) << c.depth;
        const uint32_t drawn = W * H - count(BACKGROUND);
        EXPECT_GT(drawn, 0u) << c.depth;
        EXPECT_LT(drawn, nearer) << c.depth;
        nearer = drawn;
        UNI_destroy(o);
        objects.pop_back();
        figures.pop_back();
    }
}

} // namespace
