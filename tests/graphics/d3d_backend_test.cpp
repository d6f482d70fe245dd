// Tests of the Direct3D back end over the host's DirectDraw and Direct3D:
// the mode list and device choice, drawing through the render core into the
// frame sink, the state mapping, the pixel-centre probe, clears and the
// recovery from lost surfaces.
#include "graphics/d3d.h"
#include "graphics/display.h"
#include "graphics/dxresult.h"
#include "graphics/render.h"
#include "graphics/renderint.h"
#include "host/clock.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "host/registry.h"
#include "platform/app.h"
#include "platform/heap.h"
#include "render_fixture.h"
#include "support/display_rig.h"
#include "support/heap_fixture.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using support::vertex;

class D3DBackend : public ::testing::Test {
protected:
    // The clock and the heap are started before the display machine, and TearDown stops them in
    // the opposite order.
    void SetUp() override
    {
        clock.start();
        support::heap_start();
        support::display_machine_start();
        DISP_settings.present = 1;
        PENDING_record();
    }
    void TearDown() override
    {
        support::display_machine_stop();
        // The result is dropped, as no test here looks at it.
        PENDING_taken();
        support::heap_stop(true);
        clock.stop();
    }
    // The render device over the Direct3D back end, ready at the size given.
    void ready(uint32_t width = 640, uint32_t height = 480)
    {
        // Only the low byte of the result is compared, so the upper bits may hold anything.
        ASSERT_EQ(RENDER_init(RENDER_BACKEND_D3D) & 0xFF, 1u);
        DisplayModeRequest request = {1, width, height, 16};
        ASSERT_EQ(RENDER_setmode(&request), 1u);
    }
    // The last frame the sink received.
    static HostFrame frame()
    {
        HostFrame last;
        EXPECT_TRUE(HOST_framelast(&last));
        return last;
    }
    // A device of the machine other than the primary display driver.
    static HostDisplayDevice secondary(const char* driver, uint8_t id)
    {
        // Starting from the default device gives the new one its 3D support. The tests tell
        // devices apart by GUID byte 0, so each id has to be different.
        HostDisplayDevice device = HOST_displaydevicedefault();
        device.driver = driver;
        device.description = driver;
        device.guid.bytes[0] = id;
        device.guid.bytes[15] = 0x5A;
        return device;
    }

private:
    support::VirtualClock clock;
};

