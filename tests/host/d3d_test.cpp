// Helpers of the display stand-in's tests (see d3d_test.h).
#include "d3d_test.h"
#include "support/golden.h"

#include <cstring>
#include <filesystem>

namespace d3dtest {

// Builds on the default display device: it gets four extra modes, 64x48 and 128x96 at 8 and 16
// bits each, which count only once the changed device is handed back as primary.
void resetmachine()
{
    HOST_ddresetmachine();
    HostDisplayDevice primary = HOST_displaydevicedefault();
    for (uint32_t bits : {8u, 16u}) {
        primary.modes.push_back(HostDisplayMode{64, 48, bits});
        primary.modes.push_back(HostDisplayMode{128, 96, bits});
    }
    HOST_ddsetprimary(primary);
    HOST_framereset();
}

// The ASSERT checks leave only this function, so a caller goes on after a failed open unless it
// tests for that itself. The fills come last because they need the surfaces that d3d_open sets up.
void Display::open(uint32_t w, uint32_t h, bool zbuffer)
{
    // Null means success; otherwise the text tells what failed and becomes the test's message.
    const char* failed = support::d3d_open(this, w, h, zbuffer);
    ASSERT_EQ(failed, nullptr) << failed;
    ASSERT_EQ(HOST_d3dbeginscene(device), HOST_D3D_OK);
    // Plain drawing unless a test asks for more.
    state(HOST_D3DRS_CULLMODE, HOST_D3DCULL_NONE);
    colorfill(0);
    if (zbuffer) depthfill();
}

// Also runs from the destructor, so a test that closes the display itself closes it twice, and
// each time the result must be 0.
void Display::close()
{
    EXPECT_EQ(support::d3d_close(this), 0u);
}

void Display::state(uint32_t which, uint32_t value)
{
    EXPECT_EQ(HOST_d3dsetrenderstate(device, which, value), HOST_D3D_OK);
}

void Display::colorfill(uint32_t pixel)
{
    HostDDBltFX fx;
    fx.fillcolor = pixel;
    EXPECT_EQ(HOST_surfaceblt(back, nullptr, nullptr, nullptr, HOST_DDBLT_COLORFILL | HOST_DDBLT_WAIT, &fx),
              HOST_DD_OK);
}

void Display::depthfill(uint32_t value)
{
    HostDDBltFX fx;
    fx.filldepth = value;
    EXPECT_EQ(HOST_surfaceblt(z, nullptr, nullptr, nullptr, HOST_DDBLT_DEPTHFILL | HOST_DDBLT_WAIT, &fx), HOST_DD_OK);
}

// Hands the result back unchecked, so a test can also expect a draw to be refused.
HostResult Display::draw(uint32_t primitive, const std::vector<HostTLVertex>& vertices)
{
    return HOST_d3ddrawprimitive(device, primitive, HOST_D3DVT_TLVERTEX, vertices.data(),
                                 static_cast<uint32_t>(vertices.size()), 0);
}

namespace {

// Reads one 16-bit value. A position outside the surface gives 0 with no failure, which looks the
// same as a black pixel; a failed lock gives 0 and fails the test.
uint16_t readsurface(HostDDSurface* surface, uint32_t x, uint32_t y)
{
    HostDDSurfaceDesc desc;
    if (HOST_surfacelock(surface, nullptr, &desc, HOST_DDLOCK_WAIT | HOST_DDLOCK_READONLY) != HOST_DD_OK) {
        ADD_FAILURE() << "lock failed";
        return 0;
    }
    uint16_t value = 0;
    if (x < desc.width && y < desc.height)
        std::memcpy(&value, static_cast<uint8_t*>(desc.surface) + ptrdiff_t(y) * desc.pitch + 2 * x, 2);
    HOST_surfaceunlock(surface, nullptr);
    return value;
}

} // namespace

uint16_t Display::pixel(uint32_t x, uint32_t y)
{
    return readsurface(back, x, y);
}

// Needs a display opened with a Z-buffer; the values compare with those given to depthfill.
uint16_t Display::depth(uint32_t x, uint32_t y)
{
    return readsurface(z, x, y);
}

std::vector<uint16_t> Display::pixels()
{
    // Sized before the lock, so even after a failed lock the caller gets width x height zeros and
    // can index them.
    std::vector<uint16_t> out(size_t{width} * height);
    HostDDSurfaceDesc desc;
    if (HOST_surfacelock(back, nullptr, &desc, HOST_DDLOCK_WAIT | HOST_DDLOCK_READONLY) != HOST_DD_OK) {
        ADD_FAILURE() << "lock failed";
        return out;
    }
    // Rows are copied singly because the pitch may be larger than 2 * width; in the result pixel
    // (x, y) is at y * width + x.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(&out[size_t{y} * width], static_cast<uint8_t*>(desc.surface) + ptrdiff_t(y) * desc.pitch,
                    2 * width);
    HOST_surfaceunlock(back, nullptr);
    return out;
}

