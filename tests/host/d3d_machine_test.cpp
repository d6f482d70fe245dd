// Tests of the display stand-in's machine: device enumeration with and
// without a secondary device, display modes and refused modes, cooperative
// levels, capabilities and video memory, the Direct3D devices a DirectDraw
// object offers, and the registry value that names the preferred device.
#include "d3d_test.h"
#include "host/registry.h"
#include "host/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace d3dtest;

// Exercises a simulated DirectDraw machine through its C-style calls and checks result codes,
// reference counts and the values handed back. Enumerations report through callbacks that append
// to a vector or struct passed as an untyped context pointer, so the pointer type given at the
// call must match the cast in the callback. The machine's device list and settings are shared by
// the DirectDraw objects, so tests change them first, then create an object, and release it before
// they end. The registry test at the end uses neither the fixture nor a DirectDraw object.
struct Seen {
    bool primary;
    std::string driver;
};

// A null GUID is how the enumeration marks the primary device, so the flag comes from the pointer
// and not from the driver's name. Returning true asks for the next device.
bool collectdevice(const HostGuid* guid, const char*, const char* driver, void* context)
{
    static_cast<std::vector<Seen>*>(context)->push_back(Seen{guid == nullptr, driver});
    return true;
}

// Serves both the display mode and the texture format enumerations, as both report surface
// descriptions. It copies each description and only appends, so a vector used for a second
// enumeration has to be cleared first.
bool collectmode(const HostDDSurfaceDesc* mode, void* context)
{
    static_cast<std::vector<HostDDSurfaceDesc>*>(context)->push_back(*mode);
    return true;
}

// Builds the same description on every call, which lets a test register one copy and take the
// matching GUID from another. Its two modes differ in number from the primary's six, so a mode
// count shows which device an object was created on.
HostDisplayDevice secondary()
{
    HostDisplayDevice device = HOST_displaydevicedefault();
    device.driver = "accel3d";
    device.description = "3D Accelerator";
    device.guid = HOST_guid(0x12345678, 0x1234, 0x5678, 0x0102030405060708);
    device.modes = {HostDisplayMode{640, 480, 16}, HostDisplayMode{800, 600, 16}};
    return device;
}

// The machine's state outlives a single test, so it is reset on both sides: before, against what
// other tests left, and after, so that added devices, refused modes and a replaced primary do not
// leak out.
class MachineTest : public ::testing::Test {
protected:
    void SetUp() override { HOST_ddresetmachine(); }
    void TearDown() override { HOST_ddresetmachine(); }
};

TEST_F(MachineTest, OnePrimaryDisplayDriverAtStart)
{
    std::vector<Seen> seen;
    ASSERT_EQ(HOST_ddenumerate(collectdevice, &seen), HOST_DD_OK);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].primary);
    EXPECT_EQ(seen[0].driver, "display");
}

TEST_F(MachineTest, SecondaryDeviceIsEnumeratedWithItsGuidAndCanBeCreated)
{
    HOST_ddadddevice(secondary());
    std::vector<Seen> seen;
    ASSERT_EQ(HOST_ddenumerate(collectdevice, &seen), HOST_DD_OK);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].primary);
    EXPECT_FALSE(seen[1].primary);
    EXPECT_EQ(seen[1].driver, "accel3d");

    HostGuid guid = secondary().guid;
    HostDirectDraw* dd = nullptr;
    ASSERT_EQ(HOST_ddcreate(&guid, &dd, nullptr), HOST_DD_OK);
    std::vector<HostDDSurfaceDesc> modes;
    ASSERT_EQ(HOST_ddenumdisplaymodes(dd, 0, nullptr, &modes, collectmode), HOST_DD_OK);
    EXPECT_EQ(modes.size(), 2u);
    // The release returns the references that remain; 0 shows that the mode enumeration kept none
    // on the object.
    EXPECT_EQ(HOST_dxrelease(dd), 0u);

    HostGuid unknown = HOST_guid(1, 2, 3, 4);
    EXPECT_EQ(HOST_ddcreate(&unknown, &dd, nullptr), HOST_DDERR_INVALIDDIRECTDRAWGUID);
    // The variable still held the object released above, so null here proves that a failed
    // creation overwrites the caller's pointer.
    EXPECT_EQ(dd, nullptr);
}

