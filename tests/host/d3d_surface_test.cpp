// Tests of the display stand-in's surfaces: flip chains and what a flip
// shows, locks with pitch and format, fills and copies, lost surfaces and
// their restoration, palettes, caller memory and references.
#include "d3d_test.h"
#include "host/settings.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace d3dtest;

// Checks the surface calls by their result codes, by reading pixels back and by looking at the
// frames a flip delivers. A test opens the shared display itself, or builds its own DirectDraw
// object and leaves the display unopened, so the close in TearDown has to cope with both. Tests
// that release the display's surfaces by hand null its pointers first, for the same reason. Faults
// and losses are injected just before the calls they should affect, and the reset around a test
// keeps the frame count starting at zero.
class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { resetmachine(); }
    void TearDown() override
    {
        display.close();
        HOST_ddresetmachine();
    }
    Display display;
};

// Checks what open builds: a front buffer, one back buffer and an attached 16-bit depth buffer,
// found through caps bits, descriptions and attachment lookups.
TEST_F(SurfaceTest, FlipChainHasABackBufferAndAZBuffer)
{
    display.open(64, 48);
    uint32_t caps = 0;
    ASSERT_EQ(HOST_surfacegetcaps(display.primary, &caps), HOST_DD_OK);
    EXPECT_TRUE(caps & HOST_DDSCAPS_PRIMARYSURFACE);
    EXPECT_TRUE(caps & HOST_DDSCAPS_FRONTBUFFER);
    EXPECT_TRUE(caps & HOST_DDSCAPS_VIDEOMEMORY);
    ASSERT_EQ(HOST_surfacegetcaps(display.back, &caps), HOST_DD_OK);
    EXPECT_TRUE(caps & HOST_DDSCAPS_BACKBUFFER);
    EXPECT_TRUE(caps & HOST_DDSCAPS_3DDEVICE);

    HostDDSurfaceDesc desc;
    ASSERT_EQ(HOST_surfacegetdesc(display.primary, &desc), HOST_DD_OK);
    EXPECT_EQ(desc.width, 64u);
    EXPECT_EQ(desc.height, 48u);
    EXPECT_EQ(desc.backbuffercount, 1u);
    EXPECT_EQ(desc.format.bits, 16u);
    EXPECT_EQ(desc.format.flags & HOST_DDPF_RGB, HOST_DDPF_RGB);

    // The lookup hands out a reference of its own, so z is released here although it is the same
    // object as display.z, which keeps its own reference.
    HostDDSurface* z = nullptr;
    ASSERT_EQ(HOST_surfacegetattached(display.back, HOST_DDSCAPS_ZBUFFER, &z), HOST_DD_OK);
    EXPECT_EQ(z, display.z);
    HOST_dxrelease(z);
    ASSERT_EQ(HOST_surfacegetdesc(display.z, &desc), HOST_DD_OK);
    EXPECT_EQ(desc.zbufferdepth, 16u);
    // open has attached this depth buffer already, so a second attachment is refused.
    EXPECT_EQ(HOST_surfaceaddattached(display.back, display.z), HOST_DDERR_SURFACEALREADYATTACHED);
    HostDDSurface* none = nullptr;
    // The lookup starts from the surface it is given: the depth buffer hangs from the back buffer,
    // but does not lead back to it.
    EXPECT_EQ(HOST_surfacegetattached(display.z, HOST_DDSCAPS_BACKBUFFER, &none), HOST_DDERR_NOTFOUND);

    // One primary surface per object.
    HostDDSurfaceDesc again;
    again.flags = HOST_DDSD_CAPS;
    again.caps = HOST_DDSCAPS_PRIMARYSURFACE;
    HostDDSurface* second = nullptr;
    EXPECT_EQ(HOST_ddcreatesurface(display.dd, &again, &second, nullptr), HOST_DDERR_PRIMARYSURFACEALREADYEXISTS);
}