HostResult Display::flip()
{
    return HOST_surfaceflip(primary, nullptr, HOST_DDFLIP_WAIT);
}

// The parameters put z, u, v and rhw in order of how often they are given, while the structure has
// rhw right after z.
HostTLVertex vertex(float x, float y, uint32_t color, float z, float u, float v, float rhw)
{
    return HostTLVertex{x, y, z, rhw, color, 0, u, v};
}

std::vector<HostTLVertex> quad(float x0, float y0, float x1, float y1, uint32_t color, float z, float u0, float v0,
                               float u1, float v1)
{
    HostTLVertex a = vertex(x0, y0, color, z, u0, v0);
    HostTLVertex b = vertex(x1, y0, color, z, u1, v0);
    HostTLVertex c = vertex(x1, y1, color, z, u1, v1);
    HostTLVertex d = vertex(x0, y1, color, z, u0, v1);
    // Both triangles share the diagonal a-c and turn the same way, so culling treats them alike.
    // For corners (0,0) and (8,4) they are (0,0) (8,0) (8,4) and (0,0) (8,4) (0,4).
    return {a, b, c, a, c, d};
}

uint32_t rgb565(uint16_t pixel)
{
    uint32_t r = pixel >> 11, g = (pixel >> 5) & 63, b = pixel & 31;
    // The top bits of each channel are repeated below it so that full stays full: 31 gives 248 | 7
    // = 255, and 16 gives 128 | 4 = 132.
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Drops the low bits without rounding: 0xFF8040 gives 31, 32 and 8, so 0xFC08. A pixel widened by
// rgb565 comes back unchanged.
uint16_t to565(uint32_t rgb)
{
    return static_cast<uint16_t>(((rgb >> 19) & 31) << 11 | ((rgb >> 10) & 63) << 5 | ((rgb >> 3) & 31));
}

HostDDPixelFormat format565()
{
    return HostDDPixelFormat{HOST_DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0};
}

HostDDPixelFormat format1555()
{
    return HostDDPixelFormat{HOST_DDPF_RGB | HOST_DDPF_ALPHAPIXELS, 16, 0x7C00, 0x03E0, 0x001F, 0x8000};
}

HostDDPixelFormat format4444()
{
    return HostDDPixelFormat{HOST_DDPF_RGB | HOST_DDPF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
}

// The masks are 0 because a pixel is a palette index; the 8 bits make Texture::make write one byte
// per texel.
HostDDPixelFormat formatp8()
{
    return HostDDPixelFormat{HOST_DDPF_PALETTEINDEXED8, 8, 0, 0, 0, 0};
}

HostDDSurfaceDesc texturedesc(uint32_t width, uint32_t height, const HostDDPixelFormat& format, uint32_t caps)
{
    HostDDSurfaceDesc desc;
    // Names the fields that are filled in below.
    desc.flags = HOST_DDSD_CAPS | HOST_DDSD_WIDTH | HOST_DDSD_HEIGHT | HOST_DDSD_PIXELFORMAT;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    desc.caps = caps;
    return desc;
}

// Expects an open display, at least w * h texels and a Texture that holds no surface, since the
// old pointer would be overwritten. After a failed step close still releases what was created.
void Texture::make(Display& display, uint32_t w, uint32_t h, const HostDDPixelFormat& format,
                   const std::vector<uint16_t>& texels)
{
    HostDDSurfaceDesc desc = texturedesc(w, h, format, HOST_DDSCAPS_TEXTURE | HOST_DDSCAPS_VIDEOMEMORY);
    ASSERT_EQ(HOST_ddcreatesurface(display.dd, &desc, &surface, nullptr), HOST_DD_OK);
    HostDDSurfaceDesc locked;
    ASSERT_EQ(HOST_surfacelock(surface, nullptr, &locked, HOST_DDLOCK_WAIT), HOST_DD_OK);
    uint32_t bytes = format.bits / 8;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint16_t t = texels[size_t{y} * w + x];
            // Copies the low bytes of the texel on a little-endian machine: for an 8-bit format
            // 0x0005 is stored as the single byte 05.
            std::memcpy(static_cast<uint8_t*>(locked.surface) + ptrdiff_t(y) * locked.pitch + x * bytes, &t, bytes);
        }
    ASSERT_EQ(HOST_surfaceunlock(surface, nullptr), HOST_DD_OK);
    ASSERT_EQ(HOST_d3dtexturegethandle(surface, display.device, &handle), HOST_D3D_OK);
    display.state(HOST_D3DRS_TEXTUREHANDLE, handle);
}

// Clearing the pointers makes a second call, such as the destructor's, do nothing. A palette put
// into the Texture is released here too.
void Texture::close()
{
    if (palette) HOST_dxrelease(palette);
    if (surface) HOST_dxrelease(surface);
    palette = nullptr;
    surface = nullptr;
    handle = 0;
}

void expectgolden(const std::string& name, const std::vector<uint32_t>& rgb, uint32_t width, uint32_t height)
{
    support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", name, rgb, width, height);
}

} // namespace d3dtest