TEST_F(MachineTest, EnumerationStopsWhenTheCallbackSaysSo)
{
    // With two devices registered, a count of 1 can only mean that the callback's false ended the
    // enumeration. Stopping early still counts as success.
    HOST_ddadddevice(secondary());
    int calls = 0;
    auto once = [](const HostGuid*, const char*, const char*, void* context) {
        ++*static_cast<int*>(context);
        return false;
    };
    ASSERT_EQ(HOST_ddenumerate(once, &calls), HOST_DD_OK);
    EXPECT_EQ(calls, 1);
}

TEST_F(MachineTest, StandardModesAt8And16Bits)
{
    HostDirectDraw* dd = nullptr;
    ASSERT_EQ(HOST_ddcreate(nullptr, &dd, nullptr), HOST_DD_OK);
    std::vector<HostDDSurfaceDesc> modes;
    ASSERT_EQ(HOST_ddenumdisplaymodes(dd, HOST_DDEDM_STANDARDVGAMODES, nullptr, &modes, collectmode), HOST_DD_OK);
    ASSERT_EQ(modes.size(), 6u);
    int sixteen = 0;
    for (const HostDDSurfaceDesc& m : modes) {
        // The format fields may be read only if the description says it filled them, so the flag
        // is checked for each mode before its masks.
        EXPECT_EQ(m.flags & HOST_DDSD_PIXELFORMAT, HOST_DDSD_PIXELFORMAT);
        if (m.format.bits == 16) {
            ++sixteen;
            EXPECT_EQ(m.format.redmask, 0xF800u);
            EXPECT_EQ(m.format.greenmask, 0x07E0u);
            EXPECT_EQ(m.format.bluemask, 0x001Fu);
            // Two bytes a pixel and no padding: a mode 800 pixels wide has a pitch of 1600.
            EXPECT_EQ(m.pitch, static_cast<int32_t>(m.width * 2));
        } else {
            EXPECT_TRUE(m.format.flags & HOST_DDPF_PALETTEINDEXED8);
        }
    }
    EXPECT_EQ(sixteen, 3);

    // A filter on the bit count and the width.
    HostDDSurfaceDesc filter;
    // The flags name the fields that take part in the match. Height is not among them, so it is
    // free, and the 600 checked below comes from the mode that was found.
    filter.flags = HOST_DDSD_PIXELFORMAT | HOST_DDSD_WIDTH;
    filter.format.bits = 16;
    filter.width = 800;
    // The collector appends, so without this the six modes from above would still be there and the
    // count would be 7.
    modes.clear();
    ASSERT_EQ(HOST_ddenumdisplaymodes(dd, 0, &filter, &modes, collectmode), HOST_DD_OK);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].height, 600u);
    HOST_dxrelease(dd);
}

