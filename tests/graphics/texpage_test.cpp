// Texture pages over the Direct3D stand-in: palette slots, residency and
// eviction by bind order, surface loads of every page kind, and re-creation
// after the device's surfaces were lost.
#include "graphics/d3dint.h"
#include "graphics/displaykind.h"
#include "graphics/texpage.h"
#include "host/ddmachine.h"
#include "support/d3d_display.h"
#include "support/image_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks texture pages by the surfaces, counters and flags they leave behind on a simulated
// DirectDraw machine that is reset around each test. A test calls open() first, which lends the
// display's objects to the page code and starts its back end. It then creates textures, uploads
// pixels and binds their page, because the helpers read the page's device surface, not its backing
// memory. D3D_objects, DISP_kind and TEX_manager are globals shared with the page code, so
// TearDown shuts the pages down, clears the lent pointers and restores the display kind.
class TexPageTest : public support::GraphicsHeapTest {
protected:
    // Opens no display yet: palettised support has to be settled before the device becomes
    // primary, so each test makes that choice through open().
    void SetUp() override
    {
        GraphicsHeapTest::SetUp();
        HOST_ddresetmachine();
        savedkind = DISP_kind;
        DISP_kind = DISP_KIND_DIRECT3D;
    }

    // A full-screen 640 x 480 display with a hardware device, lent to the
    // pages as the Direct3D back end lends its own.
    void open(bool palettised = true)
    {
        HostDisplayDevice device = HOST_displaydevicedefault();
        device.palettisedtextures = palettised;
        HOST_ddsetprimary(device);
        const char* failed = support::d3d_open(&display, 640, 480, false);
        ASSERT_EQ(failed, nullptr) << failed;
        // These pointers are borrowed. The display keeps ownership, and TearDown nulls them before
        // closing it. They are set before TEX_startbackend, which takes its format list from the
        // device.
        D3D_objects.directdraw2 = display.dd;
        D3D_objects.device = display.device;
        // Cleared so that the palettised bit seen after open() comes from this start and not from
        // an earlier test's device; with open(false) it is expected to stay unset.
        D3D_devicecaps = 0;
        ASSERT_EQ(TEX_init(TEX_RESIDENTBUDGET), 1u);
        ASSERT_EQ(TEX_startbackend(), 1u);
    }

    void TearDown() override
    {
        // The pages go first, while the DirectDraw object and device behind their surfaces still
        // exist; the borrowed pointers are cleared next, and the display is closed after that.
        TEX_shutdown();
        D3D_objects.directdraw2 = nullptr;
        D3D_objects.device = nullptr;
        support::d3d_close(&display);
        HOST_ddresetmachine();
        DISP_kind = savedkind;
        GraphicsHeapTest::TearDown();
    }

    // The page surface's pixels, row after row, as 16-bit values or indices.
    std::vector<uint32_t> surfacepixels(uint32_t index)
    {
        // Returns an empty vector when the page does not exist, has no device side or cannot be
        // locked, so a comparison with real pixels then fails instead of reading a bad pointer.
        std::vector<uint32_t> out;
        TexturePage* page = TEX_page(index);
        if (!page || !page->d3d) return out;
        HostDDSurfaceDesc locked;
        if (HOST_surfacelock(page->d3d->surface, nullptr, &locked, HOST_DDLOCK_WAIT) != HOST_DD_OK) return out;
        for (uint32_t y = 0; y < locked.height; ++y) {
            // Rows are stepped by the surface's pitch, which may be larger than the width in
            // bytes.
            const uint8_t* row = static_cast<const uint8_t*>(locked.surface) + static_cast<size_t>(y) * locked.pitch;
            for (uint32_t x = 0; x < locked.width; ++x) {
                if (locked.format.bits == 8) {
                    out.push_back(row[x]);
                } else {
                    // Whatever is not 8 bits deep is read as two bytes per pixel, so this helper
                    // suits 8-bit and 16-bit pages.
                    uint16_t v;
                    std::memcpy(&v, row + 2 * x, 2);
                    out.push_back(v);
                }
            }
        }
        HOST_surfaceunlock(page->d3d->surface, locked.surface);
        return out;
    }