TEST_F(SurfaceTest, LockGivesPitchFormatAndTheRectanglesFirstPixel)
{
    display.open(64, 48);
    display.colorfill(0x1234);
    HostDDSurfaceDesc desc;
    // Rectangles are left, top, right, bottom, with right and bottom exclusive. The returned
    // pointer is at pixel (10, 5), not at the start of the surface, so the write below changes
    // that pixel and leaves (9, 5) alone.
    HostRect rect{10, 5, 20, 8};
    ASSERT_EQ(HOST_surfacelock(display.back, &rect, &desc, HOST_DDLOCK_WAIT), HOST_DD_OK);
    // 64 pixels of 2 bytes need 128 bytes; the pitch may be larger, so rows have to be stepped by
    // pitch and not by width.
    EXPECT_GE(desc.pitch, 128);
    EXPECT_EQ(desc.format.greenmask, 0x07E0u);
    uint16_t value = 0;
    std::memcpy(&value, desc.surface, 2);
    EXPECT_EQ(value, 0x1234);
    value = 0xBEEF;
    std::memcpy(desc.surface, &value, 2);
    // A lock holds the whole surface and not just its rectangle: the quad drawn below covers 0 to
    // 8 in x and y, clear of the locked area, and is refused all the same. HOST_DDLOCK_WAIT does
    // not wait for another lock to end either.
    HostDDSurfaceDesc again;
    EXPECT_EQ(HOST_surfacelock(display.back, nullptr, &again, HOST_DDLOCK_WAIT), HOST_DDERR_SURFACEBUSY);
    HostDDBltFX fx;
    EXPECT_EQ(HOST_surfaceblt(display.back, nullptr, nullptr, nullptr, HOST_DDBLT_COLORFILL, &fx),
              HOST_DDERR_SURFACEBUSY);
    EXPECT_EQ(display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 8, 8, 0xFFFFFFFF)), HOST_DDERR_SURFACEBUSY);
    ASSERT_EQ(HOST_surfaceunlock(display.back, nullptr), HOST_DD_OK);
    // The refused second lock added nothing to undo, so one unlock frees the surface and the next
    // one finds no lock.
    EXPECT_EQ(HOST_surfaceunlock(display.back, nullptr), HOST_DDERR_NOTLOCKED);
    EXPECT_EQ(display.pixel(10, 5), 0xBEEF);
    EXPECT_EQ(display.pixel(9, 5), 0x1234);

    // The right edge of 70 lies beyond the width of 64. The rectangle is refused, not clipped; the
    // bottom edge of 48 would be fine, being exclusive.
    HostRect outside{60, 40, 70, 48};
    EXPECT_EQ(HOST_surfacelock(display.back, &outside, &desc, 0), HOST_DDERR_INVALIDRECT);
}

TEST_F(SurfaceTest, FillsAndCopies)
{
    display.open(64, 48);
    HostDDBltFX fx;
    fx.fillcolor = 0xF800;
    // Covers x 4 to 7 and y 4 to 5. The checks below take the first and last pixels inside, then
    // one just past the right edge and one just past the bottom edge.
    HostRect red{4, 4, 8, 6};
    ASSERT_EQ(HOST_surfaceblt(display.back, &red, nullptr, nullptr, HOST_DDBLT_COLORFILL | HOST_DDBLT_WAIT, &fx),
              HOST_DD_OK);
    EXPECT_EQ(display.pixel(4, 4), 0xF800);
    EXPECT_EQ(display.pixel(7, 5), 0xF800);
    EXPECT_EQ(display.pixel(8, 5), 0);
    EXPECT_EQ(display.pixel(4, 6), 0);

    fx.filldepth = 0x1234;
    ASSERT_EQ(HOST_surfaceblt(display.z, nullptr, nullptr, nullptr, HOST_DDBLT_DEPTHFILL | HOST_DDBLT_WAIT, &fx),
              HOST_DD_OK);
    EXPECT_EQ(display.depth(63, 47), 0x1234);
    // A depth fill is refused on a colour surface, even though the same fx has just filled the
    // depth buffer.
    EXPECT_EQ(HOST_surfaceblt(display.back, nullptr, nullptr, nullptr, HOST_DDBLT_DEPTHFILL, &fx),
              HOST_DDERR_INVALIDPARAMS);
    // One pixel wider than the surface, which is enough to have the fill refused.
    HostRect bad{0, 0, 65, 1};
    EXPECT_EQ(HOST_surfaceblt(display.back, &bad, nullptr, nullptr, HOST_DDBLT_COLORFILL, &fx), HOST_DDERR_INVALIDRECT);

    // A copy within the surface, scaled 2x, then an unscaled keyed copy.
    HostRect from{4, 4, 8, 6};
    // The 4 x 2 red source becomes 8 x 4 here, so red reaches (27, 23), which comes from source
    // pixel (7, 5), and stops before x = 28. Source and target lie in the same surface but do not
    // overlap.
    HostRect to{20, 20, 28, 24};
    ASSERT_EQ(HOST_surfaceblt(display.back, &to, display.back, &from, HOST_DDBLT_WAIT, nullptr), HOST_DD_OK);
    EXPECT_EQ(display.pixel(20, 20), 0xF800);
    EXPECT_EQ(display.pixel(27, 23), 0xF800);
    EXPECT_EQ(display.pixel(28, 23), 0);
    // The key is a range from low to high; 0 to 0 makes just black transparent.
    HostDDColorKey key{0, 0};
    ASSERT_EQ(HOST_surfacesetcolorkey(display.back, HOST_DDCKEY_SRCBLT, &key), HOST_DD_OK);
    HostRect source{3, 3, 9, 7}; // red inside a frame of key-coloured black
    fx.fillcolor = 0x001F;
    // The blue ground has to be there before the keyed copy, or a skipped black pixel could not be
    // told from a copied one. The source starts at (3, 3) and the red at (4, 4), so the red lands
    // one pixel in from (40, 30), at (41, 31).
    HostRect blue{40, 30, 50, 40};
    HOST_surfaceblt(display.back, &blue, nullptr, nullptr, HOST_DDBLT_COLORFILL, &fx);
    ASSERT_EQ(HOST_surfacebltfast(display.back, 40, 30, display.back, &source, HOST_DDBLTFAST_SRCCOLORKEY), HOST_DD_OK);
    EXPECT_EQ(display.pixel(40, 30), 0x001F); // the key showed the blue through
    EXPECT_EQ(display.pixel(41, 31), 0xF800);
}

