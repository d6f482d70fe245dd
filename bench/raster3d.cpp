// The display stand-in's rasterizer: textured, Z-tested, Gouraud-shaded
// triangles filling a 640 x 480 x 16 back buffer four times over, drawn
// back to front so that every pixel passes the Z test, as DrawPrimitive
// batches of a game frame.  Reports Mpixels/s (one core).
#include "host/d3d.h"
#include "host/ddmachine.h"
#include "host/ddsurface.h"
#include "support/d3d_display.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 480;
constexpr int kLayers = 4;
constexpr int kCell = 32; // the screen is cut into cells of two triangles

struct Scene {
    support::D3DDisplay display;
    HostDDSurface* texture = nullptr;
    std::vector<HostTLVertex> batch; // one layer's triangles

    bool open()
    {
        HOST_ddresetmachine();
        if (support::d3d_open(&display, kWidth, kHeight, true)) return false;
        HostDirectDraw* dd = display.dd;
        HostD3DDevice* device = display.device;

        // A 256 x 256 texture page in 5-6-5 with a pattern of colours.
        HostDDSurfaceDesc tdesc;
        tdesc.flags = HOST_DDSD_CAPS | HOST_DDSD_WIDTH | HOST_DDSD_HEIGHT | HOST_DDSD_PIXELFORMAT;
        tdesc.width = 256;
        tdesc.height = 256;
        tdesc.format = HostDDPixelFormat{HOST_DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0};
        tdesc.caps = HOST_DDSCAPS_TEXTURE;
        if (HOST_ddcreatesurface(dd, &tdesc, &texture, nullptr) != HOST_DD_OK) return false;
        HostDDSurfaceDesc locked;
        HOST_surfacelock(texture, nullptr, &locked, HOST_DDLOCK_WAIT);
        for (uint32_t y = 0; y < 256; ++y)
            for (uint32_t x = 0; x < 256; ++x) {
                auto texel = static_cast<uint16_t>((x * 2654435761u) ^ (y * 40503u));
                std::memcpy(static_cast<uint8_t*>(locked.surface) + y * locked.pitch + 2 * x, &texel, 2);
            }
        HOST_surfaceunlock(texture, nullptr);
        uint32_t handle = 0;
        HOST_d3dtexturegethandle(texture, device, &handle);
        HOST_d3dsetrenderstate(device, HOST_D3DRS_TEXTUREHANDLE, handle);
        HOST_d3dsetrenderstate(device, HOST_D3DRS_CULLMODE, HOST_D3DCULL_NONE);
        HOST_d3dsetrenderstate(device, HOST_D3DRS_ZFUNC, HOST_D3DCMP_LESSEQUAL);
        HOST_d3dsetrenderstate(device, HOST_D3DRS_TEXTUREMAPBLEND, HOST_D3DTBLEND_MODULATEALPHA);
        HOST_d3dbeginscene(device);

        // Cells of two triangles with Gouraud colours and a little
        // perspective, texels at roughly one per pixel.
        for (int cy = 0; cy < static_cast<int>(kHeight) / kCell; ++cy)
            for (int cx = 0; cx < static_cast<int>(kWidth) / kCell; ++cx) {
                auto corner = [&](int i, int j) {
                    float x = static_cast<float>((cx + i) * kCell);
                    float y = static_cast<float>((cy + j) * kCell);
                    float rhw = 1.0f / (1.0f + 0.25f * static_cast<float>(j));
                    uint32_t colour = 0xFF000000u | static_cast<uint32_t>((cx * 37 + i * 90) & 255) << 16 |
                                      static_cast<uint32_t>((cy * 53 + j * 70) & 255) << 8 | 0xC0u;
                    return HostTLVertex{x, y, 0.0f, rhw, colour, 0, x / 256.0f, y / 256.0f};
                };
                HostTLVertex a = corner(0, 0), b = corner(1, 0), c = corner(1, 1), d = corner(0, 1);
                batch.insert(batch.end(), {a, b, c, a, c, d});
            }
        return true;
    }

    void close()
    {
        HOST_dxrelease(texture);
        support::d3d_close(&display);
    }

    // Clears, then draws the layers back to front in batches of 256 vertices.
    void frame()
    {
        HostDDBltFX fx;
        fx.filldepth = 0xFFFF;
        HOST_surfaceblt(display.z, nullptr, nullptr, nullptr, HOST_DDBLT_DEPTHFILL | HOST_DDBLT_WAIT, &fx);
        for (int layer = 0; layer < kLayers; ++layer) {
            float depth = 0.9f - 0.2f * static_cast<float>(layer);
            for (HostTLVertex& v : batch)
                v.z = depth;
            for (size_t first = 0; first < batch.size(); first += 255)
                HOST_d3ddrawprimitive(display.device, HOST_D3DPT_TRIANGLELIST, HOST_D3DVT_TLVERTEX, &batch[first],
                                      static_cast<uint32_t>(std::min<size_t>(255, batch.size() - first)), 0);
        }
    }
};

void run(benchmark::State& state, uint32_t filter, bool textured)
{
    Scene scene;
    if (!scene.open()) {
        state.SkipWithError("the display could not be set up");
        return;
    }
    HOST_d3dsetrenderstate(scene.display.device, HOST_D3DRS_TEXTUREMAG, filter);
    HOST_d3dsetrenderstate(scene.display.device, HOST_D3DRS_TEXTUREMIN, filter);
    if (!textured) HOST_d3dsetrenderstate(scene.display.device, HOST_D3DRS_TEXTUREHANDLE, 0);
    for (auto _ : state) {
        scene.frame();
        benchmark::ClobberMemory();
    }
    double pixels = static_cast<double>(state.iterations()) * kWidth * kHeight * kLayers;
    state.counters["Mpixels/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
    scene.close();
}

void BM_TexturedPointZGouraud(benchmark::State& state)
{
    run(state, HOST_D3DFILTER_NEAREST, true);
}

void BM_TexturedBilinearZGouraud(benchmark::State& state)
{
    run(state, HOST_D3DFILTER_LINEAR, true);
}

void BM_UntexturedZGouraud(benchmark::State& state)
{
    run(state, HOST_D3DFILTER_NEAREST, false);
}

} // namespace

BENCHMARK(BM_TexturedPointZGouraud)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TexturedBilinearZGouraud)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UntexturedZGouraud)->Unit(benchmark::kMillisecond);
