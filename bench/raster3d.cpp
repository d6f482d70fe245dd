// The display stand-in's rasterizer: textured, Z-tested, Gouraud-shaded
// triangles filling a 640 x 480 x 16 back buffer four times over, drawn
// back to front so that every pixel passes the Z test, as DrawPrimitive
// batches of a game frame.  Reports Mpixels/s (one core).
//
// Where Mesa's off-screen library is installed, the same frames go through
// its software rasterizer too (llvmpipe with one rasterizer thread): the
// same 5-6-5 target, texture, filter, Gouraud colours, perspective and
// 16-bit depth test.  Those rows print their Mpixels/s and "host/peer", the
// host rasterizer's rate over theirs.  Mesa rasterizes on a thread of its
// own, so every row is timed by the clock on the wall; pin the program to
// one core (taskset -c N) to compare on one core.
#include "host/d3d.h"
#include "host/ddmachine.h"
#include "host/ddsurface.h"
#include "support/d3d_display.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#if defined(PIGSKIN_HAVE_OSMESA)
#include <GL/gl.h>
#include <GL/osmesa.h>
#endif

namespace {

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 480;
constexpr int kLayers = 4;
constexpr int kCell = 32; // the screen is cut into cells of two triangles

// The texture's 5-6-5 texels, the same for both rasterizers.
uint16_t texelat(uint32_t x, uint32_t y)
{
    return static_cast<uint16_t>((x * 2654435761u) ^ (y * 40503u));
}

// The host rasterizer's rates by benchmark, for the peer's ratio.
std::map<std::string, double>& hostrates()
{
    static std::map<std::string, double> rates;
    return rates;
}

// The cells of two triangles with Gouraud colours and a little perspective.
std::vector<HostTLVertex> cells()
{
    std::vector<HostTLVertex> batch;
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
    return batch;
}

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
                uint16_t texel = texelat(x, y);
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

        batch = cells();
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

void run(benchmark::State& state, uint32_t filter, bool textured, const char* name)
{
    Scene scene;
    if (!scene.open()) {
        state.SkipWithError("the display could not be set up");
        return;
    }
    HOST_d3dsetrenderstate(scene.display.device, HOST_D3DRS_TEXTUREMAG, filter);
    HOST_d3dsetrenderstate(scene.display.device, HOST_D3DRS_TEXTUREMIN, filter);
    if (!textured) HOST_d3dsetrenderstate(scene.display.device, HOST_D3DRS_TEXTUREHANDLE, 0);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.frame();
        benchmark::ClobberMemory();
    }
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    double pixels = static_cast<double>(state.iterations()) * kWidth * kHeight * kLayers;
    state.counters["Mpixels/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
    hostrates()[name] = pixels / 1e6 / std::max(1e-9, seconds.count());
    scene.close();
}

void BM_TexturedPointZGouraud(benchmark::State& state)
{
    run(state, HOST_D3DFILTER_NEAREST, true, "point");
}

void BM_TexturedBilinearZGouraud(benchmark::State& state)
{
    run(state, HOST_D3DFILTER_LINEAR, true, "bilinear");
}

void BM_UntexturedZGouraud(benchmark::State& state)
{
    run(state, HOST_D3DFILTER_NEAREST, false, "untextured");
}

#if defined(PIGSKIN_HAVE_OSMESA)

// The same frames through Mesa: vertices go in as clip coordinates
// (x w, y w, z w, w) with w = 1 / rhw under a projection onto the screen's
// pixels, so that its interpolation is perspective-correct as the host's is.
struct Peer {
    OSMesaContext context = nullptr;
    std::vector<uint16_t> pixels;
    std::vector<float> positions, coordinates;
    std::vector<uint8_t> colours;
    GLuint texture = 0;

