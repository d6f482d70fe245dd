// pigskinsw's field decals: texel corners in the quarter-turn order of the
// decal's orientation, drawn only at depths 225.0 to 3840.0, and left out
// while a replay shows a tick before the decal was made; the list of 255
// decals, and decal textures that keep no palette.
#include "devdata/archive_writer.h"
#include "graphics/palette.h"
#include "platform/bytes.h"
#include "platform/filetest.h"
#include "platform/rand.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "scene/fieldmark.h"
#include "scene/hooks.h"
#include "scene/matrix.h"
#include "scene/view.h"
#include "softbuild/figure.h"
#include "softbuild/texstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Each row of `expected` gives one orientation's four corners as u, v pairs. Row 1 is row 0 with
// the two u ends swapped, row 2 has the v ends swapped, and row 3 has both.
TEST(SoftDecals, TexelCornersFollowTheQuarterTurnOrder)
{
    // Cell (64, 32) of a 64 x 32 image: u 65..79, v 33..47.
    FieldMark mark{};
    // The corners lie inside a 16-texel cell, clear of its edges: 64 + 1 = 65 to 64 + 15 = 79 in
    // u, 32 + 1 = 33 to 32 + 15 = 47 in v.
    mark.u = 64;
    mark.v = 32;
    FieldMarkImage image{};
    image.width = 64;
    image.height = 32;
    const int16_t expected[4][4][2] = {
        {{65, 33}, {79, 33}, {79, 47}, {65, 47}},
        {{79, 33}, {65, 33}, {65, 47}, {79, 47}},
        {{65, 47}, {79, 47}, {79, 33}, {65, 33}},
        {{79, 47}, {65, 47}, {65, 33}, {79, 33}},
    };
    // Orientations 4 to 7 must repeat 0 to 3, as only the low two bits choose the order: 5 & 3 = 1
    // takes row 1.
    for (uint8_t orientation = 0; orientation < 8; orientation++) {
        mark.orientation = orientation;
        int16_t uv[4][2];
        FIELD_decaluv(mark, image, uv);
        for (int n = 0; n < 4; n++) {
            EXPECT_EQ(uv[n][0], expected[orientation & 3][n][0]) << int(orientation) << " corner " << n;
            EXPECT_EQ(uv[n][1], expected[orientation & 3][n][1]) << int(orientation) << " corner " << n;
        }
    }
}

// Draws into an 8-bit buffer owned by the fixture, with one texture of a single colour as field
// image 0, so a test can tell from the pixels whether a decal was drawn.
class SoftDecalDrawTest : public filetest::DriveT {
protected:
    static constexpr uint32_t W = 160, H = 120;
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskinsw.exe", true, 8 << 20);
        RAST_targetdepth = 8;
        RAST_initspans();
        SW_initpages(0);
        // The background 0xEE differs from the texture's 0x44, so `drawn` counts decal pixels
        // alone.
        screen.assign(W * H, 0xEE);
        // The target keeps a raw pointer into `screen`, so a test may refill the vector but must
        // not resize it.
        RAST_target = {screen.data(), int32_t(W), W, H};
        RAST_clipright = W;
        RAST_clipbottom = H;
        texture = TEX_create(64, 32, 0, &page_format8);
        ASSERT_NE(texture, nullptr);
        TEX_fill(texture, 0x44444444, 64, 32);
        // Image 0 is shared by the whole program; its old value is kept here for `TearDown` to put
        // back.
        saved = FIELD_images[0];
        FIELD_images[0].texture = texture;
        FIELD_images[0].width = 64;
        FIELD_images[0].height = 32;
        view.focal = 128;
        view.width = view.right = W;
        view.height = view.bottom = H;
        VIEW_current = &view;
        savedhooks = SCENE_hooks;
    }
    // The globals that point at the fixture's own `view` and `screen` are cleared before those
    // members go away.
    void TearDown() override
    {
        SCENE_hooks = savedhooks;
        FIELD_images[0] = saved;
        VIEW_current = nullptr;
        SW_freepages();
        RAST_target = {};
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }
    // The camera looks down the world's z from `depth` above the field.
    void camera(int32_t depth)
    {
        MTX_beginframe();
        // Depths are whole units moved into 16.16 fixed point: 225 becomes 225 * 65536 = 14745600.
        const FixVec eye = {0, 0, depth << 16};
        MTX_translate(&eye);
    }
    uint32_t drawn() const { return uint32_t(std::count(screen.begin(), screen.end(), 0x44)); }

    std::vector<uint8_t> screen;
    Texture* texture = nullptr;
    FieldMarkImage saved{};
    Viewport view{};
    SceneHooks savedhooks{};
};