// Walks one object up the levels: with none set and with the normal one a mode change is refused,
// each with its own error, and only the exclusive level lets it through. The second object exists
// to show that exclusivity belongs to the display and not to one object.
TEST_F(MachineTest, SettingModesNeedsTheExclusiveLevelAndAListedMode)
{
    HostDirectDraw* dd = nullptr;
    HostDirectDraw* other = nullptr;
    ASSERT_EQ(HOST_ddcreate(nullptr, &dd, nullptr), HOST_DD_OK);
    ASSERT_EQ(HOST_ddcreate(nullptr, &other, nullptr), HOST_DD_OK);
    EXPECT_EQ(HOST_ddsetdisplaymode(dd, 640, 480, 16, 0, 0), HOST_DDERR_NOCOOPERATIVELEVELSET);
    ASSERT_EQ(HOST_ddsetcooperativelevel(dd, nullptr, HOST_DDSCL_NORMAL), HOST_DD_OK);
    EXPECT_EQ(HOST_ddsetdisplaymode(dd, 640, 480, 16, 0, 0), HOST_DDERR_NOEXCLUSIVEMODE);
    constexpr uint32_t exclusive = HOST_DDSCL_EXCLUSIVE | HOST_DDSCL_FULLSCREEN | HOST_DDSCL_ALLOWMODEX;
    ASSERT_EQ(HOST_ddsetcooperativelevel(dd, nullptr, exclusive), HOST_DD_OK);
    EXPECT_EQ(HOST_ddsetcooperativelevel(other, nullptr, exclusive), HOST_DDERR_EXCLUSIVEMODEALREADYSET);
    // Exclusive without fullscreen is an invalid combination. The refusal leaves the level already
    // held in place, as the mode change to 1024 x 768 below still succeeds.
    EXPECT_EQ(HOST_ddsetcooperativelevel(dd, nullptr, HOST_DDSCL_EXCLUSIVE), HOST_DDERR_INVALIDPARAMS);

    EXPECT_EQ(HOST_ddsetdisplaymode(dd, 640, 400, 16, 0, 0), HOST_DDERR_INVALIDMODE);
    EXPECT_EQ(HOST_ddsetdisplaymode(dd, 1024, 768, 16, 0, 0), HOST_DD_OK);
    HostDDSurfaceDesc mode;
    ASSERT_EQ(HOST_ddgetdisplaymode(dd, &mode), HOST_DD_OK);
    EXPECT_EQ(mode.width, 1024u);
    EXPECT_EQ(mode.height, 768u);
    EXPECT_EQ(mode.format.bits, 16u);

    // Releasing the exclusive object gives the screen back in the desktop's mode.
    EXPECT_EQ(HOST_dxrelease(dd), 0u);
    // The same request failed while the first object held the screen, so its success shows that
    // the final release gave up the exclusive level too.
    ASSERT_EQ(HOST_ddsetcooperativelevel(other, nullptr, exclusive), HOST_DD_OK);
    ASSERT_EQ(HOST_ddgetdisplaymode(other, &mode), HOST_DD_OK);
    int w = 0, h = 0;
    // The expected size is asked for at run time, so the check does not depend on a fixed desktop
    // size.
    HOST_screensize(&w, &h);
    EXPECT_EQ(mode.width, static_cast<uint32_t>(w));
    EXPECT_EQ(mode.height, static_cast<uint32_t>(h));
    HOST_dxrelease(other);
}

TEST_F(MachineTest, RefusedModesAreListedButCannotBeSet)
{
    // A refusal applies to one size at one depth: 1024 x 768 at 16 bits fails while the same size
    // at 8 bits is set. The error also differs from that of a mode that is not listed at all.
    HOST_ddrefusemode(1024, 768, 16);
    HostDirectDraw* dd = nullptr;
    ASSERT_EQ(HOST_ddcreate(nullptr, &dd, nullptr), HOST_DD_OK);
    ASSERT_EQ(HOST_ddsetcooperativelevel(dd, nullptr, HOST_DDSCL_EXCLUSIVE | HOST_DDSCL_FULLSCREEN), HOST_DD_OK);
    std::vector<HostDDSurfaceDesc> modes;
    HOST_ddenumdisplaymodes(dd, 0, nullptr, &modes, collectmode);
    EXPECT_EQ(modes.size(), 6u);
    EXPECT_EQ(HOST_ddsetdisplaymode(dd, 1024, 768, 16, 0, 0), HOST_DDERR_UNSUPPORTEDMODE);
    EXPECT_EQ(HOST_ddsetdisplaymode(dd, 1024, 768, 8, 0, 0), HOST_DD_OK);
    // The last argument is how many calls fail: with 1, the next mode change returns the injected
    // code and the identical call after it succeeds.
    HOST_ddinjectfault(HOST_DDFAULT_SETDISPLAYMODE, HOST_DDERR_GENERIC, 1);
    EXPECT_EQ(HOST_ddsetdisplaymode(dd, 640, 480, 16, 0, 0), HOST_DDERR_GENERIC);
    EXPECT_EQ(HOST_ddsetdisplaymode(dd, 640, 480, 16, 0, 0), HOST_DD_OK);
    HOST_dxrelease(dd);
}