TEST_F(SurfaceTest, FlipShowsTheBackBufferAndSwapsTheBuffers)
{
    display.open(64, 48);
    // Opening and clearing the display deliver no frame; the count moves with successful flips.
    EXPECT_EQ(HOST_framecount(), 0u);
    display.colorfill(0x07E0);
    ASSERT_EQ(display.flip(), HOST_DD_OK);
    EXPECT_EQ(HOST_framecount(), 1u);
    HostFrame frame;
    ASSERT_TRUE(HOST_framelast(&frame));
    EXPECT_EQ(frame.number, 1u);
    EXPECT_EQ(frame.width, 64u);
    EXPECT_EQ(frame.height, 48u);
    EXPECT_EQ(HOST_framepixel(frame, 5, 5), 0x07E0u);
    // Channels are widened to the full 8 bits: the 6-bit green of 63 becomes 255, not 252.
    EXPECT_EQ(HOST_framergb(frame, 5, 5), 0x00FF00u);
    // The old front buffer (cleared at open) is now the back buffer.
    EXPECT_EQ(display.pixel(5, 5), 0);
    // This fills the former front buffer. The second flip then shows blue and brings the green of
    // the first frame back as the back buffer, which shows that two buffers change places and
    // nothing is copied.
    display.colorfill(0x001F);
    ASSERT_EQ(display.flip(), HOST_DD_OK);
    ASSERT_TRUE(HOST_framelast(&frame));
    EXPECT_EQ(frame.number, 2u);
    EXPECT_EQ(HOST_framergb(frame, 63, 47), 0x0000FFu);
    EXPECT_EQ(display.pixel(5, 5), 0x07E0);

    // The front buffer reads back what was shown.
    HostDDSurfaceDesc desc;
    ASSERT_EQ(HOST_surfacelock(display.primary, nullptr, &desc, HOST_DDLOCK_WAIT | HOST_DDLOCK_READONLY), HOST_DD_OK);
    uint16_t value = 0;
    std::memcpy(&value, desc.surface, 2);
    EXPECT_EQ(value, 0x001F);
    // A read-only lock on the front buffer still blocks the flip, so it has to be unlocked before
    // the flips below can succeed.
    EXPECT_EQ(display.flip(), HOST_DDERR_SURFACEBUSY);
    HOST_surfaceunlock(display.primary, nullptr);

    // A flip goes through the front buffer; asked of the back buffer it is refused.
    EXPECT_EQ(HOST_surfaceflip(display.back, nullptr, 0), HOST_DDERR_NOTFLIPPABLE);
    // The fault covers the next two flips and is then used up, so the third succeeds. The final
    // count is 3, two earlier frames and this one, because refused flips are not counted.
    HOST_ddinjectfault(HOST_DDFAULT_FLIP, HOST_DDERR_WASSTILLDRAWING, 2);
    EXPECT_EQ(display.flip(), HOST_DDERR_WASSTILLDRAWING);
    EXPECT_EQ(display.flip(), HOST_DDERR_WASSTILLDRAWING);
    EXPECT_EQ(display.flip(), HOST_DD_OK);
    EXPECT_EQ(HOST_framecount(), 3u);
}