    // The texture's rectangle of the page surface.
    std::vector<uint32_t> texels(const Texture* t)
    {
        // Needs the page bound beforehand, or there is no surface to read. The size check also
        // catches the empty vector of a failed read, so the indexing below stays within the
        // pixels.
        std::vector<uint32_t> all = surfacepixels(t->page), out;
        uint32_t w = 0, h = 0;
        TEX_pagesize(t->page, &w, &h);
        if (all.size() != size_t{w} * h) return out;
        // A page can hold several textures, so the offset is the texture's corner plus the local
        // position: with a page 256 wide and a texture at (8, 0), local texel (2, 1) is element 1
        // * 256 + 8 + 2 = 266.
        for (uint32_t y = 0; y < t->height; ++y)
            for (uint32_t x = 0; x < t->width; ++x)
                out.push_back(all[(t->y + y) * w + t->x + x]);
        return out;
    }

    uint8_t savedkind = 0;
    support::D3DDisplay display;
};

// Pixels that differ from position to position and from seed to seed, so a shifted, swapped or
// stale load shows. Seed 0 starts 0x8000, 0x8025, 0x804A; seed 1 starts at 0x8065. As 37 is odd,
// the low 15 bits do not repeat within 32768 pixels. The top bit stays set, which is opaque alpha
// in a1 r5 g5 b5.
std::vector<uint16_t> pattern(uint32_t w, uint32_t h, uint16_t seed)
{
    std::vector<uint16_t> out(size_t{w} * h);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint16_t>(0x8000 | ((i * 37 + seed * 101) & 0x7FFF));
    return out;
}

// Brings 16-bit source pixels to the element type of texels(), so that the two vectors can be
// compared directly.
std::vector<uint32_t> widen(const std::vector<uint16_t>& v)
{
    return std::vector<uint32_t>(v.begin(), v.end());
}

// 16 distinct opaque colours per palette, different for each n.
PaletteHandle smallpalette(uint32_t n)
{
    // Red carries both the palette number and the entry, which lets a test tell whose colour sits
    // in a device palette entry: n = 2, entry 1 gives red 33, green 8, blue 64.
    std::vector<uint32_t> entries;
    for (uint32_t i = 0; i < 16; ++i)
        entries.push_back(0xFF000000u | (n * 16 + i) << 16 | (i * 8) << 8 | 0x40);
    return support::image_palette(entries);
}

TEST_F(TexPageTest, TheFormatListComesFromTheDevice)
{
    open();
    EXPECT_GE(TEX_manager.formatcount, 4u);
    EXPECT_TRUE(D3D_devicecaps & D3DCAPS_PALETTISED);
    PixelFormat chosen;
    for (const char* name : {"a1 r5 g5 b5", "a4 r4 g4 b4", "r5 g6 b5"}) {
        PixelFormat source = support::image_format(name);
        ASSERT_EQ(TEX_chooseformat(&source, &chosen), 1);
        EXPECT_TRUE(IMG_formatsequal(&source, &chosen)) << name << ": the device's own record";
    }
    // Otherwise the nearest record.
    PixelFormat source = support::image_format("a8 r8 g8 b8");
    // The key belongs to the caller's image, not to the device's record, so it has to be carried
    // over unchanged even though the chosen format is 16 bits deep and the source 32.
    source.kind |= PF_COLOURKEY;
    source.colourkey = 0x123456;
    ASSERT_EQ(TEX_chooseformat(&source, &chosen), 1);
    EXPECT_EQ(chosen.bits, 16u);
    EXPECT_TRUE(chosen.kind & PF_COLOURKEY) << "the key passes";
    EXPECT_EQ(chosen.colourkey, 0x123456u);
    TEX_releasebackend();
    EXPECT_EQ(TEX_manager.formatcount, 0u);
    EXPECT_EQ(TEX_chooseformat(&source, &chosen), 0) << "an empty list fails";
}