TEST_F(MachineTest, CapabilitiesAndVideoMemory)
{
    HostDirectDraw* dd = nullptr;
    ASSERT_EQ(HOST_ddcreate(nullptr, &dd, nullptr), HOST_DD_OK);
    HostDDCaps hardware, emulation;
    ASSERT_EQ(HOST_ddgetcaps(dd, &hardware, &emulation), HOST_DD_OK);
    EXPECT_TRUE(hardware.caps & HOST_DDCAPS_3D);
    EXPECT_EQ(hardware.zbufferdepths & HOST_DDBD_16, HOST_DDBD_16);
    EXPECT_EQ(emulation.zbufferdepths & HOST_DDBD_16, HOST_DDBD_16);
    uint32_t total = 0, free = 0;
    ASSERT_EQ(HOST_ddgetavailablevidmem(dd, HOST_DDSCAPS_TEXTURE, &total, &free), HOST_DD_OK);
    // 8 << 20 is 8388608 bytes, and all of it is free as long as no surface has been created.
    EXPECT_EQ(total, 8u << 20);
    EXPECT_EQ(free, total);

    // A texture in video memory takes its bytes.
    HostDDSurfaceDesc desc = texturedesc(256, 256, format565(), HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_VIDEOMEMORY);
    HostDDSurface* texture = nullptr;
    ASSERT_EQ(HOST_ddcreatesurface(dd, &desc, &texture, nullptr), HOST_DD_OK);
    HOST_ddgetavailablevidmem(dd, HOST_DDSCAPS_TEXTURE, &total, &free);
    // The 5-6-5 format takes two bytes a pixel, so the texture uses 131072 bytes and 8257536 of
    // the 8388608 stay free.
    EXPECT_EQ(free, total - 256 * 256 * 2);
    HOST_dxrelease(texture);
    HOST_ddgetavailablevidmem(dd, HOST_DDSCAPS_TEXTURE, &total, &free);
    EXPECT_EQ(free, total);
    HOST_dxrelease(dd);

    // The emulation has no 3D hardware and no video memory.
    ASSERT_EQ(HOST_ddcreate(HOST_DDCREATE_EMULATIONONLY, &dd, nullptr), HOST_DD_OK);
    // The emulation's capabilities are optional: null is accepted for them and the call still
    // succeeds.
    ASSERT_EQ(HOST_ddgetcaps(dd, &hardware, nullptr), HOST_DD_OK);
    EXPECT_EQ(hardware.caps, 0u);
    EXPECT_EQ(HOST_ddgetavailablevidmem(dd, 0, &total, &free), HOST_DDERR_NODIRECTDRAWHW);
    HOST_dxrelease(dd);
}

TEST_F(MachineTest, VideoMemoryRunsOut)
{
    HostDisplayDevice small = HOST_displaydevicedefault();
    // Less than the 131072 bytes that the 256 x 256 texture at two bytes a pixel needs, so this
    // one surface is enough to exhaust it.
    small.videomemory = 100000;
    HOST_ddsetprimary(small);
    HostDirectDraw* dd = nullptr;
    ASSERT_EQ(HOST_ddcreate(nullptr, &dd, nullptr), HOST_DD_OK);
    HostDDSurfaceDesc desc = texturedesc(256, 256, format565(), HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_VIDEOMEMORY);
    HostDDSurface* texture = nullptr;
    EXPECT_EQ(HOST_ddcreatesurface(dd, &desc, &texture, nullptr), HOST_DDERR_OUTOFVIDEOMEMORY);
    // Without a memory asked for, the surface goes to system memory.
    desc.caps = HOST_DDSCAPS_TEXTURE;
    ASSERT_EQ(HOST_ddcreatesurface(dd, &desc, &texture, nullptr), HOST_DD_OK);
    uint32_t caps = 0;
    HOST_surfacegetcaps(texture, &caps);
    // The description named no memory, so the surface's own capabilities are read back to learn
    // where it was placed.
    EXPECT_TRUE(caps & HOST_DDSCAPS_SYSTEMMEMORY);
    HOST_dxrelease(texture);
    HOST_dxrelease(dd);
}