// Follows a loss from the injected event through the refused calls to a restore made surface by
// surface. Video memory is affected, while a system memory surface carries on.
TEST_F(SurfaceTest, LostSurfacesFailUntilRestored)
{
    display.open(64, 48);
    display.colorfill(0xFFFF);
    HostDDSurfaceDesc desc;
    desc.flags = HOST_DDSD_CAPS | HOST_DDSD_WIDTH | HOST_DDSD_HEIGHT;
    desc.width = 8;
    desc.height = 8;
    desc.caps = HOST_DDSCAPS_OFFSCREENPLAIN | HOST_DDSCAPS_SYSTEMMEMORY;
    HostDDSurface* system = nullptr;
    ASSERT_EQ(HOST_ddcreatesurface(display.dd, &desc, &system, nullptr), HOST_DD_OK);

    HOST_ddinjectlost();
    EXPECT_EQ(HOST_surfaceislost(display.primary), HOST_DDERR_SURFACELOST);
    EXPECT_EQ(HOST_surfaceislost(display.back), HOST_DDERR_SURFACELOST);
    EXPECT_EQ(HOST_surfaceislost(display.z), HOST_DDERR_SURFACELOST);
    EXPECT_EQ(HOST_surfaceislost(system), HOST_DD_OK); // system memory is never lost
    EXPECT_EQ(display.flip(), HOST_DDERR_SURFACELOST);
    EXPECT_EQ(HOST_surfacelock(display.back, nullptr, &desc, 0), HOST_DDERR_SURFACELOST);
    EXPECT_EQ(display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 8, 8, 0xFFFFFFFF)), HOST_DDERR_SURFACELOST);

    // One injected failure makes the first restore fail and leaves the primary lost, so that the
    // same call can be repeated and succeed.
    HOST_ddinjectfault(HOST_DDFAULT_RESTORE, HOST_DDERR_WRONGMODE, 1);
    EXPECT_EQ(HOST_surfacerestore(display.primary), HOST_DDERR_WRONGMODE);
    ASSERT_EQ(HOST_surfacerestore(display.primary), HOST_DD_OK);
    // The primary brings its back buffer back, with its pixels gone.
    EXPECT_EQ(HOST_surfaceislost(display.back), HOST_DD_OK);
    // The back buffer was filled with 0xFFFF before the loss, so a zero here shows that a restore
    // returns the memory but not the contents.
    EXPECT_EQ(display.pixel(0, 0), 0);
    // The depth buffer is not part of the flip chain and needs a restore of its own, made here
    // before drawing again.
    EXPECT_EQ(HOST_surfaceislost(display.z), HOST_DDERR_SURFACELOST);
    ASSERT_EQ(HOST_surfacerestore(display.z), HOST_DD_OK);
    EXPECT_EQ(display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 8, 8, 0xFFFFFFFF)), HOST_D3D_OK);
    EXPECT_EQ(display.flip(), HOST_DD_OK);
    HOST_dxrelease(system);
}

// Tells a mode change apart from an ordinary loss, after which the same surfaces can be restored.
TEST_F(SurfaceTest, AModeChangeLosesTheSurfacesForGood)
{
    display.open(64, 48);
    ASSERT_EQ(HOST_ddsetdisplaymode(display.dd, 128, 96, 16, 0, 0), HOST_DD_OK);
    EXPECT_EQ(HOST_surfaceislost(display.primary), HOST_DDERR_SURFACELOST);
    EXPECT_EQ(HOST_surfacerestore(display.primary), HOST_DDERR_WRONGMODE);
    // Going back to the size and depth the surfaces were created with does not help: they stay
    // unrestorable, and a caller has to create new ones.
    ASSERT_EQ(HOST_ddsetdisplaymode(display.dd, 64, 48, 16, 0, 0), HOST_DD_OK);
    EXPECT_EQ(HOST_surfacerestore(display.primary), HOST_DDERR_WRONGMODE);
}

TEST_F(SurfaceTest, SurfacesOutliveTheirDirectDrawObjectAsLostObjects)
{
    HostDirectDraw* dd = nullptr;
    ASSERT_EQ(HOST_ddcreate(nullptr, &dd, nullptr), HOST_DD_OK);
    HostDDSurfaceDesc desc = texturedesc(16, 16, format565(), HOST_DDSCAPS_TEXTURE);
    HostDDSurface* texture = nullptr;
    ASSERT_EQ(HOST_ddcreatesurface(dd, &desc, &texture, nullptr), HOST_DD_OK);
    // The count reaches zero although a texture still exists, so a surface does not keep its
    // DirectDraw object alive. The texture itself remains a valid object that can be asked,
    // refused a restore and released.
    EXPECT_EQ(HOST_dxrelease(dd), 0u);
    EXPECT_EQ(HOST_surfaceislost(texture), HOST_DDERR_SURFACELOST);
    EXPECT_EQ(HOST_surfacerestore(texture), HOST_DDERR_INVALIDOBJECT);
    EXPECT_EQ(HOST_dxrelease(texture), 0u);
}

