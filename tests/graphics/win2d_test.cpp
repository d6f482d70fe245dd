// The 2D display on the host's DirectDraw stand-in: the mode list, every
// fatal step of open and set mode, the mode values for the drawing code and
// the image helpers, lock, unlock, clear and flip with lost surfaces, and two
// frames compared with golden images.
#include "graphics/displaykind.h"
#include "graphics/image.h"
#include "graphics/palette.h"
#include "graphics/texpage.h"
#include "graphics/win2d.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "host/thread.h"
#include "platform/app.h"
#include "support/golden.h"
#include "support/image_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// The initialiser order is flags, bits per pixel, then the red, green and blue masks. With 5, 6
// and 5 bits, pure red is 0xF800. FORMAT555 leaves the top bit unused, so the same red is 0x7C00
// there.
const HostDDPixelFormat FORMAT565 = {HOST_DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0};
const HostDDPixelFormat FORMAT555 = {HOST_DDPF_RGB, 16, 0x7C00, 0x03E0, 0x001F, 0};

// Fixture that gives each test a freshly reset host machine and frame sink with empty WIN_objects
// and WIN_mode. The display kind, channels and key colour are globals that outlive a test, so they
// are saved in SetUp and put back in TearDown.
class Win2D : public support::GraphicsHeapTest {
protected:
    void SetUp() override
    {
        GraphicsHeapTest::SetUp();
        HOST_ddresetmachine();
        HOST_framereset();
        savedkind = DISP_kind;
        savedchannels = IMG_channels;
        savedtransparent = IMG_transparent;
        DISP_kind = DISP_KIND_2D;
        WIN_objects = {};
        WIN_mode = {};
    }
    void TearDown() override
    {
        // A count of 0 disarms a fault. This comes before winCloseDisplay so that a fault a test
        // left armed, such as a restore fault with count -1, cannot act on the clean-up.
        for (int i = 0; i < HOST_DDFAULT_COUNT; ++i)
            HOST_ddinjectfault(static_cast<HostDDFault>(i), 0, 0);
        // Closing comes before HOST_ddresetmachine because the display's objects were made by the
        // machine that the reset replaces.
        winCloseDisplay();
        HOST_ddresetmachine();
        HOST_framereset();
        DISP_kind = savedkind;
        IMG_channels = savedchannels;
        IMG_transparent = savedtransparent;
        AppState = APP_STARTING;
        GraphicsHeapTest::TearDown();
    }

    // The primary display with these modes, 16-bit format and video memory.
    static void machine(std::vector<HostDisplayMode> modes, const HostDDPixelFormat& format = FORMAT565,
                        uint32_t videomemory = 8u << 20)
    {
        HostDisplayDevice device = HOST_displaydevicedefault();
        device.modes = std::move(modes);
        device.format16 = format;
        device.videomemory = videomemory;
        HOST_ddsetprimary(device);
    }

    // Opens the display and sets 640x480 at the given depth. Both depths are in the machine's list
    // because a size found at only one of them is not kept. A failed ASSERT here returns from this
    // helper only, and the calling test carries on.
    static void open640(uint32_t depth, uint32_t videomemory = 8u << 20, const HostDDPixelFormat& f = FORMAT565)
    {
        machine({{640, 480, 8}, {640, 480, 16}}, f, videomemory);
        ASSERT_EQ(winOpenDisplay(), 1u);
        ASSERT_EQ(winSetMode(640, 480, depth), 1u);
    }

    static HostFrame lastframe()
    {
        HostFrame frame;
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value. With
        // no frame shown the test is marked failed and the frame is returned as it stands.
        EXPECT_TRUE(HOST_framelast(&frame));
        return frame;
    }

    // A cropped region of the last frame as 0x00RRGGBB.
    static std::vector<uint32_t> crop(uint32_t x0, uint32_t y0, uint32_t width, uint32_t height)
    {
        // The frame is fetched once for the whole region. Pixels are pushed row by row, which is
        // the order the golden comparison receives along with width and height.
        HostFrame frame = lastframe();
        std::vector<uint32_t> rgb;
        for (uint32_t y = y0; y < y0 + height; ++y)
            for (uint32_t x = x0; x < x0 + width; ++x)
                rgb.push_back(HOST_framergb(frame, x, y));
        return rgb;
    }