struct Offered {
    std::vector<std::string> names;
    std::vector<uint32_t> colormodels; // of the description that is filled
};

bool collectd3d(const HostGuid*, const char*, const char* name, const HostD3DDeviceDesc* hardware,
                const HostD3DDeviceDesc* emulation, void* context)
{
    auto* offered = static_cast<Offered*>(context);
    offered->names.push_back(name);
    // A device fills one of the two descriptions and leaves the other's colour model at 0.
    // Hardware is tried first, so an emulated RGB device, with 0 in the hardware description, is
    // recorded with the emulation's value.
    offered->colormodels.push_back(hardware->colormodel ? hardware->colormodel : emulation->colormodel);
    return true;
}

TEST_F(MachineTest, Direct3DDevicesFollowTheHardware)
{
    for (bool emulation : {false, true}) {
        SCOPED_TRACE(emulation);
        HostDirectDraw* dd = nullptr;
        ASSERT_EQ(HOST_ddcreate(emulation ? HOST_DDCREATE_EMULATIONONLY : nullptr, &dd, nullptr), HOST_DD_OK);
        HostDirect3D* d3d = nullptr;
        ASSERT_EQ(HOST_ddqueryd3d(dd, &d3d), HOST_DD_OK);
        Offered offered;
        ASSERT_EQ(HOST_d3denumdevices(d3d, collectd3d, &offered), HOST_D3D_OK);
        // Without hardware one device drops out, leaving 2 of 3. The first two entries, mono and
        // then RGB, are the same in both rounds.
        EXPECT_EQ(offered.names.size(), emulation ? 2u : 3u);
        EXPECT_EQ(offered.colormodels[0], HOST_D3DCOLOR_MONO);
        EXPECT_EQ(offered.colormodels[1], HOST_D3DCOLOR_RGB);
        // The Direct3D interface shares the object's count.
        EXPECT_EQ(HOST_dxrelease(d3d), 1u);
        // Creation and the Direct3D query hold one reference each. The release of the interface
        // left 1, so this one destroys the object.
        EXPECT_EQ(HOST_dxrelease(dd), 0u);
    }
}

TEST_F(MachineTest, HardwareDeviceNeedsHardwareAndEmulationDevicesDoNot)
{
    resetmachine();
    HostDirectDraw* dd = nullptr;
    ASSERT_EQ(HOST_ddcreate(HOST_DDCREATE_EMULATIONONLY, &dd, nullptr), HOST_DD_OK);
    ASSERT_EQ(HOST_ddsetcooperativelevel(dd, nullptr, HOST_DDSCL_EXCLUSIVE | HOST_DDSCL_FULLSCREEN), HOST_DD_OK);
    // Mode changes need the exclusive level, so it is taken first, and this small mode has to be
    // in the list of the machine set up by the reset above.
    ASSERT_EQ(HOST_ddsetdisplaymode(dd, 64, 48, 16, 0, 0), HOST_DD_OK);
    HostDDSurfaceDesc desc;
    desc.flags = HOST_DDSD_CAPS | HOST_DDSD_BACKBUFFERCOUNT;
    desc.backbuffercount = 1;
    desc.caps = HOST_DDSCAPS_PRIMARYSURFACE | HOST_DDSCAPS_FLIP | HOST_DDSCAPS_COMPLEX | HOST_DDSCAPS_3DDEVICE |
                HOST_DDSCAPS_VIDEOMEMORY;
    HostDDSurface* primary = nullptr;
    EXPECT_EQ(HOST_ddcreatesurface(dd, &desc, &primary, nullptr), HOST_DDERR_NODIRECTDRAWHW);
    // Nothing else in the description changes, so the success that follows pins the earlier
    // refusal on the request for video memory.
    desc.caps &= ~HOST_DDSCAPS_VIDEOMEMORY;
    ASSERT_EQ(HOST_ddcreatesurface(dd, &desc, &primary, nullptr), HOST_DD_OK);
    HostDDSurface* back = nullptr;
    ASSERT_EQ(HOST_surfacegetattached(primary, HOST_DDSCAPS_BACKBUFFER, &back), HOST_DD_OK);
    HostDirect3D* d3d = nullptr;
    ASSERT_EQ(HOST_ddqueryd3d(dd, &d3d), HOST_DD_OK);
    HostD3DDevice* device = nullptr;
    // The surface is the same for both attempts, so what decides is the kind of device asked for:
    // the hardware one is refused on an emulation-only object, the RGB one is created.
    EXPECT_EQ(HOST_d3dcreatedevice(d3d, HOST_IID_D3DHALDEVICE, back, &device), HOST_D3DERR_INVALID_DEVICE);
    ASSERT_EQ(HOST_d3dcreatedevice(d3d, HOST_IID_D3DRGBDEVICE, back, &device), HOST_D3D_OK);
    HostD3DDeviceDesc hardware, emulation;
    ASSERT_EQ(HOST_d3ddevicegetcaps(device, &hardware, &emulation), HOST_D3D_OK);
    EXPECT_EQ(hardware.colormodel, 0u);
    EXPECT_EQ(emulation.colormodel, HOST_D3DCOLOR_RGB);
    HOST_dxrelease(device);
    HOST_dxrelease(d3d);
    HOST_dxrelease(back);
    HOST_dxrelease(primary);
    // The interface counts on the same object, so a forgotten release of it would leave 1 here
    // instead of 0.
    EXPECT_EQ(HOST_dxrelease(dd), 0u);
}