TEST_F(SurfaceTest, CallerMemoryBacksASystemMemorySurface)
{
    display.open(64, 48);
    // Created at 256 x 256, but the description set below replaces both its memory and its size,
    // so the surface then reports a width of 32.
    HostDDSurfaceDesc desc = texturedesc(256, 256, format565(), HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_SYSTEMMEMORY);
    HostDDSurface* load = nullptr;
    ASSERT_EQ(HOST_ddcreatesurface(display.dd, &desc, &load, nullptr), HOST_DD_OK);

    // The surface uses this memory directly, as the pointer check below shows, so the vector must
    // neither be resized nor go away while it is attached.
    std::vector<uint16_t> page(32 * 4, 0x07E0);
    HostDDSurfaceDesc point;
    point.flags = HOST_DDSD_LPSURFACE | HOST_DDSD_PITCH | HOST_DDSD_WIDTH | HOST_DDSD_HEIGHT | HOST_DDSD_PIXELFORMAT;
    point.surface = page.data();
    // Pitch is in bytes: 32 texels of 2 bytes.
    point.pitch = 64;
    point.width = 32;
    point.height = 4;
    point.format = format565();
    ASSERT_EQ(HOST_surfacesetdesc(load, &point, 0), HOST_DD_OK);
    HostDDSurfaceDesc locked;
    ASSERT_EQ(HOST_surfacelock(load, nullptr, &locked, HOST_DDLOCK_WAIT), HOST_DD_OK);
    EXPECT_EQ(locked.surface, page.data());
    EXPECT_EQ(locked.width, 32u);
    HOST_surfaceunlock(load, nullptr);

    // Loaded into a texture of the same size and format.
    desc.width = 32;
    desc.height = 4;
    desc.caps = HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_VIDEOMEMORY | HOST_DDSCAPS_ALLOCONLOAD;
    HostDDSurface* texture = nullptr;
    ASSERT_EQ(HOST_ddcreatesurface(display.dd, &desc, &texture, nullptr), HOST_DD_OK);
    ASSERT_EQ(HOST_d3dtextureload(texture, load), HOST_D3D_OK);
    ASSERT_EQ(HOST_surfacelock(texture, nullptr, &locked, HOST_DDLOCK_WAIT), HOST_DD_OK);
    uint16_t value = 0;
    // The last texel of the texture: row 3, and byte 62 for column 31 at 2 bytes each. Reading it
    // shows that the load reached the end; the texture's own pitch is used because it may differ
    // from the 64 of the source.
    std::memcpy(&value, static_cast<uint8_t*>(locked.surface) + 3 * locked.pitch + 62, 2);
    EXPECT_EQ(value, 0x07E0);
    HOST_surfaceunlock(texture, nullptr);
    HOST_ddinjectfault(HOST_DDFAULT_TEXTURELOAD, HOST_D3DERR_TEXTURE_LOAD_FAILED, 1);
    EXPECT_EQ(HOST_d3dtextureload(texture, load), HOST_D3DERR_TEXTURE_LOAD_FAILED);

    // Detached: the surface has memory of its own again.
    HostDDSurfaceDesc detach;
    // The flag without a pointer to go with it detaches the caller's memory.
    detach.flags = HOST_DDSD_LPSURFACE;
    ASSERT_EQ(HOST_surfacesetdesc(load, &detach, 0), HOST_DD_OK);
    ASSERT_EQ(HOST_surfacelock(load, nullptr, &locked, HOST_DDLOCK_WAIT), HOST_DD_OK);
    EXPECT_NE(locked.surface, page.data());
    HOST_surfaceunlock(load, nullptr);
    EXPECT_EQ(HOST_d3dtextureload(texture, load), HOST_D3D_OK); // the same size still
    // A video-memory surface cannot take the caller's memory; sizes must agree.
    EXPECT_EQ(HOST_surfacesetdesc(texture, &point, 0), HOST_DDERR_INVALIDSURFACETYPE);
    // The pitch stays at 64 bytes, more than the 32 that 16 texels need, and is accepted. The load
    // fails because the source is now 16 x 4 and the texture 32 x 4.
    point.width = 16;
    ASSERT_EQ(HOST_surfacesetdesc(load, &point, 0), HOST_DD_OK);
    EXPECT_EQ(HOST_d3dtextureload(texture, load), HOST_D3DERR_TEXTURE_LOAD_FAILED);
    HOST_dxrelease(texture);
    HOST_dxrelease(load);
}