    // The folder is found from this source file's path as the compiler saw it, so a relative
    // compile path must still resolve from the directory the tests run in.
    static std::filesystem::path goldens() { return std::filesystem::path(__FILE__).parent_path() / "golden"; }

private:
    uint8_t savedkind = 0;
    DisplayChannels savedchannels = {};
    uint16_t savedtransparent = 0;
};

TEST_F(Win2D, TheModeListKeepsTheEightBitSizesThatAlsoExistAtSixteen)
{
    struct Case {
        const char* what;
        std::vector<HostDisplayMode> modes;
        std::vector<uint16_t> widths; // kept, in order, all at 8 bits
    };
    // Thirty widths from 320 to 784 in steps of 16, each as an 8-bit record followed by its 16-bit
    // partner, give 60 records, more than the limit. The 23rd width is 320 + 16 * 22 = 672. The
    // 24th, 688, loses its partner to the limit and is dropped.
    std::vector<HostDisplayMode> many;
    for (uint32_t i = 0; i < 30; ++i) {
        many.push_back({320 + 16 * i, 240, 8});
        many.push_back({320 + 16 * i, 240, 16});
    }
    const Case cases[] = {
        {"both depths", {{640, 480, 8}, {640, 480, 16}}, {640}},
        {"only at 16 bits", {{800, 600, 16}, {640, 480, 8}, {640, 480, 16}}, {640}},
        {"only at 8 bits", {{512, 384, 8}, {640, 480, 16}}, {}},
        {"order kept", {{800, 600, 8}, {640, 480, 8}, {640, 480, 16}, {800, 600, 16}}, {800, 640}},
        // 47 records are enumerated: 23 sizes at both depths and the 24th at 8 bits only.
        {"47 at most", many, {320, 336, 352, 368, 384, 400, 416, 432, 448, 464, 480, 496,
                              512, 528, 544, 560, 576, 592, 608, 624, 640, 656, 672}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        machine(c.modes);
        WIN_objects = {};
        ASSERT_EQ(winOpenDisplay(), 1u);
        // The count is asserted before the loop so that a short list ends the test instead of
        // being compared past its last valid record.
        ASSERT_EQ(WIN_modelist.count, static_cast<int16_t>(c.widths.size()));
        EXPECT_EQ(WIN_modelist.capacity, WIN_MODECAPACITY);
        for (size_t i = 0; i < c.widths.size(); ++i) {
            EXPECT_EQ(WIN_modelist.modes[i].width, c.widths[i]);
            EXPECT_EQ(WIN_modelist.modes[i].bits, 8);
            EXPECT_EQ(WIN_modelist.modes[i].refreshrate, 60);
        }
        winCloseDisplay();
        EXPECT_EQ(WIN_objects.directdraw, nullptr);
    }
}

TEST_F(Win2D, TheEnumerationStopsAtFortySevenRecords)
{
    WinModeList list = {};
    HostDDSurfaceDesc desc;
    desc.width = 640;
    desc.height = 480;
    desc.format.bits = 16;
    // Each call but the one that fills the list returns true. With a limit of 47 the loop makes 46
    // calls, and the next stores the last record and returns false. The same 16-bit description is
    // passed each time, so repeats and 16-bit records count towards the limit during enumeration.
    for (int i = 1; i < WIN_MODEMAX; ++i)
        EXPECT_TRUE(winEnumMode(&desc, &list));
    EXPECT_FALSE(winEnumMode(&desc, &list));
    EXPECT_EQ(list.count, WIN_MODEMAX);
    // A call after the list is full must refuse again without raising the count, or it would write
    // beyond the limit.
    EXPECT_FALSE(winEnumMode(&desc, &list));
    EXPECT_EQ(list.count, WIN_MODEMAX);
}

TEST_F(Win2D, OnlyA320WideModeIsSetWithTheStandardVgaFlag)
{
    machine({{320, 200, 8}, {320, 200, 16}, {640, 480, 8}, {640, 480, 16}});
    ASSERT_EQ(winOpenDisplay(), 1u);
    ASSERT_EQ(winSetMode(320, 200, 8), 1u);
    EXPECT_EQ(HOST_ddlastmodeflags(), HOST_DDSDM_STANDARDVGAMODE);
    // The second mode is set without closing the display, so winSetMode also has to replace an
    // existing mode, and the flag from the 320 mode must not carry over.
    ASSERT_EQ(winSetMode(640, 480, 16), 1u);
    EXPECT_EQ(HOST_ddlastmodeflags(), 0u);
    EXPECT_EQ(WIN_mode.width, 640u);
    EXPECT_EQ(WIN_mode.depth, 16u);
}

TEST_F(Win2D, TheModeValuesFollowThePrimarysPixelFormat)
{
    struct Case {
        HostDDPixelFormat format;
        uint32_t shifts[3];
        uint32_t masks[3];
        uint16_t key;
    };
    // A colour byte is masked to the bits the format holds, then shifted into place: red and green
    // to the left, blue to the right. For 565, 0xF8 << 8 is 0xF800, 0xFC << 3 is 0x07E0 and 0xF8
    // >> 3 is 0x001F. Both keys are the same colour, red 21, green 0 and blue 23 in five-bit
    // steps, so 0xA817 becomes 0x5417 when green loses a bit.
    const Case cases[] = {
        {FORMAT565, {8, 3, 3}, {0xF8, 0xFC, 0xF8}, 0xA817},
        {FORMAT555, {7, 2, 3}, {0xF8, 0xF8, 0xF8}, 0x5417},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.redmask);
        WIN_objects = {};
        open640(16, 8u << 20, c.format);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(WIN_mode.shift[i], c.shifts[i]);
            EXPECT_EQ(WIN_mode.mask[i], c.masks[i]);
        }
        EXPECT_EQ(WIN_mode.transparent, c.key);
        // The image helpers must hold the same key as the mode, since they convert the pixels that
        // are later compared with it.
        EXPECT_EQ(IMG_getkeycolour(), c.key);
        uint32_t masks[4] = {};
        EXPECT_EQ(winDisplayMasks(masks), HOST_DD_OK);
        EXPECT_EQ(masks[0], c.format.redmask);
        EXPECT_EQ(masks[2], c.format.bluemask);
        // The texture pages' display format for this display.
        TEX_initformats();
        EXPECT_EQ(TEX_displayformat.bits, 16u);
        EXPECT_EQ(TEX_displayformat.kind, PF_MASKED | PF_COLOURKEY);
        EXPECT_EQ(TEX_displayformat.colourkey, c.key);
        EXPECT_EQ(TEX_displayformat.redmask, c.format.redmask);
        EXPECT_EQ(TEX_displayformat.greenmask, c.format.greenmask);
        EXPECT_EQ(TEX_displayformat.bluemask, c.format.bluemask);
        winCloseDisplay();
    }
}