    bool open(uint32_t filter, bool textured)
    {
        // One rasterizer thread; read when the first context is made.
        setenv("LP_NUM_THREADS", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        context = OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
        if (!context) return false;
        pixels.assign(size_t{kWidth} * kHeight, 0);
        if (!OSMesaMakeCurrent(context, pixels.data(), GL_UNSIGNED_SHORT_5_6_5, kWidth, kHeight)) return false;

        std::vector<uint16_t> texels(256 * 256);
        for (uint32_t y = 0; y < 256; ++y)
            for (uint32_t x = 0; x < 256; ++x)
                texels[y * 256 + x] = texelat(x, y);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texels.data());
        GLint glfilter = filter == HOST_D3DFILTER_LINEAR ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glfilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glfilter);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (textured) glEnable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glShadeModel(GL_SMOOTH);
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, kHeight, 0, 0, -1); // depth 0..1 as the host's z
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();

        for (const HostTLVertex& v : cells()) {
            float w = 1.0f / v.rhw;
            positions.insert(positions.end(), {v.x * w, v.y * w, 0.0f, w});
            coordinates.insert(coordinates.end(), {v.u, v.v});
            colours.insert(colours.end(), {static_cast<uint8_t>(v.color >> 16), static_cast<uint8_t>(v.color >> 8),
                                           static_cast<uint8_t>(v.color), static_cast<uint8_t>(v.color >> 24)});
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(4, GL_FLOAT, 0, positions.data());
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
        glTexCoordPointer(2, GL_FLOAT, 0, coordinates.data());
        return glGetError() == GL_NO_ERROR;
    }

    void close()
    {
        if (texture) glDeleteTextures(1, &texture);
        if (context) OSMesaDestroyContext(context);
    }

    // The layers back to front, in the host's batches of 255 vertices.
    void frame()
    {
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
        size_t count = positions.size() / 4;
        for (int layer = 0; layer < kLayers; ++layer) {
            float depth = 0.9f - 0.2f * static_cast<float>(layer);
            for (size_t i = 0; i < count; ++i)
                positions[4 * i + 2] = depth * positions[4 * i + 3];
            for (size_t first = 0; first < count; first += 255)
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first),
                             static_cast<GLsizei>(std::min<size_t>(255, count - first)));
        }
        glFinish();
    }
};

void runpeer(benchmark::State& state, uint32_t filter, bool textured, const char* host)
{
    Peer peer;
    if (!peer.open(filter, textured)) {
        peer.close();
        state.SkipWithError("Mesa's off-screen context could not be set up");
        return;
    }
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        peer.frame();
        benchmark::ClobberMemory();
    }
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    double pixels = static_cast<double>(state.iterations()) * kWidth * kHeight * kLayers;
    state.counters["Mpixels/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
    double rate = pixels / 1e6 / std::max(1e-9, seconds.count());
    auto found = hostrates().find(host);
    if (found != hostrates().end() && rate > 0) state.counters["host/peer"] = found->second / rate;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    peer.close();
}

void BM_TexturedPointZGouraud_llvmpipe(benchmark::State& state)
{
    runpeer(state, HOST_D3DFILTER_NEAREST, true, "point");
}

void BM_TexturedBilinearZGouraud_llvmpipe(benchmark::State& state)
{
    runpeer(state, HOST_D3DFILTER_LINEAR, true, "bilinear");
}

void BM_UntexturedZGouraud_llvmpipe(benchmark::State& state)
{
    runpeer(state, HOST_D3DFILTER_NEAREST, false, "untextured");
}

#endif

} // namespace

BENCHMARK(BM_TexturedPointZGouraud)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TexturedBilinearZGouraud)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UntexturedZGouraud)->Unit(benchmark::kMillisecond)->UseRealTime();
#if defined(PIGSKIN_HAVE_OSMESA)
BENCHMARK(BM_TexturedPointZGouraud_llvmpipe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TexturedBilinearZGouraud_llvmpipe)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UntexturedZGouraud_llvmpipe)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