TEST_F(SurfaceTest, MipMapChainsHalveAndLoadWhole)
{
    display.open(64, 48);
    HostDDSurfaceDesc desc;
    desc.flags = HOST_DDSD_CAPS | HOST_DDSD_WIDTH | HOST_DDSD_HEIGHT | HOST_DDSD_PIXELFORMAT | HOST_DDSD_MIPMAPCOUNT;
    desc.width = 16;
    desc.height = 8;
    // 16 x 8 halves to 8 x 4, 4 x 2, 2 x 1 and 1 x 1, five levels in all; a side that has reached
    // 1 stays there. The sixth level asked for further down would have nothing left to halve.
    desc.mipmapcount = 5;
    desc.format = format565();
    desc.caps = HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_MIPMAP | HOST_DDSCAPS_COMPLEX | HOST_DDSCAPS_SYSTEMMEMORY;
    HostDDSurface* chain = nullptr;
    ASSERT_EQ(HOST_ddcreatesurface(display.dd, &desc, &chain, nullptr), HOST_DD_OK);
    HostDDSurfaceDesc got;
    ASSERT_EQ(HOST_surfacegetdesc(chain, &got), HOST_DD_OK);
    EXPECT_EQ(got.mipmapcount, 5u);
    HostDDSurface* level = chain;
    // The walk releases each level it leaves, the first included, so it takes a reference of its
    // own to spare the one held by chain.
    HOST_dxaddref(level);
    const uint32_t widths[] = {16, 8, 4, 2, 1};
    const uint32_t heights[] = {8, 4, 2, 1, 1};
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(HOST_surfacegetdesc(level, &got), HOST_DD_OK);
        EXPECT_EQ(got.width, widths[i]);
        EXPECT_EQ(got.height, heights[i]);
        HostDDSurface* next = nullptr;
        HostResult result = HOST_surfacegetattached(level, HOST_DDSCAPS_MIPMAP, &next);
        EXPECT_EQ(result, i < 4 ? HOST_DD_OK : HOST_DDERR_NOTFOUND);
        // The next level has to be fetched before this one is released. Its reference from the
        // lookup passes to level; after the last level next is null and the loop ends with nothing
        // held.
        HOST_dxrelease(level);
        level = next;
    }
    desc.mipmapcount = 6;
    HostDDSurface* toomany = nullptr;
    EXPECT_EQ(HOST_ddcreatesurface(display.dd, &desc, &toomany, nullptr), HOST_DDERR_INVALIDPARAMS);
    // Zero shows that the walk gave back as many references as it took, and that the levels below
    // do not hold the first one.
    EXPECT_EQ(HOST_dxrelease(chain), 0u);
}