TEST_F(Win2D, AFlipCopiesTheFrameBufferOnlyWhenTheBackBufferIsInVideoMemory)
{
    struct Case {
        uint32_t videomemory;
        bool video;
    };
    // With 8 MiB the back buffer is in video memory, so drawing goes to the frame buffer and the
    // flip copies it over. With none, the back buffer is in system memory and is drawn to
    // directly. The reset in each pass lets the frame count be checked as exactly 1.
    for (Case c : {Case{8u << 20, true}, Case{0, false}}) {
        SCOPED_TRACE(c.video);
        WIN_objects = {};
        HOST_framereset();
        open640(16, c.videomemory);
        EXPECT_EQ(WIN_mode.backvideo != 0, c.video);
        ASSERT_EQ(winLock(), 1u);
        HostDDSurfaceDesc desc;
        HostDDSurface* expected = c.video ? WIN_objects.framebuffer : WIN_objects.backbuffer;
        ASSERT_EQ(HOST_surfacegetdesc(expected, &desc), HOST_DD_OK);
        // The frame buffer stays page-locked and in system memory.
        HostDDSurfaceDesc fb;
        ASSERT_EQ(HOST_surfacegetdesc(WIN_objects.framebuffer, &fb), HOST_DD_OK);
        EXPECT_TRUE(fb.caps & HOST_DDSCAPS_SYSTEMMEMORY);
        // The page unlock is paired with a page lock so that the frame buffer is left as
        // winSetMode set it up.
        EXPECT_EQ(HOST_surfacepageunlock(WIN_objects.framebuffer, 0), HOST_DD_OK);
        EXPECT_EQ(HOST_surfacepagelock(WIN_objects.framebuffer, 0), HOST_DD_OK);
        // Drawing goes to the surface the rule names.
        uint16_t red = IMG_fromrgb(0x0000FF);
        for (int x = 0; x < 640; ++x)
            std::memcpy(WIN_lock.pixels + 2 * x, &red, 2);
        // 640 pixels of 2 bytes make 1280 bytes, with no padding at the end of a row.
        EXPECT_EQ(WIN_lock.pitch, 1280);
        ASSERT_EQ(winUnlock(), 1u);
        // The frame buffer's own pixels: red only where drawing went to it.
        HostDDSurfaceDesc locked;
        ASSERT_EQ(HOST_surfacelock(WIN_objects.framebuffer, nullptr, &locked, 0), HOST_DD_OK);
        uint16_t first = 0;
        std::memcpy(&first, locked.surface, 2);
        HOST_surfaceunlock(WIN_objects.framebuffer, nullptr);
        EXPECT_EQ(first, c.video ? red : 0);
        EXPECT_EQ(winFlip(), HOST_DD_OK);
        EXPECT_EQ(HOST_framecount(), 1u);
        EXPECT_EQ(HOST_framergb(lastframe(), 10, 0), 0xFF0000u);
        EXPECT_EQ(HOST_framergb(lastframe(), 10, 1), 0u);
        winCloseDisplay();
    }
}