TEST_F(MachineTest, TextureFormatsOfTheDevice)
{
    for (bool palettised : {true, false}) {
        resetmachine();
        HostDisplayDevice device = HOST_displaydevicedefault();
        // Lists the size that the display is opened with below, since a mode that is not listed
        // cannot be set.
        device.modes.push_back(HostDisplayMode{64, 48, 16});
        device.palettisedtextures = palettised;
        HOST_ddsetprimary(device);
        Display display;
        display.open(64, 48);
        std::vector<HostDDSurfaceDesc> formats;
        ASSERT_EQ(HOST_d3denumtextureformats(display.device, collectmode, &formats), HOST_D3D_OK);
        // The palettised format comes last, so leaving it out shortens the list from 4 to 3
        // without moving the other three.
        ASSERT_EQ(formats.size(), palettised ? 4u : 3u);
        EXPECT_EQ(formats[0].format.greenmask, 0x07E0u);
        // The alpha masks tell the 16-bit formats apart: 0x8000 is a single alpha bit, 0xF000 four
        // of them.
        EXPECT_EQ(formats[1].format.alphamask, 0x8000u);
        EXPECT_EQ(formats[2].format.alphamask, 0xF000u);
        if (palettised) {
            EXPECT_EQ(formats[3].format.flags, HOST_DDPF_PALETTEINDEXED8);
        }
        // A palettised texture in video memory needs the format.
        HostDDSurfaceDesc desc = texturedesc(16, 16, formatp8(), HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_VIDEOMEMORY);
        HostDDSurface* texture = nullptr;
        EXPECT_EQ(HOST_ddcreatesurface(display.dd, &desc, &texture, nullptr),
                  palettised ? HOST_DD_OK : HOST_DDERR_INVALIDPIXELFORMAT);
        if (texture) HOST_dxrelease(texture);
        // The next round resets the machine and replaces the primary device, so the display has to
        // be closed before that.
        display.close();
    }
    HOST_ddresetmachine();
}