// Each depth limit is tried on both sides, and both the return value and the pixels must agree
// with the case.
TEST_F(SoftDecalDrawTest, DrawnOnlyAtUsefulDepthsAndNotBeforeTheReplaysTick)
{
    FieldMark mark{};
    mark.size = 100;
    // The mark's u and v start from the texture's own x and y, not from 0, so that they name its
    // first cell wherever it was placed.
    mark.u = uint16_t(texture->x);
    mark.v = uint16_t(texture->y);
    mark.tick = 100;
    // Static, because a lambda turned into a plain function pointer can't capture a local.
    static int32_t shown;
    const struct {
        const char* name;
        int32_t depth;
        int32_t replaytick; // -1: no replay shown
        bool drawn;
    } cases[] = {
        {"depth 224", 224, -1, false},   {"depth 225", 225, -1, true},         {"depth 3840", 3840, -1, true},
        {"depth 3841", 3841, -1, false}, {"replay before it", 225, 99, false}, {"replay at it", 225, 100, true},
    };
    for (const auto& c : cases) {
        // Without the refill, pixels of an earlier case would count as drawn in the next one.
        std::fill(screen.begin(), screen.end(), 0xEE);
        camera(c.depth);
        shown = c.replaytick;
        // A null hook stands for no replay. The tick hook then still gives -1, which is below the
        // mark's 100, yet the decals at 225 and 3840 must be drawn.
        SCENE_hooks.replayviewing = c.replaytick < 0 ? nullptr : +[]() -> uint32_t { return 1; };
        SCENE_hooks.replaytick = +[]() { return shown; };
        EXPECT_EQ(FIELD_drawdecal(mark), c.drawn) << c.name;
        EXPECT_EQ(drawn() > 0, c.drawn) << c.name;
    }
}

// An 8-bit 32 x 16 sheet (4 x 2 variants of 8 x 8) with its 256 colours.
std::vector<uint8_t> sheet8()
{
    // The sheet is a 10-byte header, 512 texels and 256 two-byte colours, 1034 bytes in all.
    std::vector<uint8_t> out(10, 0);
    BYTES_putle16(out.data() + 4, 32);
    BYTES_putle16(out.data() + 6, 16);
    BYTES_putle16(out.data() + 8, 8);
    // The texels run through 1 to 7, so index 0 never occurs.
    for (uint32_t i = 0; i < 32 * 16; ++i)
        out.push_back(uint8_t(i % 7 + 1));
    for (uint32_t c = 0; c < 256; ++c) {
        out.push_back(uint8_t(c));
        out.push_back(uint8_t(0x7C | (c & 3)));
    }
    return out;
}

class SoftDecalListTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskinsw.exe", true, 8 << 20);
        RAST_targetdepth = 8;
        SW_initpages(0);
        // The archive has 35 members, all empty except 27 to 34, which hold the same sheet.
        std::vector<devdata::ArchiveMember> members(35, devdata::stored_member({}));
        for (int e = 27; e <= 34; ++e)
            members[size_t(e)] = devdata::stored_member(sheet8());
        put("holding.dat", devdata::make_archive(members).bytes);
        FIELD_archive = ARC_open("holding.dat", 35 * devdata::ARCHIVE_ENTRYBYTES);
        ASSERT_NE(FIELD_archive, ARC_NONE);
        // A fixed seed makes any random choice the same in every run.
        RAND_setseed(7);
    }
    void TearDown() override
    {
        // The marks are stopped while the archive and the texture pages still exist.
        FIELD_marksstop();
        FIELD_archive = ARC_NONE;
        SW_freepages();
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }
};

TEST_F(SoftDecalListTest, TwoHundredAndFiftyFiveDecalsAreListedAndTheTexturesKeepNoPalette)
{
    const FieldMarkRegion always[1] = {{0, 0, 4000, 4000, 1, 2, {{0, 255}, {255, 255}, {0, 0}, {0, 0}}}};
    FIELD_setfxtable(always, 1);
    FIELD_marksstart();
    ASSERT_NE(FIELD_images[0].texture, nullptr);
    // The palette converted the texels during the upload and is gone.
    EXPECT_EQ(FIELD_images[0].palette, -1);
    // All the marks share one position, so the count also shows that duplicates are listed
    // separately.
    for (int i = 0; i < 255; ++i)
        FIELD_addmark(100 << 16, 0, 6);
    EXPECT_EQ(FIELD_markcount(), 255u);
    // With the list full, one more call must leave the count at 255; index 254 is then the last
    // entry.
    FIELD_addmark(100 << 16, 0, 6);
    EXPECT_EQ(FIELD_markcount(), 255u);
    EXPECT_NE(FIELD_mark(254), nullptr);
}

} // namespace