TEST_F(Win2D, UnlockingASurfaceThatIsNotLockedGivesOne)
{
    open640(16);
    // The first unlock has no lock before it and the last one follows a lock already released.
    // Both must be harmless and report 1, as a matched unlock does.
    EXPECT_EQ(winUnlock(), 1u);
    ASSERT_EQ(winLock(), 1u);
    EXPECT_EQ(winUnlock(), 1u);
    EXPECT_EQ(winUnlock(), 1u);
}

TEST_F(Win2D, LockAndClearRecoverLostSurfaces)
{
    open640(16, 0); // the flip chain in system memory: drawing goes to the back buffer
    HOST_ddinjectlost();
    EXPECT_EQ(HOST_surfaceislost(WIN_objects.backbuffer), HOST_DDERR_SURFACELOST);
    EXPECT_EQ(winClear(0x1234), 0u) << "a clear that meets a lost surface restores and gives 0";
    EXPECT_EQ(HOST_surfaceislost(WIN_objects.backbuffer), HOST_DD_OK);
    // winClear does not repeat itself after restoring, so the caller has to call again to get the
    // colour. winLock, below, retries within the same call.
    EXPECT_EQ(winClear(0x1234), 1u);
    HOST_ddinjectlost();
    ASSERT_EQ(winLock(), 1u) << "a lost surface is restored and locked again";
    uint16_t pixel = 0;
    std::memcpy(&pixel, WIN_lock.pixels, 2);
    EXPECT_EQ(pixel, 0) << "the restored surface lost its pixels";
    EXPECT_EQ(winUnlock(), 1u);
    // A lock refused for another reason gives 0.
    HOST_ddinjectfault(HOST_DDFAULT_LOCK, HOST_DDERR_GENERIC, 1);
    // Only a lost surface leads to a restore and a second try. The fault is armed for one call, so
    // a retry here would have succeeded and given 1.
    EXPECT_EQ(winLock(), 0u);
}

