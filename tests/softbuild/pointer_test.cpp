// pigskinsw's edge pointers: the image set as five raw entries (bad ones
// refused, the size the last image's), each pointer's own texture, the image
// a direction needs uploaded once and mirrored for the left-hand directions,
// a colour change uploading again through the slot's palette, the texel 0
// keyed, and the free box moved out by half the display's excess.
#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "graphics/display.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "host/log.h"
#include "platform/build.h"
#include "platform/bytes.h"
#include "platform/filetest.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "scene/edge.h"
#include "scene/matrix.h"
#include "scene/view.h"
#include "softbuild/pointer.h"
#include "softbuild/texstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t W = 640, H = 480;
constexpr uint8_t BACKGROUND = 0xEE;
constexpr uint8_t LEFTHALF = 1, RIGHTHALF = 2; // the texels of the test images
constexpr int32_t FIRST = 13;

// A raw pointer image: header, then width x height texels (0 its top row,
// else left half `left`, right half `right`).
std::vector<uint8_t> image(uint16_t width, uint16_t height, uint8_t left, uint8_t right, uint16_t depth = 8)
{
    std::vector<uint8_t> out(SW_POINTERHEADER, 0);
    BYTES_putle16(out.data() + 4, width);
    BYTES_putle16(out.data() + 6, height);
    BYTES_putle16(out.data() + 8, depth);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            out.push_back(y == 0 ? 0 : x < width / 2u ? left : right);
    return out;
}

class SoftPointerTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskinsw.exe", true, 8 << 20);
        HOST_logcapture(true);
        RAST_targetdepth = 8;
        RAST_initspans();
        SW_initpages(0);
        screen.assign(W * H, BACKGROUND);
        RAST_target = {screen.data(), int32_t(W), W, H};
        RAST_clipright = W;
        RAST_clipbottom = H;
        saved = DISP_settings;
        DISP_settings.width = W;
        DISP_settings.height = H;
        view.focal = 128;
        view.width = view.right = W;
        view.height = view.bottom = H;
        VIEW_current = &view;
        MTX_beginframe();
        const FixVec eye = {0, 0, 1000 << 16};
        MTX_translate(&eye);
    }
    void TearDown() override
    {
        if (pointer.instance) EDGE_destroy(&pointer);
        EDGE_freeimage();
        if (archive != ARC_NONE) ARC_close(archive);
        VIEW_current = nullptr;
        DISP_settings = saved;
        SW_freepages();
        RAST_target = {};
        HOST_logcapture(false);
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }
    // The set from entries FIRST.. of an archive of these members.
    void loadset(const std::vector<std::vector<uint8_t>>& images)
    {
        std::vector<devdata::ArchiveMember> members(FIRST + 8, devdata::stored_member({}));
        for (size_t k = 0; k < images.size(); ++k)
            members[FIRST + k] = devdata::stored_member(images[k]);
        put("model01.dat", devdata::make_archive(members).bytes);
        archive = ARC_open("model01.dat", uint32_t(members.size()) * devdata::ARCHIVE_ENTRYBYTES);
        ASSERT_NE(archive, ARC_NONE);
        EDGE_loadimage(archive, FIRST);
        ASSERT_NE(SW_pointerset, nullptr);
    }
    // Five 16 x 8 images; a pointer made from them toward the target.
    void makepointer()
    {
        std::vector<std::vector<uint8_t>> images;
        for (uint8_t k = 0; k < SW_POINTERIMAGES; ++k)
            images.push_back(image(16, 8, uint8_t(LEFTHALF + 10 * k), uint8_t(RIGHTHALF + 10 * k)));
        loadset(images);
        pointer.instance = &instance;
        EDGE_create(&pointer, nullptr);
        ASSERT_NE(SW_pointer(&pointer)->texture, nullptr);
        SCENE_setpointertarget(&pointer, &target);
        EDGE_setbox(&pointer, 100, 80);
    }
    // Draws the pointer toward a target at (x, y) field units.
    void drawtoward(int32_t x, int32_t y)
    {
        screen.assign(W * H, BACKGROUND);
        target.x = x << 16;
        target.y = y << 16;
        FX_drawpointer(&pointer);
    }
    // The texel drawn at dx, dy from the arrow's centre.
    uint8_t at(int32_t dx, int32_t dy) const
    {
        const SoftEdgePointer& p = instance;
        return screen[size_t(p.edge.y + dy) * W + size_t(p.edge.x + dx)];
    }

    std::vector<uint8_t> screen;
    DisplaySettings saved{};
    Viewport view{};
    ArchiveHandle archive = ARC_NONE;
    DisplayObject pointer{}, target{};
    SoftEdgePointer instance{};
};