TEST_F(MachineTest, TextureSizeRulesOfTheDescription)
{
    struct Case {
        uint32_t texturecaps;
        uint32_t width, height;
        HostResult result;
    };
    // Each refusal has a neighbour that passes: 256 x 10 fails only under the power-of-two rule,
    // as 10 is none, while 256 x 16 meets that rule but is not square. The 2048 case adds no rule,
    // so only the size limit can refuse it.
    const Case cases[] = {
        {0, 256, 10, HOST_DD_OK},
        {HOST_D3DPTEXTURECAPS_POW2, 256, 10, HOST_DDERR_INVALIDPARAMS},
        {HOST_D3DPTEXTURECAPS_POW2, 256, 16, HOST_DD_OK},
        {HOST_D3DPTEXTURECAPS_SQUAREONLY, 256, 16, HOST_DDERR_INVALIDPARAMS},
        {HOST_D3DPTEXTURECAPS_SQUAREONLY, 64, 64, HOST_DD_OK},
        {0, 2048, 16, HOST_DDERR_TOOBIGSIZE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.texturecaps << " " << c.width << "x" << c.height);
        HostDisplayDevice device = HOST_displaydevicedefault();
        // The rule is added to a fresh default description in each round, so rules never pile up
        // from case to case. That 256 x 10 passes with 0 added shows that the default has neither
        // rule.
        device.hardware.tricaps.texture |= c.texturecaps;
        HOST_ddsetprimary(device);
        HostDirectDraw* dd = nullptr;
        ASSERT_EQ(HOST_ddcreate(nullptr, &dd, nullptr), HOST_DD_OK);
        HostDDSurfaceDesc desc =
            texturedesc(c.width, c.height, format1555(), HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_VIDEOMEMORY);
        HostDDSurface* texture = nullptr;
        EXPECT_EQ(HOST_ddcreatesurface(dd, &desc, &texture, nullptr), c.result);
        if (texture) HOST_dxrelease(texture);
        HOST_dxrelease(dd);
    }
}

TEST(RegistryTest, ThreeDDeviceComesFromTheSetting)
{
    HostRegKey key = 0;
    ASSERT_EQ(HOST_regopenkey(HOST_HKEY_LOCAL_MACHINE, "SOFTWARE\\Program", 0, HOST_KEY_READ, &key),
              HOST_ERROR_SUCCESS);
    char buffer[256];
    uint32_t size = sizeof buffer;
    uint32_t type = 0;

    HOST_regsetvalue("3D_DEVICE", "");
    EXPECT_EQ(HOST_regqueryvalue(key, "3D_DEVICE", &type, reinterpret_cast<uint8_t*>(buffer), &size),
              HOST_ERROR_FILE_NOT_FOUND);

    HOST_regsetvalue("3D_DEVICE", "accel3d");
    // The size goes in as the buffer's capacity and comes back as the value's length, so it has to
    // be set again before each query.
    size = sizeof buffer;
    ASSERT_EQ(HOST_regqueryvalue(key, "3D_DEVICE", &type, reinterpret_cast<uint8_t*>(buffer), &size),
              HOST_ERROR_SUCCESS);
    EXPECT_EQ(type, HOST_REG_SZ);
    // Seven characters and the terminating zero.
    EXPECT_EQ(size, 8u);
    EXPECT_STREQ(buffer, "accel3d");

    // Four bytes cannot hold the value, so the query fails but still reports the 8 it needs, which
    // lets a caller allocate and try again.
    size = 4;
    EXPECT_EQ(HOST_regqueryvalue(key, "3D_DEVICE", &type, reinterpret_cast<uint8_t*>(buffer), &size),
              HOST_ERROR_MORE_DATA);
    EXPECT_EQ(size, 8u);
    size = 0;
    // A null buffer only asks for the length: this succeeds even with a size of 0, where a real
    // buffer that is too small gets an error.
    EXPECT_EQ(HOST_regqueryvalue(key, "3D_DEVICE", nullptr, nullptr, &size), HOST_ERROR_SUCCESS);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(HOST_regqueryvalue(key, "OTHER", nullptr, nullptr, &size), HOST_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(HOST_regclosekey(key), HOST_ERROR_SUCCESS);
    // This handle did not come from an open call, and it is refused as a handle before the name
    // matters: the error is not the one for a missing value.
    EXPECT_EQ(HOST_regqueryvalue(key + 1, "3D_DEVICE", nullptr, nullptr, &size), HOST_ERROR_INVALID_HANDLE);

    HostRegKey user = 0;
    // The path is the one that opened above; only the root differs, so the key exists under the
    // local machine root and not under this one.
    EXPECT_EQ(HOST_regopenkey(0x80000001u, "SOFTWARE\\Program", 0, HOST_KEY_READ, &user), HOST_ERROR_FILE_NOT_FOUND);
    HOST_regsetvalue("3D_DEVICE", nullptr);
}

} // namespace