TEST_F(Win2D, ASurfaceThatCannotBeRestoredSetsTheModeAgain)
{
    open640(16);
    HOST_ddinjectlost();
    // Missing surfaces count two failures: the whole mode is set again.
    HOST_dxrelease(WIN_objects.backbuffer);
    // The pointer is cleared after the release so that the recovery sees a missing surface and
    // does not use or release the old one.
    WIN_objects.backbuffer = nullptr;
    winRestore();
    EXPECT_NE(WIN_objects.backbuffer, nullptr);
    EXPECT_EQ(HOST_surfaceislost(WIN_objects.primary), HOST_DD_OK);
    // A successful flip shows that the rebuilt surfaces work together, beyond the pointers being
    // set.
    EXPECT_EQ(winFlip(), HOST_DD_OK);
}

TEST_F(Win2D, WhileInactiveTheRecoveryWaitsForTheActivation)
{
    open640(16);
    HOST_ddinjectlost();
    // A count of -1 keeps the restore failing until the fault is replaced, so the recovery cannot
    // finish before the activation.
    HOST_ddinjectfault(HOST_DDFAULT_RESTORE, HOST_DDERR_GENERIC, -1);
    AppState = APP_INACTIVE;
    // The handle is taken on the test's own thread, the one that will wait inside winRestore.
    // Asked for inside the lambda, it would name the helper thread.
    HostThread* self = HOST_currentthread();
    std::thread window([self] {
        // The helper waits until winRestore is held at the gate, and the test relies on it getting
        // there, as the loop ends only then.
        while (!HOST_threadatgate(self))
            HOST_sleep(1);
        // The fault is removed before the activation. In the other order the recovery could resume
        // as active with restores still failing, which is fatal.
        HOST_ddinjectfault(HOST_DDFAULT_RESTORE, 0, 0);
        APP_activate(1);
    });
    winRestore();
    window.join();
    EXPECT_EQ(AppState, APP_RUNNING);
    EXPECT_EQ(HOST_surfaceislost(WIN_objects.primary), HOST_DD_OK);
}

TEST_F(Win2D, SixteenBitFrameMatchesItsGoldenImage)
{
    open640(16);
    ASSERT_EQ(winClear(IMG_fromrgb(0x404040)), 1u);
    ASSERT_EQ(winLock(), 1u);
    // Bands 8 pixels wide of the display's colours and the key colour, each
    // darker further down.
    const uint32_t bands[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x00FFFF, 0, 0x808080, 0xFF00FF};
    for (uint32_t y = 200; y < 280; ++y) {
        uint8_t* row = WIN_lock.pixels + static_cast<ptrdiff_t>(y) * WIN_lock.pitch;
        for (uint32_t x = 0; x < 640; ++x) {
            uint32_t band = (x / 8) % 8;
            uint32_t c = bands[band];
            // The level rises with y from 64 at row 200 to 252 at row 247, then starts again at 64
            // on row 248. It stays below 255, so a scaled channel fits its byte.
            uint32_t level = 64 + ((y - 200) % 48) * 4;
            // Each channel is scaled on its own so that nothing carries into its neighbour. For
            // 0x808080 at level 64, 128 * 64 / 255 is 32, giving 0x202020.
            uint32_t scaled = (((c & 0xFF) * level / 255) & 0xFF) | ((((c >> 8) & 0xFF) * level / 255) << 8) |
                              ((((c >> 16) & 0xFF) * level / 255) << 16);
            // Band 5 ignores its table entry and the level: it holds the key colour converted from
            // its 1555 form, the same in each row.
            uint16_t pixel = band == 5 ? IMG_from1555(IMG_KEY1555) : IMG_fromrgb(scaled);
            std::memcpy(row + 2 * x, &pixel, 2);
        }
    }
    ASSERT_EQ(winUnlock(), 1u);
    ASSERT_EQ(winFlip(), HOST_DD_OK);
    HostFrame frame = lastframe();
    EXPECT_EQ(frame.width, 640u);
    EXPECT_EQ(frame.bits, 16u);
    // The crop starts 4 rows above the bands, so it includes the cleared background. Its 64
    // columns hold each of the eight bands once, starting with band 4 because 288 / 8 is 36 and 36
    // % 8 is 4.
    support::expectgolden(goldens(), "win2d_16", crop(288, 196, 64, 48), 64, 48);
}