TEST_F(SurfaceTest, AnEightBitScreenIsShownThroughItsPalette)
{
    HostDirectDraw* dd = nullptr;
    ASSERT_EQ(HOST_ddcreate(nullptr, &dd, nullptr), HOST_DD_OK);
    ASSERT_EQ(HOST_ddsetcooperativelevel(dd, nullptr, HOST_DDSCL_EXCLUSIVE | HOST_DDSCL_FULLSCREEN), HOST_DD_OK);
    ASSERT_EQ(HOST_ddsetdisplaymode(dd, 64, 48, 8, 0, 0), HOST_DD_OK);
    HostDDSurfaceDesc desc;
    // No size or format is given: the primary takes them from the display mode, which is why the
    // mode is set first.
    desc.flags = HOST_DDSD_CAPS | HOST_DDSD_BACKBUFFERCOUNT;
    desc.backbuffercount = 1;
    desc.caps = HOST_DDSCAPS_PRIMARYSURFACE | HOST_DDSCAPS_FLIP | HOST_DDSCAPS_COMPLEX;
    HostDDSurface* primary = nullptr;
    ASSERT_EQ(HOST_ddcreatesurface(dd, &desc, &primary, nullptr), HOST_DD_OK);
    HostPaletteEntry entries[256] = {};
    entries[7] = HostPaletteEntry{10, 20, 30, 0};
    HostDDPalette* palette = nullptr;
    ASSERT_EQ(HOST_ddcreatepalette(dd, HOST_DDPCAPS_8BIT | HOST_DDPCAPS_ALLOW256, entries, &palette, nullptr),
              HOST_DD_OK);
    ASSERT_EQ(HOST_surfacesetpalette(primary, palette), HOST_DD_OK);
    // Changed after the palette was attached, so the frame check below also shows that the surface
    // follows later changes and did not keep the colours it was given.
    HostPaletteEntry changed{200, 100, 50, 0};
    ASSERT_EQ(HOST_palettesetentries(palette, 0, 9, 1, &changed), HOST_DD_OK);
    // Entries 255 and 256 are asked for, and 256 is past the end of the table.
    EXPECT_EQ(HOST_palettesetentries(palette, 0, 255, 2, &changed), HOST_DDERR_INVALIDPARAMS);

    HostDDSurface* back = nullptr;
    ASSERT_EQ(HOST_surfacegetattached(primary, HOST_DDSCAPS_BACKBUFFER, &back), HOST_DD_OK);
    HostDDBltFX fx;
    // On an 8-bit surface the fill value is a palette index. Index 7 gives 10, 20, 30, or
    // 0x0A141E, and index 9 the changed entry 200, 100, 50, or 0xC86432.
    fx.fillcolor = 7;
    HOST_surfaceblt(back, nullptr, nullptr, nullptr, HOST_DDBLT_COLORFILL, &fx);
    fx.fillcolor = 9;
    HostRect corner{0, 0, 1, 1};
    HOST_surfaceblt(back, &corner, nullptr, nullptr, HOST_DDBLT_COLORFILL, &fx);
    ASSERT_EQ(HOST_surfaceflip(primary, nullptr, HOST_DDFLIP_WAIT), HOST_DD_OK);
    HostFrame frame;
    ASSERT_TRUE(HOST_framelast(&frame));
    EXPECT_EQ(frame.bits, 8u);
    EXPECT_EQ(HOST_framergb(frame, 5, 5), 0x0A141Eu);
    EXPECT_EQ(HOST_framergb(frame, 0, 0), 0xC86432u);

    HostDDPalette* got = nullptr;
    ASSERT_EQ(HOST_surfacegetpalette(primary, &got), HOST_DD_OK);
    EXPECT_EQ(got, palette);
    // Three references exist at this point: the creator's, the surface's and the one the lookup
    // just added. Releasing got leaves two, and releasing palette leaves the surface's.
    EXPECT_EQ(HOST_dxrelease(got), 2u);
    EXPECT_EQ(HOST_dxrelease(palette), 1u); // the surface still holds it
    HOST_dxrelease(back);
    HOST_dxrelease(primary);
    EXPECT_EQ(HOST_dxrelease(dd), 0u);
}

TEST_F(SurfaceTest, DumpedFramesAreNumberedPpmFiles)
{
    auto folder = support::make_temp_dir("d3ddump");
    // The settings are shared by the whole program, so they are saved here and put back right
    // after the flips, before any assertion can end the test early.
    HostSettings saved = HOST_settings();
    HostSettings settings = saved;
    settings.dump = folder.string();
    HOST_setsettings(settings);
    display.open(64, 48, false);
    display.colorfill(0xF800);
    display.flip();
    display.colorfill(0x001F);
    display.flip();
    HOST_setsettings(saved);

    auto second = support::read_file(folder / "frame000002.ppm");
    std::string header = "P6\n64 48\n255\n";
    // The header is followed by three bytes per pixel with no row padding: 13 + 9216 = 9229 bytes.
    ASSERT_EQ(second.size(), header.size() + 64 * 48 * 3);
    EXPECT_EQ(std::string(second.begin(), second.begin() + static_cast<ptrdiff_t>(header.size())), header);
    // The second frame was filled with blue, so its first pixel has a red byte of 0 and a blue
    // byte of 255. Numbering starts at 1, and two flips leave two files.
    EXPECT_EQ(second[header.size()], 0);
    EXPECT_EQ(second[header.size() + 2], 255); // blue
    EXPECT_TRUE(std::filesystem::exists(folder / "frame000001.ppm"));
    EXPECT_FALSE(std::filesystem::exists(folder / "frame000003.ppm"));
    std::filesystem::remove_all(folder);
}

TEST_F(SurfaceTest, PageLocksAreCounted)
{
    display.open(64, 48, false);
    // An unlock with no page lock before it is an error, so the calls have to come in pairs.
    EXPECT_EQ(HOST_surfacepageunlock(display.back, 0), HOST_DDERR_NOTPAGELOCKED);
    EXPECT_EQ(HOST_surfacepagelock(display.back, 0), HOST_DD_OK);
    EXPECT_EQ(HOST_surfacepageunlock(display.back, 0), HOST_DD_OK);
    EXPECT_EQ(HOST_surfacegetflipstatus(display.primary, HOST_DDGFS_ISFLIPDONE), HOST_DD_OK);
}

} // namespace