TEST_F(SoftPointerTest, TheSetKeepsFiveRawImagesRefusesBadOnesAndTakesTheLastOnesSize)
{
    std::vector<uint8_t> shorttexels = image(32, 32, 1, 2);
    shorttexels.resize(shorttexels.size() - 1);
    // Of another size than the last, missing, short of its texels, 16-bit.
    loadset({image(24, 16, 5, 6), {}, shorttexels, image(32, 32, 1, 2, 16), image(32, 32, 3, 4)});
    const SoftPointerSet& set = *SW_pointerset;
    const bool kept[SW_POINTERIMAGES] = {false, false, false, false, true};
    for (uint32_t k = 0; k < SW_POINTERIMAGES; ++k)
        EXPECT_EQ(set.images[k] != nullptr, kept[k]) << k;
    EXPECT_EQ(set.images[4][SW_POINTERHEADER + 32 + 23], 4) << "a copy of the entry";
    EXPECT_EQ(set.width, 32);
    EXPECT_EQ(set.height, 32);
    EXPECT_EQ(HOST_logtaken().size(), 4u);
    // A pointer's own texture is the set's size.
    pointer.instance = &instance;
    EDGE_create(&pointer, nullptr);
    ASSERT_NE(instance.texture, nullptr);
    EXPECT_EQ(instance.texture->width, 32);
    EXPECT_EQ(instance.texture->height, 32);
    EXPECT_EQ(instance.image, EDGE_NOIMAGE);
    EXPECT_EQ(instance.palette, -1);
    EDGE_destroy(&pointer);
    EXPECT_EQ(instance.texture, nullptr);
    // Without a set a pointer has no texture and draws nothing.
    EDGE_freeimage();
    EXPECT_EQ(SW_pointerset, nullptr);
    EDGE_create(&pointer, nullptr);
    EXPECT_EQ(instance.texture, nullptr);
    SCENE_setpointertarget(&pointer, &target);
    drawtoward(1000, 0);
    EXPECT_EQ(std::count(screen.begin(), screen.end(), BACKGROUND), ptrdiff_t(W * H));
}

TEST_F(SoftPointerTest, TheImageOfADirectionIsUploadedOnceAndMirroredToTheLeft)
{
    makepointer();
    const int32_t cx = int32_t(W / 2);
    // Far right of the box, level with it: image 2 as it stands.
    drawtoward(1000, 0);
    ASSERT_GT(instance.edge.x, cx);
    EXPECT_EQ(instance.image, 2);
    EXPECT_EQ(at(-4, 2), LEFTHALF + 20);
    EXPECT_EQ(at(3, 2), RIGHTHALF + 20);
    // The top row's texel 0 is the key: the background stays.
    EXPECT_EQ(at(-4, -4), BACKGROUND);
    // No new upload while the image stays: a changed entry is not seen.
    std::memset(SW_pointerset->images[2] + SW_POINTERHEADER + 16, 99, 16 * 7);
    drawtoward(1000, 0);
    EXPECT_EQ(at(3, 2), RIGHTHALF + 20);
    // Far left: the same image, mirrored, not uploaded again.
    drawtoward(-1000, 0);
    ASSERT_LT(instance.edge.x, cx);
    EXPECT_EQ(instance.image, 2);
    EXPECT_EQ(at(-4, 2), RIGHTHALF + 20);
    EXPECT_EQ(at(3, 2), LEFTHALF + 20);
    // Below and to the right: image 3.
    drawtoward(1000, 1000);
    const uint8_t diagonal = instance.edge.y > int32_t(H / 2) ? 3 : 1;
    EXPECT_EQ(instance.image, diagonal);
    EXPECT_EQ(at(-4, 2), LEFTHALF + 10 * diagonal);
    // On screen, inside the box: nothing.
    drawtoward(0, 0);
    EXPECT_EQ(std::count(screen.begin(), screen.end(), BACKGROUND), ptrdiff_t(W * H));
}

TEST_F(SoftPointerTest, ANewColourUploadsTheImageAgainThroughItsPalette)
{
    makepointer();
    drawtoward(1000, 0);
    ASSERT_EQ(at(-4, 2), LEFTHALF + 20);
    // A palette that makes the left half pure red and the right half pure
    // blue: the page holds the game colours nearest them.
    uint16_t colours[256] = {};
    colours[LEFTHALF + 20] = 0x7C00;
    colours[RIGHTHALF + 20] = 0x001F;
    PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, 0, 256, 16, colours};
    const PaletteHandle palette = PAL_create(&desc);
    ASSERT_NE(palette, -1);
    EDGE_setcolour(&pointer, EDGE_NOIMAGE, {255, 0, 0, palette});
    EXPECT_EQ(instance.image, EDGE_NOIMAGE);
    drawtoward(1000, 0);
    auto index = [](uint8_t r, uint8_t g, uint8_t b) {
        const uint8_t* table = SW_gamecolours();
        for (uint32_t i = 0; i < 256; ++i)
            if (table[3 * i] == r && table[3 * i + 1] == g && table[3 * i + 2] == b) return int32_t(i);
        return -1;
    };
    EXPECT_EQ(at(-4, 2), index(255, 0, 0));
    EXPECT_EQ(at(3, 2), index(0, 0, 255));
    // An image given with the colour is uploaded at once.
    EDGE_setcolour(&pointer, 4, {0, 0, 0, -1});
    EXPECT_EQ(instance.image, 4);
    PAL_release(palette);
}

TEST(SoftPointerBox, TheFreeBoxMovesOutByHalfTheDisplaysExcess)
{
    ASSERT_TRUE(BUILD_variant.pointercentred);
    EXPECT_EQ(BUILD_variant.pointerentry, devdata::DEMO_SWPOINTER);
    const DisplaySettings saved = DISP_settings;
    EdgePointer instance{};
    DisplayObject pointer{};
    pointer.instance = &instance;
    const struct {
        uint32_t width, height;
        int16_t halfwidth, halfheight;
    } cases[] = {{640, 480, 200, 160}, {800, 600, 280, 220}, {1024, 768, 392, 304}};
    for (const auto& c : cases) {
        DISP_settings.width = c.width;
        DISP_settings.height = c.height;
        EDGE_setbox(&pointer, 100, 80);
        EXPECT_EQ(instance.halfwidth, c.halfwidth) << c.width;
        EXPECT_EQ(instance.halfheight, c.halfheight) << c.width;
    }
    DISP_settings = saved;
}

} // namespace