TEST_F(Win2D, EightBitFrameIsShownThroughThePalette)
{
    open640(8);
    Rgb8 ramp[16];
    for (uint8_t i = 0; i < 16; ++i)
        ramp[i] = Rgb8{static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 16), static_cast<uint8_t>(i * 8)};
    PAL8_setentries(16, 16, ramp, 1);
    ASSERT_EQ(winClear(0), 1u);
    ASSERT_EQ(winLock(), 1u);
    // Indices 16 to 31 are drawn in stripes 4 pixels wide, so the ramp repeats every 64 pixels and
    // the 64-pixel crop below shows it once.
    for (uint32_t y = 0; y < 480; ++y)
        for (uint32_t x = 0; x < 640; ++x)
            WIN_lock.pixels[static_cast<ptrdiff_t>(y) * WIN_lock.pitch + x] = static_cast<uint8_t>(16 + (x / 4) % 16);
    ASSERT_EQ(winUnlock(), 1u);
    ASSERT_EQ(winFlip(), HOST_DD_OK);
    HostFrame frame = lastframe();
    EXPECT_EQ(frame.bits, 8u);
    // Column 4 holds index 17, which is ramp[1]: red 16, green 255 - 16 = 239 and blue 8, or
    // 0x10EF08.
    EXPECT_EQ(HOST_framergb(frame, 4, 0), 0x10EF08u);
    support::expectgolden(goldens(), "win2d_8", crop(0, 0, 64, 8), 64, 8);
}

using Win2DDeathTest = Win2D;

// A regular expression that matches the text exactly, as the fatal box prints it.
std::string fatalpattern(std::string text)
{
    // Trailing newlines are dropped because the pattern expects the arrow straight after the text.
    // Newlines inside the text stay.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::string pattern = "\\[Fatal Error\\] ";
    for (char ch : text) {
        // Characters special to a regular expression get a backslash, so "winUnlock()" is matched
        // with real brackets and not as an empty group.
        if (std::strchr("\\^$.|?*+()[]{}", ch)) pattern += '\\';
        pattern += ch;
    }
    // The match may begin anywhere in the output, so the closing arrow is what rejects a message
    // that has further words after the expected text.
    return pattern + " -> ";
}