TEST_F(D3DBackend, ModesAreAvailableOnlyWithA16BitDepthBuffer)
{
    // The mode list is built by opening, so this has to come before any question about modes.
    ASSERT_EQ(D3D_open(), 1u);
    struct Case {
        uint32_t width, height, depth, available;
    };
    // The refused cases are a size and a colour depth that the list counted below doesn't hold
    // either.
    for (Case c : {Case{640, 480, 16, 1}, Case{800, 600, 16, 1}, Case{1024, 768, 16, 1}, Case{1280, 1024, 16, 0},
                   Case{640, 480, 32, 0}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(D3D_modeavailable(c.width, c.height, c.depth), c.available);
    }
    uint32_t count = 0;
    for (DisplayModeNode* node = D3D_modelist(); node; node = node->next) {
        count++;
        // A null GUID stands for the primary display driver.
        EXPECT_EQ(node->guid, nullptr);
        EXPECT_EQ(node->hardware3d, 1u);
    }
    EXPECT_EQ(count, 6u) << "three sizes at 8 and 16 bits, each once";

    // The second half starts from a fresh machine. Both depth masks are cleared, since a depth
    // buffer could come from the hardware or from the emulation.
    HOST_ddresetmachine();
    HostDisplayDevice nodepth = HOST_displaydevicedefault();
    nodepth.zbufferdepths = 0;
    nodepth.emulationzbufferdepths = 0;
    HOST_ddsetprimary(nodepth);
    ASSERT_EQ(D3D_open(), 1u);
    EXPECT_EQ(D3D_modeavailable(640, 480, 16), 0u);
    DeviceRequest request = {nullptr, D3D_FULLSCREEN | D3D_ZBUFFER, 2, 640, 480, 16};
    EXPECT_EQ(D3D_createdevice(&request), 0u);
    // The failed creation also undoes the successful D3D_open above, so the state reads as closed.
    EXPECT_EQ(D3D_state()->open, 0u);
}

TEST_F(D3DBackend, PreferredDeviceIsHonouredWhenPresentAndPrimaryOtherwise)
{
    HOST_ddadddevice(secondary("voodoo", 7));
    struct Case {
        const char* preferred;
        int expected; // guid byte 0 of the device in use, -1 for the primary driver
    };
    // Names are compared without regard to case. With no name, or one that no device has, the
    // added device is taken before the primary one, which is used only when asked for by name.
    for (Case c : {Case{"", 7}, Case{"VooDoo", 7}, Case{"display", -1}, Case{"missing", 7}}) {
        SCOPED_TRACE(c.preferred);
        // Set before ready(), because the choice is made while the device is opened.
        HOST_regsetvalue("3D_DEVICE", c.preferred);
        ready();
        // Says that a second device exists, not that it is in use: it is 1 for the primary
        // driver's round too.
        EXPECT_EQ(D3D_state()->secondary, 1u);
        const uint8_t* guid = D3D_deviceguid();
        if (c.expected < 0) {
            EXPECT_EQ(guid, nullptr);
        } else {
            ASSERT_NE(guid, nullptr);
            EXPECT_EQ(guid[0], c.expected);
        }
        DisplayGuid copy;
        // The call is made with and without a device GUID to show that it copes with both. What it
        // copies is not checked.
        DISP_getdeviceguid(&copy);
        // Closing the device makes the next round choose again under its own registry value.
        RENDER_shutdown();
    }
}

// Both 3D devices offer the same modes, and the one added later takes each of them over. The plain
// device is added last of all, so it would win if devices without 3D were not passed over.
TEST_F(D3DBackend, AModeOfTwo3DDevicesBelongsToTheLastOne)
{
    HOST_ddadddevice(secondary("first", 1));
    HOST_ddadddevice(secondary("second", 2));
    HostDisplayDevice plain = secondary("no3d", 3);
    plain.hardware3d = false;
    HOST_ddadddevice(plain);
    ASSERT_EQ(D3D_open(), 1u);
    for (DisplayModeNode* node = D3D_modelist(); node; node = node->next) {
        ASSERT_NE(node->guid, nullptr);
        EXPECT_EQ(node->guid->bytes[0], 2);
    }
}

TEST_F(D3DBackend, TrianglesDrawnThroughTheRenderCoreReachTheFrameSink)
{
    ready();
    EXPECT_EQ(D3D_state()->offset, 0.5f) << "the host samples at whole coordinates";
    RENDER_clear(RENDER_CLEAR_COLOUR | RENDER_CLEAR_DEPTH, 0xFF0000FFu);
    // A red quad on the left, a green triangle in front of a white one.
    ScreenVertex* quad = RENDER_beginprims(RENDER_QUAD);
    quad[0] = vertex(10, 10, 100, 0xFFFF0000u);
    quad[1] = vertex(110, 10, 100, 0xFFFF0000u);
    quad[2] = vertex(110, 110, 100, 0xFFFF0000u);
    quad[3] = vertex(10, 110, 100, 0xFFFF0000u);
    RENDER_endprims();
    // The nearer green triangle, at depth 50, is drawn first and the white one at 200 after it.
    // Without the depth test the white one would cover it.
    RENDER_setstate(RS_DEPTHCOMPARE, 4); // less
    support::triangle(vertex(300, 100, 50, 0xFF00FF00u), vertex(400, 100, 50, 0xFF00FF00u),
                      vertex(300, 200, 50, 0xFF00FF00u));
    support::triangle(vertex(290, 90, 200), vertex(420, 90, 200), vertex(290, 220, 200));
    uint32_t before = HOST_framecount();
    RENDER_endframe();
    ASSERT_EQ(HOST_framecount(), before + 1);

    HostFrame shown = frame();
    EXPECT_EQ(shown.width, 640u);
    EXPECT_EQ(shown.height, 480u);
    EXPECT_EQ(shown.bits, 16u);
    struct Probe {
        uint32_t x, y, rgb;
    };
    // Point 310,110 lies in both triangles and must be green. Point 410,95 is above the green one,
    // which starts at y 100, but inside the white one, since 410 + 95 = 505 is below its slanted
    // edge at 510. Pure colours are used because they come through 16 bits unchanged.
    for (Probe p : {Probe{5, 5, 0x0000FF}, Probe{50, 50, 0xFF0000}, Probe{120, 50, 0x0000FF}, Probe{310, 110, 0x00FF00},
                    Probe{410, 95, 0xFFFFFF}, Probe{600, 400, 0x0000FF}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(HOST_framergb(shown, p.x, p.y), p.rgb);
    }
    // The next frame starts from what the flip left in the back buffer;
    // a clear and nothing else shows only the clear colour.
    RENDER_clear(RENDER_CLEAR_COLOUR, 0xFF000000u);
    RENDER_endframe();
    EXPECT_EQ(HOST_framergb(frame(), 50, 50), 0u);
}

TEST_F(D3DBackend, TheDisplaysRenderCallsOpenTheDeviceAndPresentAFrame)
{
    ASSERT_EQ(DISP_initrender(), 1u);
    DisplayModeRequest request = {1, 640, 480, 16};
    ASSERT_EQ(RENDER_setmode(&request), 1u);
    RENDER_clear(RENDER_CLEAR_COLOUR, 0xFF00FF00u);
    uint32_t before = HOST_framecount();
    // Ends the frame through the display's own call instead of RENDER_endframe, so the path from
    // display to render core to back end is covered.
    DISP_endframe();
    ASSERT_EQ(HOST_framecount(), before + 1);
    EXPECT_EQ(HOST_framergb(frame(), 5, 5), 0x00FF00u);
}

TEST_F(D3DBackend, StatesMapOntoDirect3DThroughTheCache)
{
    ready();
    struct Case {
        // The first pair is what the render core would send, the second the Direct3D state to read
        // back and its value.
        uint32_t state, value, d3dstate, expected;
    };
    // The order of the rows matters: a value out of range must leave what the row before it set,
    // as with filter 3 after 2, cull 3 after 2 and depth compare 9 after 5. The alpha reference is
    // wanted in 16.16 fixed point, so 128 becomes 128 << 16 = 8388608.
    const Case cases[] = {
        {RS_ADDRESSU, 0, HOST_D3DRS_TEXTUREADDRESSU, HOST_D3DTADDRESS_CLAMP},
        {RS_ADDRESSU, 7, HOST_D3DRS_TEXTUREADDRESSU, HOST_D3DTADDRESS_CLAMP}, // out of range: unchanged
        {RS_ADDRESSV, 2, HOST_D3DRS_TEXTUREADDRESSV, HOST_D3DTADDRESS_MIRROR},
        {RS_ALPHACOMPARE, 6, HOST_D3DRS_ALPHAFUNC, HOST_D3DCMP_GREATER},
        {RS_ALPHACOMPARE, 1, HOST_D3DRS_ALPHATESTENABLE, 0},
        {RS_ALPHAREF, 128, HOST_D3DRS_ALPHAREF, 128u << 16},
        {RS_FILTER, 0, HOST_D3DRS_TEXTUREMIN, HOST_D3DFILTER_NEAREST},
        {RS_FILTER, 2, HOST_D3DRS_TEXTUREMIN, HOST_D3DFILTER_LINEARMIPLINEAR},
        {RS_FILTER, 3, HOST_D3DRS_TEXTUREMIN, HOST_D3DFILTER_LINEARMIPLINEAR},
        {RS_CULL, 2, HOST_D3DRS_CULLMODE, HOST_D3DCULL_CCW},
        {RS_CULL, 3, HOST_D3DRS_CULLMODE, HOST_D3DCULL_CCW},
        {RS_DEPTHWRITE, 0, HOST_D3DRS_ZWRITEENABLE, 0},
        {RS_DEPTHCOMPARE, 5, HOST_D3DRS_ZFUNC, HOST_D3DCMP_LESSEQUAL},
        {RS_DEPTHCOMPARE, 9, HOST_D3DRS_ZFUNC, HOST_D3DCMP_LESSEQUAL},
        {RS_DITHER, 5, HOST_D3DRS_DITHERENABLE, 1},
        {RS_TEXTURE, RENDER_NOTEXTURE, HOST_D3DRS_TEXTUREHANDLE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << "=" << c.value);
        D3D_setstate(c.state, c.value);
        uint32_t value = 0;
        // Read from the device itself, so a value that got no further than the back end's cache
        // would fail.
        ASSERT_EQ(HOST_d3dgetrenderstate(D3D_device3d(), c.d3dstate, &value), HOST_D3D_OK);
        EXPECT_EQ(value, c.expected);
    }
    float half = 0.5f;
    uint32_t bits;
    // The state call takes whole numbers only, so the float travels as its bit pattern: 0.5 is
    // 0x3F000000.
    std::memcpy(&bits, &half, sizeof bits);
    D3D_setstate(RS_USCALE, bits);
    EXPECT_EQ(D3D_state()->uscale, 0.5f);
}

TEST_F(D3DBackend, TheProbeFindsTheDevicesPixelCentre)
{
    struct Case {
        float centre, offset;
    };
    // The offset makes up what the device's pixel centre lacks of one half, so centre and offset
    // add up to 0.5 in both cases.
    for (Case c : {Case{0.0f, 0.5f}, Case{0.5f, 0.0f}}) {
        SCOPED_TRACE(c.centre);
        HOST_ddresetmachine();
        HostDisplayDevice device = HOST_displaydevicedefault();
        device.pixelcentre = c.centre;
        HOST_ddsetprimary(device);
        ready();
        EXPECT_EQ(D3D_state()->offset, c.offset);
        RENDER_shutdown();
    }
}

TEST_F(D3DBackend, ClearFlagsSelectColourAndDepth)
{
    ready();
    D3D_clear(0xFFFFFFFFu, RENDER_CLEAR_COLOUR);
    // Black with no flags set: if the flags were ignored, the white of the clear before it would
    // be gone.
    D3D_clear(0xFF000000u, 0); // nothing at all
    D3D_present();
    EXPECT_EQ(HOST_framergb(frame(), 320, 240), 0xFFFFFFu);
}

TEST_F(D3DBackend, LostSurfacesAreRestoredByThePresent)
{
    ready();
    uint32_t before = HOST_framecount();
    HOST_ddinjectlost();
    // The loss is injected once, so the present can restore the surfaces and succeed on another
    // try.
    EXPECT_EQ(D3D_present(), 1u);
    EXPECT_EQ(HOST_framecount(), before + 1) << "restored and shown";
    // Drawing goes on after the recovery.
    D3D_clear(0xFF00FF00u, RENDER_CLEAR_COLOUR | RENDER_CLEAR_DEPTH);
    D3D_present();
    EXPECT_EQ(HOST_framergb(frame(), 1, 1), 0x00FF00u);
    // Presenting leaves a scene open, so the next drawing needs no call to begin one.
    EXPECT_EQ(D3D_state()->inscene, 1u);
}

TEST_F(D3DBackend, AFailingPresentGivesUpInsteadOfHanging)
{
    ready();
    uint32_t before = HOST_framecount();
    // The count -1 keeps the fault in place for every further try, until the call with 0 and 0
    // takes it away.
    HOST_ddinjectfault(HOST_DDFAULT_FLIP, HOST_DDERR_SURFACEBUSY, -1);
    EXPECT_EQ(D3D_present(), 1u);
    HOST_ddinjectfault(HOST_DDFAULT_FLIP, HOST_DDERR_GENERIC, -1);
    // The result is 1 even though nothing was shown. Only the unchanged frame count below tells
    // that the present gave up.
    EXPECT_EQ(D3D_present(), 1u);
    HOST_ddinjectfault(HOST_DDFAULT_FLIP, 0, 0);
    EXPECT_EQ(HOST_framecount(), before);
    // While the program is inactive a lost surface is given up after one restore.
    HOST_ddinjectfault(HOST_DDFAULT_FLIP, HOST_DDERR_SURFACELOST, -1);
    // While the program is not inactive, the same lasting loss ends it, as the death test below
    // shows.
    AppState = APP_INACTIVE;
    EXPECT_EQ(D3D_present(), 1u);
    // AppState is global, so the value is put back for the tests that follow.
    AppState = APP_STARTING;
    HOST_ddinjectfault(HOST_DDFAULT_FLIP, 0, 0);
}

TEST_F(D3DBackend, AWindowedDeviceIsPresentedByACopy)
{
    ASSERT_EQ(D3D_open(), 1u);
    // Without D3D_FULLSCREEN there is no flipping chain, yet the depth buffer is still made.
    DeviceRequest request = {nullptr, D3D_ZBUFFER, 2, 640, 480, 16};
    ASSERT_EQ(D3D_createdevice(&request), 1u);
    EXPECT_EQ(D3D_state()->flipping, 0u);
    EXPECT_EQ(D3D_state()->zbuffer, 1u);
    D3D_clear(0xFFFF0000u, RENDER_CLEAR_COLOUR | RENDER_CLEAR_DEPTH);
    uint32_t before = HOST_framecount();
    D3D_present();
    EXPECT_EQ(HOST_framecount(), before + 1);
    EXPECT_EQ(HOST_framergb(frame(), 100, 100), 0xFF0000u);
    EXPECT_EQ(D3D_release(), 1u);
    // Release lets go of DirectDraw as well, not only of the 3D device.
    EXPECT_EQ(D3D_directdraw2(), nullptr);
}

using D3DBackendDeathTest = D3DBackend;

TEST_F(D3DBackendDeathTest, ASurfaceThatStaysLostIsFatal)
{
    // In this style the child process runs the test again from its start, so the set-up and the
    // fault happen there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ready();
    HOST_ddinjectfault(HOST_DDFAULT_FLIP, HOST_DDERR_SURFACELOST, -1);
    EXPECT_EXIT(D3D_present(), testing::ExitedWithCode(1), "cannot be restored");
    // The exit took place in the child. Here the fault is still set and has to be removed before
    // TearDown.
    HOST_ddinjectfault(HOST_DDFAULT_FLIP, 0, 0);
}

TEST_F(D3DBackend, ResultCodesCarryTheirDirect3DNames)
{
    struct Case {
        HostResult code;
        const char* name;
    };
    for (Case c :
         {Case{HOST_D3DERR_INVALID_DEVICE, "D3DERR_INVALID_DEVICE"}, Case{HOST_D3DERR_INITFAILED, "D3DERR_INITFAILED"},
          Case{HOST_D3DERR_TEXTURE_NO_SUPPORT, "D3DERR_TEXTURE_NO_SUPPORT"},
          Case{HOST_D3DERR_TEXTURE_LOAD_FAILED, "D3DERR_TEXTURE_LOAD_FAILED"},
          Case{HOST_D3DERR_SCENE_IN_SCENE, "D3DERR_SCENE_IN_SCENE"},
          Case{HOST_D3DERR_SCENE_NOT_IN_SCENE, "D3DERR_SCENE_NOT_IN_SCENE"},
          Case{HOST_D3DERR_VIEWPORTHASNODEVICE, "D3DERR_VIEWPORTHASNODEVICE"},
          Case{HOST_D3DERR_NOCURRENTVIEWPORT, "D3DERR_NOCURRENTVIEWPORT"},
          Case{HOST_DDERR_SURFACELOST, "DDERR_SURFACELOST"}}) {
        // The last case is a DirectDraw code, which the Direct3D lookup passes on to the next
        // table.
        EXPECT_STREQ(DX_d3dresultname(static_cast<uint32_t>(c.code)), c.name);
    }
}

} // namespace