// An 8-bit page addresses 256 palette entries, and palettes of 16 colours take 16 slots of 16.
// Textures with the same palette share a slot by reference count; a seventeenth palette finds no
// free slot and needs a new page.
TEST_F(TexPageTest, PalettesShareSlotsAndTheSeventeenthGoesToAnotherPage)
{
    open();
    std::vector<PaletteHandle> palettes;
    for (uint32_t n = 0; n < 17; ++n)
        palettes.push_back(smallpalette(n));
    PixelFormat source = support::image_palettised(8, palettes[0]);
    Texture* a = TEX_create(8, 8, 0, &source);
    Texture* b = TEX_create(8, 8, 0, &source);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->page, b->page);
    TexturePage* page = TEX_page(a->page);
    EXPECT_TRUE(page->format.kind & PF_PALETTISED);
    EXPECT_EQ(page->slots[0].references, 2);
    EXPECT_EQ(page->slots[0].count, 16);
    EXPECT_TRUE(TEX_pageusespalette(a->page, palettes[0]));
    EXPECT_FALSE(TEX_pageusespalette(a->page, palettes[1]));

    std::vector<Texture*> others;
    // Palettes 1 to 15 take the remaining slots of the page, in order: palette n starts at entry
    // 16 * n, so the last one covers entries 240 to 255.
    for (uint32_t n = 1; n < 16; ++n) {
        source.palette = palettes[n];
        others.push_back(TEX_create(8, 8, 0, &source));
        ASSERT_EQ(others.back()->page, a->page) << n;
    }
    for (uint32_t n = 1; n < 16; ++n)
        EXPECT_EQ(page->slots[n].first, static_cast<int32_t>(16 * n));
    source.palette = palettes[16];
    Texture* seventeenth = TEX_create(8, 8, 0, &source);
    ASSERT_NE(seventeenth, nullptr);
    EXPECT_NE(seventeenth->page, a->page);

    // The last texture of a palette gives its slot and its reference back.
    TEX_free(b);
    EXPECT_EQ(page->slots[0].references, 1);
    // The other fifteen textures still live on this page, so the page pointer remains valid while
    // slot 0 is checked after its last user has gone.
    TEX_free(a);
    EXPECT_EQ(page->slots[0].flags, 0);
    EXPECT_EQ(TEX_pageusespalette(page->index, palettes[0]), 0u);
    for (Texture* t : others)
        TEX_free(t);
    TEX_free(seventeenth);
    // Comes after the textures are freed, since each slot in use holds a reference of its own to
    // its palette.
    for (PaletteHandle p : palettes)
        EXPECT_EQ(PAL_release(p), 1) << "only the test's reference is left";
}

TEST_F(TexPageTest, PalettisedTexturesLoadThroughTheirSlotsAndFollowPaletteChanges)
{
    open();
    PaletteHandle first = smallpalette(1), second = smallpalette(2);
    std::vector<uint8_t> indices(64);
    // Runs 1 to 15 and repeats, so index 0 does not occur.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>(1 + i % 15);
    PixelFormat source = support::image_palettised(8, first);
    Texture* a = TEX_create(8, 8, 0, &source);
    ASSERT_EQ(TEX_upload(a, indices.data(), 8, &source), 1u);
    source.palette = second;
    Texture* b = TEX_create(8, 8, 0, &source);
    ASSERT_EQ(TEX_upload(b, indices.data(), 8, &source), 1u);
    ASSERT_EQ(a->page, b->page);
    ASSERT_EQ(TEX_bindpage(a->page), 1u);
    EXPECT_NE(TEX_d3dhandle(a->page), 0u);

    std::vector<uint32_t> expecta(indices.begin(), indices.end()), expectb;
    // Texels on the surface are page palette entries, not the uploaded indices: index 3 of the
    // second palette becomes 3 + 16 = 19, while the first palette's slot starts at 0 and leaves
    // its indices unchanged.
    for (uint8_t i : indices)
        expectb.push_back(i + 16u);
    EXPECT_EQ(texels(a), expecta);
    EXPECT_EQ(texels(b), expectb) << "the second palette's slot starts at entry 16";

    // The device palette holds both palettes at their slots.
    TexturePage* page = TEX_page(a->page);
    HostPaletteEntry entries[32];
    ASSERT_EQ(HOST_palettegetentries(page->d3d->palette, 0, 0, 32, entries), HOST_DD_OK);
    // Entry 17 is entry 1 of the second palette, red 2 * 16 + 1 = 33; entry 5 belongs to the
    // first, red 16 + 5 = 21.
    EXPECT_EQ(entries[17].red, 2 * 16 + 1);
    EXPECT_EQ(entries[5].red, 16 + 5);

    // A palette edit reaches the device at the next bind.
    PAL_scale(second, 0, 16, 0.5f);
    // The edit marks the pages that use the palette; the device copy is brought up to date by the
    // bind, where red 33 halves to 16 with the fraction dropped.
    EXPECT_TRUE(page->flags & TEXP_PALCHANGED);
    ASSERT_EQ(TEX_bindpage(a->page), 1u);
    ASSERT_EQ(HOST_palettegetentries(page->d3d->palette, 0, 0, 32, entries), HOST_DD_OK);
    EXPECT_EQ(entries[17].red, (2 * 16 + 1) / 2);
    TEX_free(a);
    TEX_free(b);
    PAL_release(first);
    PAL_release(second);
}