TEST_F(Win2DDeathTest, EveryFailingStepOfOpenAndSetModeIsFatal)
{
    // In this style GoogleTest starts the test program again for each death check and runs the
    // test up to that check, so SetUp and the machine call below also take effect in the child
    // process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        HostDDFault fault;
        uint32_t skip; // calls of that kind that succeed first
        bool open;     // the step belongs to open
        uint32_t depth;
        const char* text;
    };
    // The rows depend on the order of calls in the display code. Among surface creations in set
    // mode, skip 0 hits the primary and skip 1 the frame buffer; among capability queries, skip 1
    // is the back buffer. A new call of the same kind placed earlier would shift these rows to
    // another step.
    const Case cases[] = {
        {HOST_DDFAULT_CREATE, 0, true, 16, "FATAL ERROR!\n\nUnable to Create DirectDraw Object.\n"},
        {HOST_DDFAULT_COOPERATIVE, 0, true, 16,
         "FATAL ERROR!\n\nUnable to SetCooperativeLevel:\n\nDDSCL_EXCLUSIVE\nDDSCL_FULLSCREEN\nDDSCL_ALLOWMODEX\n"},
        {HOST_DDFAULT_QUERYINTERFACE, 0, true, 16, "Unable to Open DirectDraw3 Interface.\n"},
        {HOST_DDFAULT_SETDISPLAYMODE, 0, false, 16,
         "Unable to change display.\n\nIDirectDraw2_SetDisplayMode:  Failed\n"},
        {HOST_DDFAULT_CREATESURFACE, 0, false, 16,
         "Unable to Create Primary Display Surface.\n\nIDirectDraw2_CreateSurface:  Failed\n"},
        {HOST_DDFAULT_QUERYINTERFACE, 0, false, 16, "Unable to open DirectDraw2 Interface with Primary Surface.\n"},
        {HOST_DDFAULT_PIXELFORMAT, 0, false, 16, "Unable to check the pixel format\n"},
        {HOST_DDFAULT_GETCAPS, 0, false, 16, "Unable to get capabilities of primary surface.\n"},
        {HOST_DDFAULT_GETATTACHED, 0, false, 16,
         "Unable to get Backbuffer.\n\nIDirectDrawSurface_GetAttachedSurface:  Failed\n"},
        {HOST_DDFAULT_GETCAPS, 1, false, 16, "Unable to get capabilities of backbuffer.\n"},
        {HOST_DDFAULT_CREATESURFACE, 1, false, 16,
         "Unable to Create Frame Buffer.\n\nIDirectDraw2_CreateSurface:  Failed\n"},
        {HOST_DDFAULT_QUERYINTERFACE, 1, false, 16, "Unable to open DirectDraw2 Interface with Render Surface.\n"},
        {HOST_DDFAULT_PAGELOCK, 0, false, 16,
         "Unable to keep Virtual Memory from paging Frame Buffer.\n\nIDirectDrawSurface2_PageLock:  Failed\n"},
        {HOST_DDFAULT_CREATEPALETTE, 0, false, 16,
         "Unable to Create Display Palette.\n\nIDirectDraw2_CreatePalette:  Failed\n"},
        {HOST_DDFAULT_SETPALETTE, 0, false, 8,
         "Unable to Attach Palette to Display.\n\nIDirectDrawSurface2_SetPalette:  Failed\n"},
    };
    machine({{640, 480, 8}, {640, 480, 16}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto run = [&c] {
            // For a set mode step the display is opened before the fault is armed. Otherwise the
            // interface query made by open would use up the fault or the skip count.
            if (!c.open) winOpenDisplay();
            HOST_ddinjectfaultafter(c.fault, c.skip, HOST_DDERR_GENERIC, 1);
            if (c.open)
                winOpenDisplay();
            else
                winSetMode(640, 480, c.depth);
            // Reached only if the step was not fatal. Exit code 0 then differs from the expected 1
            // and fails the check.
            std::exit(0);
        };
        EXPECT_EXIT(run(), testing::ExitedWithCode(1), fatalpattern(c.text));
    }
}

TEST_F(Win2DDeathTest, ASurfaceLostWhileLockedIsRestoredThenFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [] {
        // Without video memory the back buffer is the surface that gets locked, so it is the one
        // whose loss winUnlock meets.
        open640(16, 0);
        winLock();
        HOST_ddinjectlost();
        winUnlock();
        // If winUnlock returns, either code fails the check, and the number tells whether the
        // surface was restored (3) or is still lost (4).
        std::exit(HOST_surfaceislost(WIN_objects.backbuffer) == HOST_DD_OK ? 3 : 4);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(1), fatalpattern("winUnlock()\n\nError, locked surface lost?\n"));
}

TEST_F(Win2DDeathTest, ARecoveryThatKeepsFailingWhileActiveIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [] {
        open640(16);
        HOST_ddinjectlost();
        HOST_ddinjectfault(HOST_DDFAULT_RESTORE, HOST_DDERR_GENERIC, -1);
        // The active state matters: while inactive, winRestore would wait for an activation
        // instead of giving up.
        AppState = APP_RUNNING;
        winRestore();
        std::exit(0);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(1), "cannot be restored");
}

} // namespace