namespace {

// Callers that release an object until no reference is left (as the 2D
// display does) must not leave the objects that hold it with a dangling one.
TEST_F(SurfaceTest, ReleasingUntilNothingIsLeftIsSafe)
{
    display.open(64, 48);
    HostPaletteEntry entries[256] = {};
    HostDDPalette* palette = nullptr;
    ASSERT_EQ(HOST_ddcreatepalette(display.dd, HOST_DDPCAPS_8BIT | HOST_DDPCAPS_ALLOW256, entries, &palette, nullptr),
              HOST_DD_OK);
    HostDDSurfaceDesc desc = texturedesc(8, 8, formatp8(), HOST_DDSCAPS_TEXTURE);
    HostDDSurface* texture = nullptr;
    ASSERT_EQ(HOST_ddcreatesurface(display.dd, &desc, &texture, nullptr), HOST_DD_OK);
    ASSERT_EQ(HOST_surfacesetpalette(texture, palette), HOST_DD_OK);
    // The loop also takes the reference the texture holds, so the texture has to forget the
    // palette as it goes; the lookup below then reports none instead of returning a dead pointer.
    while (HOST_dxrelease(palette) > 0) {}
    HostDDPalette* none = nullptr;
    EXPECT_EQ(HOST_surfacegetpalette(texture, &none), HOST_DDERR_NOPALETTEATTACHED);
    HOST_dxrelease(texture);

    // The Z-buffer goes from its back buffer; the back buffer stays in its chain.
    while (HOST_dxrelease(display.z) > 0) {}
    // Keeps the close in TearDown from releasing the depth buffer again.
    display.z = nullptr;
    HostDDSurface* z = nullptr;
    EXPECT_EQ(HOST_surfacegetattached(display.back, HOST_DDSCAPS_ZBUFFER, &z), HOST_DDERR_NOTFOUND);
    // Drawing goes on without a depth buffer, and the white it leaves is read back further down.
    EXPECT_EQ(display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 8, 8, 0xFFFFFFFF)), HOST_D3D_OK);
    // Releasing down to zero takes the references away but not the surface, which the flip chain
    // still owns. That is why a further release returns 0, and why pixel and flip can go on using
    // display.back until it is nulled.
    HostDDSurface* back = display.back;
    HOST_dxaddref(back);
    while (HOST_dxrelease(back) > 0) {}
    EXPECT_EQ(HOST_dxrelease(back), 0u); // once more: nothing to release
    EXPECT_EQ(display.pixel(1, 1), 0xFFFF);
    EXPECT_EQ(display.flip(), HOST_DD_OK);
    display.back = nullptr; // released already; the device's reference went with the others
}

TEST_F(SurfaceTest, TexturesAreLostAndRestoredLikeOtherVideoMemory)
{
    display.open(64, 48);
    Texture texture;
    // The texture starts red and the source is blue, so the colour drawn at the end tells whether
    // the reload took place.
    texture.make(display, 2, 2, format565(), {0xF800, 0xF800, 0xF800, 0xF800});
    HostDDSurfaceDesc desc = texturedesc(2, 2, format565(), HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_SYSTEMMEMORY);
    HostDDSurface* source = nullptr;
    ASSERT_EQ(HOST_ddcreatesurface(display.dd, &desc, &source, nullptr), HOST_DD_OK);
    HostDDBltFX fx;
    fx.fillcolor = 0x001F;
    HOST_surfaceblt(source, nullptr, nullptr, nullptr, HOST_DDBLT_COLORFILL, &fx);

    HOST_ddinjectlost();
    // Loading does not revive a lost texture: it needs its own restore first, and then a load to
    // get its contents back.
    EXPECT_EQ(HOST_d3dtextureload(texture.surface, source), HOST_DDERR_SURFACELOST);
    ASSERT_EQ(HOST_surfacerestore(display.primary), HOST_DD_OK);
    ASSERT_EQ(HOST_surfacerestore(display.z), HOST_DD_OK);
    ASSERT_EQ(HOST_surfacerestore(texture.surface), HOST_DD_OK);
    ASSERT_EQ(HOST_d3dtextureload(texture.surface, source), HOST_D3D_OK);
    // Under a less-or-equal depth test, a buffer of zeros would reject anything drawn behind depth
    // zero.
    display.depthfill(); // restored memory holds zeros
    display.draw(HOST_D3DPT_TRIANGLELIST, quad(0, 0, 8, 8, 0xFFFFFFFF));
    EXPECT_EQ(display.pixel(4, 4), 0x001F);
    HOST_dxrelease(source);
}

} // namespace