TEST_F(TexPageTest, WithoutPalettisedTexturesAPageIsExpandedToColours)
{
    open(false);
    EXPECT_FALSE(D3D_devicecaps & D3DCAPS_PALETTISED);
    PaletteHandle palette = support::image_palette({0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    PixelFormat source = support::image_palettised(8, palette);
    std::vector<uint8_t> indices = {1, 2, 3, 1, 3, 2, 1, 1};
    Texture* t = TEX_create(4, 2, 0, &source);
    ASSERT_EQ(TEX_upload(t, indices.data(), 4, &source), 1u);
    ASSERT_EQ(TEX_bindpage(t->page), 1u);
    EXPECT_TRUE(TEX_page(t->page)->flags2 & TEXP_EXPANDED);
    std::vector<uint32_t> expected;
    // The palette's red, green and blue as a1 r5 g5 b5 with the alpha bit set: 0x8000 | 0x7C00 is
    // 0xFC00, 0x8000 | 0x03E0 is 0x83E0, and 0x8000 | 0x001F is 0x801F.
    for (uint8_t i : indices)
        expected.push_back(i == 1 ? 0xFC00u : i == 2 ? 0x83E0u : 0x801Fu);
    EXPECT_EQ(texels(t), expected);
    TEX_free(t);
    PAL_release(palette);
}

TEST_F(TexPageTest, BindingPastTheBudgetEvictsTheLeastRecentlyBoundWithoutLoss)
{
    open();
    PixelFormat source = support::image_format("a1 r5 g5 b5");
    std::vector<Texture*> textures;
    std::vector<std::vector<uint16_t>> pixels;
    // Each texture gets a page of its own exactly its size here, so every page counts 64 * 64 * 2
    // = 8192 bytes and the budget can be set in whole pages.
    for (uint16_t i = 0; i < 4; ++i) {
        textures.push_back(TEX_create(64, 64, 1, &source));
        pixels.push_back(pattern(64, 64, i));
        ASSERT_EQ(TEX_upload(textures[i], pixels[i].data(), 128, &source), 1u);
    }
    const uint32_t pagebytes = 64 * 64 * 2;
    TEX_manager.budget = 3 * pagebytes;
    // Brings the resident count to zero, so the binds below fill the smaller budget from a known
    // start.
    TEX_restorepages();
    EXPECT_EQ(TEX_manager.resident, 0u);
    auto resident = [&](int i) { return (TEX_page(textures[i]->page)->flags & TEXP_RESIDENT) != 0; };
    for (int i : {0, 1, 2})
        ASSERT_EQ(TEX_bindpage(textures[i]->page), 1u);
    EXPECT_EQ(TEX_manager.resident, 3 * pagebytes);
    ASSERT_EQ(TEX_bindpage(textures[3]->page), 1u);
    EXPECT_FALSE(resident(0)) << "the least recently bound page goes first";
    EXPECT_TRUE(resident(1) && resident(2) && resident(3));
    // Binding a page that is already resident still renews its place. The order from oldest goes
    // 1, 2, 3 to 2, 3, 1, so the bind of 0 evicts 2 and not 1.
    ASSERT_EQ(TEX_bindpage(textures[1]->page), 1u); // 1 is now the most recent
    ASSERT_EQ(TEX_bindpage(textures[0]->page), 1u);
    EXPECT_FALSE(resident(2));
    EXPECT_TRUE(resident(0) && resident(1) && resident(3));
    EXPECT_EQ(TEX_manager.resident, 3 * pagebytes);
    // Pixels are read straight after each bind, because a later bind may evict the page. Binding 2
    // pushes out 3, and binding 3 pushes out 0, so by the end pages 0, 2 and 3 have each been
    // evicted and loaded again from their backing memory.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(TEX_bindpage(textures[i]->page), 1u);
        EXPECT_EQ(texels(textures[i]), widen(pixels[i])) << i;
    }
    for (Texture* t : textures)
        TEX_free(t);
    EXPECT_EQ(TEX_manager.resident, 0u);
}

TEST_F(TexPageTest, WhenNoSurfaceCanBeMadeTheLeastRecentlyBoundPageGivesItsUp)
{
    open();
    PixelFormat source = support::image_format("r5 g6 b5");
    Texture* a = TEX_create(32, 32, 1, &source);
    Texture* b = TEX_create(32, 32, 1, &source);
    ASSERT_EQ(TEX_bindpage(a->page), 1u);
    // One creation fails, so the bind has to take the surface of a and try again. Page a itself
    // survives without a surface and can be bound later.
    HOST_ddinjectfault(HOST_DDFAULT_CREATESURFACE, HOST_DDERR_OUTOFVIDEOMEMORY, 1);
    ASSERT_EQ(TEX_bindpage(b->page), 1u);
    EXPECT_FALSE(TEX_page(a->page)->flags & TEXP_SURFACE);
    EXPECT_TRUE(TEX_page(b->page)->flags & TEXP_SURFACE);
    // With -1 the creations keep failing until the fault is reset below, so giving up another
    // page's surface does not help and the bind reports 0.
    HOST_ddinjectfault(HOST_DDFAULT_CREATESURFACE, HOST_DDERR_OUTOFVIDEOMEMORY, -1);
    EXPECT_EQ(TEX_bindpage(a->page), 0u) << "nothing left to give up but the page itself";
    HOST_ddinjectfault(HOST_DDFAULT_CREATESURFACE, HOST_DD_OK, 0);
    EXPECT_EQ(TEX_bindpage(a->page), 1u);
    // An index without a page is reported as a failed bind.
    EXPECT_EQ(TEX_bindpage(12345), 0u);
    TEX_free(a);
    TEX_free(b);
}

// The failure is absorbed within the same bind: it still returns 1, the load method is switched
// off in TEX_manager, and the surface holds the uploaded pixels by way of the copy.
TEST_F(TexPageTest, AFailedLoadSwitchesToTheCopyPath)
{
    open();
    PixelFormat source = support::image_format("a1 r5 g5 b5");
    Texture* t = TEX_create(16, 16, 0, &source);
    std::vector<uint16_t> pixels = pattern(16, 16, 9);
    TEX_upload(t, pixels.data(), 32, &source);
    HOST_ddinjectfault(HOST_DDFAULT_TEXTURELOAD, HOST_DDERR_GENERIC, 1);
    ASSERT_EQ(TEX_bindpage(t->page), 1u);
    EXPECT_EQ(TEX_manager.loadsurfaceon, 0);
    EXPECT_EQ(texels(t), widen(pixels));
    TEX_free(t);
}

TEST_F(TexPageTest, MipmappedPagesLoadEveryLevel)
{
    open();
    ASSERT_GE(TEX_memorysize(), 0x400000u);
    PixelFormat source = support::image_format("r5 g6 b5");
    Texture* t = TEX_create(64, 64, 1 | TEX_MIPMAP, &source);
    TexturePage* page = TEX_page(t->page);
    EXPECT_EQ(page->levels, 7u);
    // Seven levels from 64 x 64 down to 1 x 1 at two bytes a pixel, 10922 bytes in all.
    EXPECT_EQ(page->bytes, 8192u + 2048 + 512 + 128 + 32 + 8 + 2);
    // A single colour averages to itself, so every smaller level must hold it too and one pixel
    // per level is enough to check.
    std::vector<uint16_t> flat(64 * 64, 0xF800);
    TEX_upload(t, flat.data(), 128, &source);
    ASSERT_EQ(TEX_bindpage(t->page), 1u);
    HostDDSurface* level = page->d3d->surface;
    // The loop releases each level once it has the next. The page still owns the top surface, so
    // the walk takes its own reference to it first; the attached lookup supplies one for each
    // further level.
    HOST_dxaddref(level);
    for (uint32_t i = 0; i < page->levels; ++i) {
        ASSERT_NE(level, nullptr);
        HostDDSurfaceDesc locked;
        ASSERT_EQ(HOST_surfacelock(level, nullptr, &locked, HOST_DDLOCK_WAIT), HOST_DD_OK);
        EXPECT_EQ(locked.width, 64u >> i);
        uint16_t v;
        std::memcpy(&v, locked.surface, 2);
        EXPECT_EQ(v, 0xF800) << "level " << i;
        HOST_surfaceunlock(level, locked.surface);
        // Stays null when there is no further level, which is how the chain ends after the
        // seventh.
        HostDDSurface* next = nullptr;
        HOST_surfacegetattached(level, HOST_DDSCAPS_MIPMAP, &next);
        HOST_dxrelease(level);
        level = next;
    }
    if (level) HOST_dxrelease(level);
    TEX_free(t);
}

// Textures drawn before and after every video-memory surface was lost: the
// lost page surfaces come back from the backing store, whether by a lazy
// re-creation after the pages were restored or by a bind that meets the loss.
TEST_F(TexPageTest, TexturesDrawTheSamePixelsAfterADeviceLoss)
{
    open();
    PixelFormat source = support::image_format("a1 r5 g5 b5");
    std::vector<uint16_t> pixels = pattern(32, 32, 3);
    Texture* t = TEX_create(32, 32, 0, &source);
    ASSERT_EQ(TEX_upload(t, pixels.data(), 64, &source), 1u);
    PaletteHandle palette = smallpalette(3);
    PixelFormat indexed = support::image_palettised(8, palette);
    std::vector<uint8_t> indices(16 * 16);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>(i % 16);
    Texture* p = TEX_create(16, 16, 0, &indexed);
    ASSERT_EQ(TEX_upload(p, indices.data(), 16, &indexed), 1u);

    // Clears the back buffer, draws the texture at twice its size in the top left corner and
    // returns the 64 x 64 pixels there. The checks inside are EXPECT because googletest's ASSERT
    // needs a function that returns void.
    auto draw = [&](const Texture* texture) {
        HostDDBltFX fx;
        HOST_surfaceblt(display.back, nullptr, nullptr, nullptr, HOST_DDBLT_COLORFILL | HOST_DDBLT_WAIT, &fx);
        EXPECT_EQ(TEX_bindpage(texture->page), 1u);
        // The handle is fetched after the bind, since a bind may have replaced the surface behind
        // it.
        HOST_d3dsetrenderstate(display.device, HOST_D3DRS_TEXTUREHANDLE, TEX_d3dhandle(texture->page));
        HOST_d3dsetrenderstate(display.device, HOST_D3DRS_CULLMODE, HOST_D3DCULL_NONE);
        // Nearest filtering keeps neighbouring texels of the page out of the picture.
        HOST_d3dsetrenderstate(display.device, HOST_D3DRS_TEXTUREMAG, HOST_D3DFILTER_NEAREST);
        HOST_d3dsetrenderstate(display.device, HOST_D3DRS_TEXTUREMIN, HOST_D3DFILTER_NEAREST);
        uint32_t w = 0, h = 0;
        TEX_pagesize(texture->page, &w, &h);
        // Coordinates are fractions of the page, not of the texture, because the texture may fill
        // just part of it.
        float u0 = static_cast<float>(texture->x) / w, v0 = static_cast<float>(texture->y) / h;
        float u1 = static_cast<float>(texture->x + texture->width) / w;
        float v1 = static_cast<float>(texture->y + texture->height) / h;
        // The 32-pixel texture covers the full 64 x 64 that is read back; the 16-pixel one covers
        // a 32 x 32 corner and leaves the rest at the fill colour.
        float s = 2.0f * texture->width;
        HostTLVertex q[6] = {
            {0, 0, 0.5f, 1, 0xFFFFFFFF, 0, u0, v0}, {s, 0, 0.5f, 1, 0xFFFFFFFF, 0, u1, v0},
            {0, s, 0.5f, 1, 0xFFFFFFFF, 0, u0, v1}, {s, 0, 0.5f, 1, 0xFFFFFFFF, 0, u1, v0},
            {s, s, 0.5f, 1, 0xFFFFFFFF, 0, u1, v1}, {0, s, 0.5f, 1, 0xFFFFFFFF, 0, u0, v1},
        };
        EXPECT_EQ(HOST_d3ddrawprimitive(display.device, HOST_D3DPT_TRIANGLELIST, HOST_D3DVT_TLVERTEX, q, 6, 0),
                  HOST_D3D_OK);
        std::vector<uint16_t> out;
        HostDDSurfaceDesc locked;
        EXPECT_EQ(HOST_surfacelock(display.back, nullptr, &locked, HOST_DDLOCK_WAIT), HOST_DD_OK);
        for (uint32_t y = 0; y < 64; ++y) {
            const auto* row = static_cast<const uint8_t*>(locked.surface) + static_cast<size_t>(y) * locked.pitch;
            for (uint32_t x = 0; x < 64; ++x) {
                uint16_t v;
                std::memcpy(&v, row + 2 * x, 2);
                out.push_back(v);
            }
        }
        HOST_surfaceunlock(display.back, locked.surface);
        return out;
    };

    std::vector<uint16_t> before = draw(t), beforep = draw(p);
    // Without these checks two blank pictures would count as equal after the loss.
    EXPECT_NE(before, std::vector<uint16_t>(64 * 64, 0)) << "the texture drew";
    EXPECT_NE(beforep, std::vector<uint16_t>(64 * 64, 0));

    // Lost while the device is away: the render core releases the back end,
    // restores its surfaces and starts the back end again.
    HOST_ddinjectlost();
    // The primary is restored by hand, as the display belongs to the test; the page surfaces are
    // left to the texture code.
    ASSERT_EQ(HOST_surfacerestore(display.primary), HOST_DD_OK);
    TEX_releasebackend();
    ASSERT_EQ(TEX_startbackend(), 1u);
    TEX_restorepages();
    EXPECT_EQ(draw(t), before);
    EXPECT_EQ(draw(p), beforep);

    // Lost under pages that still have surfaces: the bind that meets the loss
    // restores the surface and the next one loads it again.
    HOST_ddinjectlost();
    ASSERT_EQ(HOST_surfacerestore(display.primary), HOST_DD_OK);
    TEX_page(t->page)->flags |= TEXP_DIRTY; // the game wrote into the page meanwhile
    // Succeeds although this surface was lost; its pixels are checked after the further bind
    // inside draw().
    EXPECT_EQ(TEX_bindpage(t->page), 1u);
    EXPECT_EQ(draw(t), before);
    TEX_free(t);
    TEX_free(p);
    PAL_release(palette);
}

TEST_F(TexPageTest, ARequestedReleaseRunsAtTheNextBind)
{
    open();
    PixelFormat source = support::image_format("r5 g6 b5");
    Texture* t = TEX_create(8, 8, 0, &source);
    ASSERT_EQ(TEX_bindpage(t->page), 1u);
    HostDDSurface* old = TEX_page(t->page)->d3d->surface;
    // Holding the old surface keeps its address from being reused, so a different pointer after
    // the bind proves that a new surface was made.
    HOST_dxaddref(old);
    TEX_requestrelease();
    ASSERT_EQ(TEX_bindpage(t->page), 1u);
    EXPECT_NE(TEX_page(t->page)->d3d->surface, old) << "a new surface";
    HOST_dxrelease(old);
    TEX_free(t);
}

} // namespace
