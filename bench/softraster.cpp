// The software rasterizer's span set-up: a 640 x 480 frame filled four times
// with textured triangles in cells of 32 x 32 pixels (two triangles a cell,
// about one texel a pixel), through RAST_triangle in every mode at 8 and 16
// bits, and through the fillers (triangles of every kind, sprites and
// rectangle copies of a cell each), pigskinsw's fillers on the same cells
// (swfiller: triangles, a line a row, a rectangle a cell) and its sprite blits
// out of its texture store (a cell each, unscaled and at 1.5), beside the
// display stand-in's 3D rasterizer on the same triangles.  Reports Mpixels/s (one core).
#include "graphics/palette.h"
#include "host/d3d.h"
#include "host/ddmachine.h"
#include "host/ddsurface.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "raster/spans.h"
#include "softbuild/blit.h"
#include "softbuild/fill.h"
#include "softbuild/texstore.h"
#include "support/d3d_display.h"
#include "support/heap_fixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The cell size divides the frame both ways, so a layer is 20 x 15 = 300 cells, 600 triangles or
// 1800 corners with nothing left over. count relies on this: it takes a layer to be exactly one
// frame of pixels. A new size must keep both divisions whole, or the grid leaves a strip undrawn
// that is still counted.
constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 480;
constexpr int kLayers = 4;
constexpr int kCell = 32;

// One corner of the cell grid: screen position and texel, with a shade that
// changes across the screen.
struct Corner {
    // Positions run up to 640 and 480 at the far edges, one past the last pixel, so they need 16
    // bits. The texel coordinates have only 8, and cells() must keep them below 256.
    int16_t x, y;
    uint8_t u, v;
    uint16_t shade;
};

// The triangles of one layer, three corners each.
std::vector<Corner> cells()
{
    std::vector<Corner> out;
    for (int cy = 0; cy < static_cast<int>(kHeight) / kCell; ++cy)
        for (int cx = 0; cx < static_cast<int>(kWidth) / kCell; ++cx) {
            // Taking the cell number modulo 7 keeps the far texel at (6 + 1) * 32 = 224. With
            // modulo 8 it would reach 256, wrap to 0 in the 8-bit field and run the texture
            // backwards across the cell. The shade is masked to 0..31: cell (19, 14) at its far
            // corner gives 19 + 14 + 3 + 5 = 41, which becomes 9.
            auto corner = [&](int i, int j) {
                return Corner{static_cast<int16_t>((cx + i) * kCell), static_cast<int16_t>((cy + j) * kCell),
                              static_cast<uint8_t>((cx % 7 + i) * kCell), static_cast<uint8_t>((cy % 7 + j) * kCell),
                              static_cast<uint16_t>((cx + cy + 3 * i + 5 * j) & 31)};
            };
            Corner a = corner(0, 0), b = corner(1, 0), c = corner(1, 1), d = corner(0, 1);
            // Both triangles use the diagonal from a to c and go round the same way, so together
            // they cover the cell and have the same winding.
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    return out;
}

// Turns the iteration count into a rate: one iteration is 640 * 480 * 4 = 1,228,800 pixels, and
// kIsRate makes the library divide the total by the measured time. The figure is nominal, as it
// comes from the frame size and not from pixels written, so a benchmark must cover the frame once
// a layer for its rate to compare with the others.
void count(benchmark::State& state)
{
    double pixels = static_cast<double>(state.iterations()) * kWidth * kHeight * kLayers;
    state.counters["Mpixels/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
}

// Makes a 256 x 256 page of scattered but repeatable texels by taking the top byte of a product
// that wraps at 32 bits. Index 1 gives 0x9E and index 2 gives 0x3C, so neighbours differ and runs
// use the same data.
std::vector<uint8_t> page()
{
    std::vector<uint8_t> texels(65536);
    for (uint32_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
    return texels;
}

// The page callback receives only a page number, so the texels reach it through this pointer. A
// benchmark must set it to a vector that outlives its drawing.
const uint8_t* benchpage = nullptr;

// Ignores the page number: whichever page a triangle asks for, it gets the one test page.
const uint8_t* pagesource(uint16_t)
{
    return benchpage;
}

// Times RAST_triangle for one mode, flag set and depth. Tables, target and vertices are prepared
// first, so that only the triangle calls fall inside the timed loop. The depth must agree with the
// flags, since it sizes the surface and pitch while RAST_WIDE in the flags goes to the rasterizer.
void soft(benchmark::State& state, uint8_t mode, uint8_t flags, uint32_t depth)
{
    const std::vector<uint8_t> texels = page();
    benchpage = texels.data();
    RAST_pagesource = &pagesource;
    for (uint32_t i = 0; i < 256; ++i) {
        // Multiplying by 257 repeats the byte in both halves of the pixel, so 0x12 becomes 0x1212.
        PAL_pixels[i] = static_cast<uint16_t>(i * 257);
        // With i below 256 the row i / 32 runs from 0 to 7, and each of those rows becomes an
        // identity ramp of 0..31. Row 2, the number given to RAST_curverow below, is filled by i =
        // 64 to 95.
        PAL_contrast[i / 32 % 16][i % 32] = static_cast<uint8_t>(i % 32);
        for (uint32_t level = 0; level < PAL_LEVELS; ++level) {
            // The shade tables scale linearly: level 0 gives 0, level 31 gives the index itself,
            // and index 200 at level 20 gives 4000 / 31 = 129. The three bytes of an entry are
            // equal, so picking one or another of them does not change the result.
            PAL_shadepairs[level][i][0] = PAL_shadepairs[level][i][1] = PAL_shadepairs[level][i][2] =
                static_cast<uint8_t>(i * level / 31);
            PAL_shadebyindex[i][level] = static_cast<uint8_t>(i * level / 31);
            PAL_shaderamp[level][i] = static_cast<uint8_t>(i * level / 31);
        }
    }
    std::vector<uint8_t> surface(kWidth * kHeight * (depth / 8));
    // The pitch is in bytes, 640 at 8 bits and 1280 at 16, while the width and height are in
    // pixels.
    RAST_target = RasterTarget{surface.data(), static_cast<int32_t>(kWidth * (depth / 8)), kWidth, kHeight};
    RAST_initspans();
    RAST_mode = mode;
    RAST_fixedshade = 20;
    RAST_curverow = 2;
    RAST_subpixelbits = 0;
    const std::vector<Corner> triangles = cells();
    std::vector<SetupVertex> vertices;
    for (const Corner& c : triangles)
        vertices.push_back(SetupVertex{c.x, c.y, c.u, c.v, {0, 0}, c.shade});
    for (auto _ : state) {
        for (int layer = 0; layer < kLayers; ++layer) {
            // Set again for each layer, so that all four start from the same flags whatever the
            // drawing before them did to the global.
            RAST_flags = flags;
            for (size_t i = 0; i < vertices.size(); i += 3)
                RAST_triangle(&vertices[i], &vertices[i + 1], &vertices[i + 2], 0);
        }
        // Makes the compiler treat the surface as read here, so that it cannot drop or merge the
        // pixel writes of an iteration.
        benchmark::ClobberMemory();
    }
    count(state);
    // The target points into the local surface, which is freed on return, so it is cleared first.
    RAST_target = RasterTarget{};
}

// The kinds handled by filler. The two sprite kinds and copies16 draw rectangles cell by cell; the
// others draw the triangle list through the switch.
enum class Filler { flat8, flat16, shaded16, textured16, textured8, keyed16, shadow16, sprites8, sprites16, copies16 };

// Serves widepagesource as benchpage serves pagesource. It points to the vector, whose data is
// looked up at each call.
const std::vector<uint16_t>* benchwidepage = nullptr;

const uint16_t* widepagesource(uint16_t)
{
    return benchwidepage->data();
}

// Times one of the RAST fillers, called directly instead of through RAST_triangle. It sets the
// clip edges and RAST_targetdepth besides the target, then draws four layers an iteration.
void filler(benchmark::State& state, Filler kind)
{
    // Only the 8-bit kinds are listed, so a new 8-bit kind must be added here or it gets a 16-bit
    // surface. swfiller lists the 16-bit kinds instead.
    const bool wide = kind != Filler::flat8 && kind != Filler::textured8 && kind != Filler::sprites8;
    const uint32_t depth = wide ? 16 : 8;
    const std::vector<uint8_t> texels = page();
    std::vector<uint16_t> widetexels(65536);
    for (uint32_t i = 0; i < widetexels.size(); ++i)
        widetexels[i] = static_cast<uint16_t>(texels[i] * 257 | 1);
    benchpage = texels.data();
    benchwidepage = &widetexels;
    RAST_pagesource = &pagesource;
    RAST_widepagesource = &widepagesource;
    RAST_clipright = kWidth;
    RAST_clipbottom = kHeight;
    std::vector<uint8_t> surface(kWidth * kHeight * (depth / 8));
    RAST_target = RasterTarget{surface.data(), static_cast<int32_t>(kWidth * (depth / 8)), kWidth, kHeight};
    RAST_targetdepth = static_cast<uint16_t>(depth);

    const std::vector<Corner> triangles = cells();
    std::vector<RasterVertex> vertices;
    // These vertices hold positions in 16.16 fixed point. The product is computed as int, and the
    // largest, 640 * 65536 = 41,943,040, fits easily.
    for (const Corner& c : triangles)
        vertices.push_back(RasterVertex{c.x * 65536, c.y * 65536, c.u, c.v, 0});
    // A 256 x 256 block of 16-bit pixels, which is why the copy below passes a source pitch of 512
    // bytes.
    std::vector<uint16_t> source(256 * 256, 0x1234);
    for (auto _ : state) {
        for (int layer = 0; layer < kLayers; ++layer) {
            if (kind == Filler::sprites8 || kind == Filler::sprites16 || kind == Filler::copies16) {
                for (int32_t y = 0; y < static_cast<int32_t>(kHeight); y += kCell)
                    for (int32_t x = 0; x < static_cast<int32_t>(kWidth); x += kCell) {
                        if (kind == Filler::copies16) {
                            // The remainder by 224 gives source columns 0, 32 and so on up to 192,
                            // so the 32 pixels read end at 224 at the latest and stay inside the
                            // 256-pixel row. At x = 224 it starts again from 0.
                            const BlitRect from{static_cast<int16_t>(x % 224), 0, kCell, kCell};
                            const BlitRect to{static_cast<int16_t>(x), static_cast<int16_t>(y), kCell, kCell};
                            RAST_copyrect16(&from, 512, reinterpret_cast<const uint8_t*>(source.data()), &to,
                                            RAST_target.pitch, RAST_target.pixels);
                            continue;
                        }
                        // The screen position is in 16.16 fixed point as for the triangles. The
                        // texel column x & 255 is at most 224, so a cell of 32 ends at the page's
                        // edge without crossing it.
                        const SpritePrim sprite{0,   0,     x * 65536, y * 65536, static_cast<uint16_t>(x & 255),
                                                7,   kCell, kCell,     0,         0,
                                                256, 256};
                        (kind == Filler::sprites8 ? RAST_blitkey8 : RAST_blitkey16)(&sprite);
                    }
                continue;
            }
            for (size_t i = 0; i < vertices.size(); i += 3) {
                const RasterVertex *a = &vertices[i], *b = &vertices[i + 1], *c = &vertices[i + 2];
                switch (kind) {
                case Filler::flat8:
                    RAST_flattri8(a, b, c, 0x55);
                    break;
                case Filler::flat16:
                    RAST_flattri16(a, b, c, 0x336699);
                    break;
                case Filler::shaded16:
                    RAST_shadedtri16(a, b, c, 0x0000FF, 0x00FF00, 0xFF0000);
                    break;
                case Filler::textured16:
                    RAST_texturedtri16(a, b, c, 0);
                    break;
                case Filler::textured8:
                    RAST_texturedtri8(a, b, c, 0);
                    break;
                case Filler::keyed16:
                    RAST_keyedtri16(a, b, c, 0);
                    break;
                case Filler::shadow16:
                    RAST_shadowtri16(a, b, c, 0);
                    break;
                default:
                    break;
                }
            }
        }
        benchmark::ClobberMemory();
    }
    count(state);
    // Puts the library's own wide page function back before widetexels is freed. softblits
    // installs no wide callback itself and so runs with this one.
    RAST_widepagesource = &RAST_widetexturepage;
    RAST_target = RasterTarget{};
}

// pigskinsw's fillers on whole-pixel vertices: the same triangles, a
// horizontal line a row, a rectangle a cell.
enum class Soft {
    flat8,
    flat16,
    shaded8,
    shaded16,
    textured16,
    keyed16,
    shadow16,
    textured8,
    line8,
    shadedline8,
    shadedline16,
    // The rectangle kinds must stay together at the end: swfiller recognises them by comparing
    // with flatrect8, so a triangle or line kind added after this would be drawn as a rectangle.
    flatrect8,
    flatrect16,
    shadedrect8,
    shadedrect16,
    darkenrect16,
    shaderect8,
};

// Times one of the SW fillers. A layer takes one of three paths: 480 lines, 300 rectangles or 600
// triangles. The line and rectangle paths leave the layer with continue, so the triangle loop sees
// only triangle kinds.
void swfiller(benchmark::State& state, Soft kind)
{
    // Lists the 16-bit kinds, so one left out here draws into an 8-bit surface of half the size.
    const bool wide = kind == Soft::flat16 || kind == Soft::shaded16 || kind == Soft::textured16 ||
                      kind == Soft::keyed16 || kind == Soft::shadow16 || kind == Soft::shadedline16 ||
                      kind == Soft::flatrect16 || kind == Soft::shadedrect16 || kind == Soft::darkenrect16;
    const uint32_t depth = wide ? 16 : 8;
    const std::vector<uint8_t> texels = page();
    std::vector<uint16_t> widetexels(65536);
    for (uint32_t i = 0; i < widetexels.size(); ++i)
        widetexels[i] = static_cast<uint16_t>(texels[i] * 257 | 1);
    benchpage = texels.data();
    benchwidepage = &widetexels;
    RAST_pagesource = &pagesource;
    RAST_widepagesource = &widepagesource;
    RAST_clipright = kWidth;
    RAST_clipbottom = kHeight;
    std::vector<uint8_t> surface(kWidth * kHeight * (depth / 8));
    RAST_target = RasterTarget{surface.data(), static_cast<int32_t>(kWidth * (depth / 8)), kWidth, kHeight};
    RAST_targetdepth = static_cast<uint16_t>(depth);
    // The index is cut to its low byte, so the table repeats 0..255 sixteen times: entry 0x123
    // holds 0x23.
    for (uint32_t i = 0; i < 4096; ++i)
        SW_colourindex[i] = static_cast<uint8_t>(i);

    std::vector<SoftVertex> vertices;
    // Positions stay whole pixels here, without the 16.16 scaling that filler applies.
    for (const Corner& c : cells())
        vertices.push_back(SoftVertex{c.x, c.y, c.u, c.v});
    // The shaded triangles take their own vertex type, and their colours come as separate
    // pointers, so the last field stays 0.
    std::vector<SoftColourVertex> coloured;
    for (const SoftVertex& v : vertices)
        coloured.push_back(SoftColourVertex{v.x, v.y, v.u, v.v, 0});
    const SoftRgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    // One colour for each corner of a rectangle, in the order of the corners array; the fourth
    // repeats red.
    const SoftRgb* const ramp[4] = {&red, &green, &blue, &red};
    for (auto _ : state) {
        for (int layer = 0; layer < kLayers; ++layer) {
            if (kind == Soft::line8 || kind == Soft::shadedline8 || kind == Soft::shadedline16) {
                // One line a row: the first pixel twice, the row's last not drawn.
                SoftLinePacket line{};
                // Only the second end gets colour, in its first and third components. The first
                // end stays zero from the initialiser, so the shaded lines have a ramp to compute
                // along the row.
                line.colours[1][0] = line.colours[1][2] = 255;
                for (int16_t y = 0; y < static_cast<int16_t>(kHeight); ++y) {
                    line.ends[0] = SoftVertex{0, y, 0, 0};
                    line.ends[1] = SoftVertex{static_cast<int16_t>(kWidth - 1), y, 0, 0};
                    if (kind == Soft::line8)
                        SW_line8(&line.ends[0], &line.ends[1], 0x55);
                    else if (kind == Soft::shadedline8)
                        SW_shadedline8(&line);
                    else
                        SW_shadedline16(&line);
                }
                continue;
            }
            if (kind >= Soft::flatrect8) {
                for (int16_t y = 0; y < static_cast<int16_t>(kHeight); y += kCell)
                    for (int16_t x = 0; x < static_cast<int16_t>(kWidth); x += kCell) {
                        // The far corners are one past the cell's last pixel and coincide with the
                        // next cell's near ones; the last cell ends at 640 and 480.
                        const auto r = static_cast<int16_t>(x + kCell), b = static_cast<int16_t>(y + kCell);
                        // The corners run round the rectangle from the top left: right, down, then
                        // back left.
                        const SoftVertex corners[4] = {{x, y, 0, 0}, {r, y, 0, 0}, {r, b, 0, 0}, {x, b, 0, 0}};
                        switch (kind) {
                        case Soft::flatrect8:
                            SW_flatrect8(corners, 0x336699);
                            break;
                        case Soft::flatrect16:
                            SW_flatrect16(corners, 0x336699);
                            break;
                        case Soft::shadedrect8:
                            SW_shadedrect8(corners, ramp);
                            break;
                        case Soft::shadedrect16:
                            SW_shadedrect16(corners, ramp);
                            break;
                        case Soft::darkenrect16:
                            SW_darkenrect16(corners);
                            break;
                        // Only shaderect8 can arrive here, as the other five rectangle kinds have
                        // cases.
                        default:
                            SW_shaderect8(corners, 3);
                            break;
                        }
                    }
                continue;
            }
            for (size_t i = 0; i < vertices.size(); i += 3) {
                const SoftVertex *a = &vertices[i], *b = &vertices[i + 1], *c = &vertices[i + 2];
                SoftColourVertex *ca = &coloured[i], *cb = &coloured[i + 1], *cc = &coloured[i + 2];
                switch (kind) {
                case Soft::flat8:
                    SW_flattri8(a, b, c, 0x55);
                    break;
                case Soft::flat16:
                    SW_flattri16(a, b, c, &blue);
                    break;
                case Soft::shaded8:
                    SW_shadedtri8(ca, cb, cc, &red, &green, &blue);
                    break;
                case Soft::shaded16:
                    SW_shadedtri16(ca, cb, cc, &red, &green, &blue);
                    break;
                case Soft::textured16:
                    SW_texturedtri16(a, b, c, 0);
                    break;
                case Soft::keyed16:
                    SW_keyedtri16(a, b, c, 0);
                    break;
                case Soft::shadow16:
                    SW_shadowtri16(a, b, c, 0);
                    break;
                // Stands for textured8, the one triangle kind without a case.
                default:
                    SW_texturedtri8(a, b, c, 0);
                    break;
                }
            }
        }
        benchmark::ClobberMemory();
    }
    count(state);
    RAST_widepagesource = &RAST_widetexturepage;
    RAST_target = RasterTarget{};
}

// The display stand-in's rasterizer on the same triangles: textured, point
// sampled, Z-tested and Gouraud-shaded, drawn back to front.
void BM_Host3DTextured(benchmark::State& state)
{
    support::D3DDisplay display;
    HOST_ddresetmachine();
    // A nonzero result means failure. The return comes before the timed loop, so the benchmark is
    // reported as skipped.
    if (support::d3d_open(&display, kWidth, kHeight, true)) {
        state.SkipWithError("the display could not be set up");
        return;
    }
    HostDDSurface* texture = nullptr;
    HostDDSurfaceDesc tdesc;
    tdesc.flags = HOST_DDSD_CAPS | HOST_DDSD_WIDTH | HOST_DDSD_HEIGHT | HOST_DDSD_PIXELFORMAT;
    tdesc.width = 256;
    tdesc.height = 256;
    // The masks describe 5 bits of red, 6 of green and 5 of blue, with no alpha.
    tdesc.format = HostDDPixelFormat{HOST_DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0};
    tdesc.caps = HOST_DDSCAPS_TEXTURE;
    HOST_ddcreatesurface(display.dd, &tdesc, &texture, nullptr);
    HostDDSurfaceDesc locked;
    HOST_surfacelock(texture, nullptr, &locked, HOST_DDLOCK_WAIT);
    const std::vector<uint8_t> texels = page();
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) {
            auto texel = static_cast<uint16_t>(texels[y * 256 + x] * 257);
            // Rows are placed by the pitch the lock returned, which may be larger than the 512
            // bytes of a row. Copying with memcpy avoids writing 16-bit values through a byte
            // pointer.
            std::memcpy(static_cast<uint8_t*>(locked.surface) + y * locked.pitch + 2 * x, &texel, 2);
        }
    HOST_surfaceunlock(texture, nullptr);
    uint32_t handle = 0;
    HOST_d3dtexturegethandle(texture, display.device, &handle);
    HOST_d3dsetrenderstate(display.device, HOST_D3DRS_TEXTUREHANDLE, handle);
    HOST_d3dsetrenderstate(display.device, HOST_D3DRS_CULLMODE, HOST_D3DCULL_NONE);
    // Lets a pixel pass when it is as near as the stored one or nearer, which the layer depths
    // below depend on.
    HOST_d3dsetrenderstate(display.device, HOST_D3DRS_ZFUNC, HOST_D3DCMP_LESSEQUAL);
    HOST_d3dsetrenderstate(display.device, HOST_D3DRS_TEXTUREMAPBLEND, HOST_D3DTBLEND_MODULATEALPHA);
    HOST_d3dsetrenderstate(display.device, HOST_D3DRS_TEXTUREMAG, HOST_D3DFILTER_NEAREST);
    HOST_d3dsetrenderstate(display.device, HOST_D3DRS_TEXTUREMIN, HOST_D3DFILTER_NEAREST);
    HOST_d3dbeginscene(display.device);

    std::vector<HostTLVertex> batch;
    for (const Corner& c : cells()) {
        // The shade 0..31 becomes a grey of 0..248: shade 20 gives 160, and so the colour
        // 0xFFA0A0A0.
        const auto level = static_cast<uint32_t>(c.shade * 8);
        const uint32_t colour = 0xFF000000u | level << 16 | level << 8 | level;
        // The vertices are already in screen space, with a constant 1.0 after z. Texel positions
        // are divided by the texture size, so 224 becomes 0.875.
        batch.push_back(HostTLVertex{static_cast<float>(c.x), static_cast<float>(c.y), 0.0f, 1.0f, colour, 0,
                                     c.u / 256.0f, c.v / 256.0f});
    }
    for (auto _ : state) {
        HostDDBltFX fx;
        fx.filldepth = 0xFFFF;
        // The Z buffer is refilled in each iteration, within the timed part. Otherwise the nearest
        // layer of the previous iteration, at 0.3, would still be stored and the first three
        // layers of this one would fail the test.
        HOST_surfaceblt(display.z, nullptr, nullptr, nullptr, HOST_DDBLT_DEPTHFILL | HOST_DDBLT_WAIT, &fx);
        for (int layer = 0; layer < kLayers; ++layer) {
            // The layers come nearer one by one, at 0.9, 0.7, 0.5 and 0.3, so they all pass the Z
            // test and their pixels are really drawn, as the pixel count assumes.
            const float depth = 0.9f - 0.2f * static_cast<float>(layer);
            for (HostTLVertex& v : batch)
                v.z = depth;
            // A batch must hold a multiple of three vertices so that no triangle is split; 255
            // makes 85 triangles. The 1800 vertices go out as seven full batches and a last one of
            // 15.
            for (size_t first = 0; first < batch.size(); first += 255)
                HOST_d3ddrawprimitive(display.device, HOST_D3DPT_TRIANGLELIST, HOST_D3DVT_TLVERTEX, &batch[first],
                                      static_cast<uint32_t>(std::min<size_t>(255, batch.size() - first)), 0);
        }
        benchmark::ClobberMemory();
    }
    count(state);
    // The texture was created on this display's DirectDraw object, so it is released before the
    // display is closed.
    HOST_dxrelease(texture);
    support::d3d_close(&display);
}

} // namespace

// pigskinsw's keyed sprite blits, one a cell, out of the texture store's
// page 3 at the given depth; scale 256 is unscaled, anything else goes
// through the scaled member.
void softblits(benchmark::State& state, uint16_t depth, int16_t scale)
{
    support::heap_start(48 << 20);
    PAL_init();
    RAST_targetdepth = 8;
    // The page store is set up with RAST_targetdepth at 8 for both depths, and only the argument
    // asks for 16-bit pages. The depth actually drawn is set right after.
    SW_initpages(depth == 16 ? 1 : 0);
    RAST_targetdepth = depth;
    if (depth == 16) {
        // The store hands out its page as const, so the cast is what allows the test texels to be
        // written straight into it.
        auto* page = const_cast<uint16_t*>(SW_page16(3));
        // The shift comes before the OR: the top 16 bits of the wrapped product are kept and the
        // low bit is set, so no texel is zero. Index 2 gives 0x3C6E and then 0x3C6F.
        for (uint32_t i = 0; i < 65536; ++i)
            page[i] = static_cast<uint16_t>(i * 2654435761u >> 16 | 1);
    } else {
        auto* page = const_cast<uint8_t*>(SW_page8(3));
        for (uint32_t i = 0; i < 65536; ++i)
            page[i] = static_cast<uint8_t>(i * 2654435761u >> 24 | 1);
    }
    RAST_clipright = kWidth;
    RAST_clipbottom = kHeight;
    std::vector<uint8_t> surface(kWidth * kHeight * (depth / 8));
    RAST_target = RasterTarget{surface.data(), static_cast<int32_t>(kWidth * (depth / 8)), kWidth, kHeight};
    // The distance between sprites is their drawn size: 32 * 256 / 256 = 32 unscaled and 32 * 384
    // / 256 = 48 at 1.5. At 48 a layer is 14 x 10 sprites, and the last column starts at 624 and
    // reaches past the right edge, which is why the clip edges are set above. count still takes
    // only the frame's own pixels.
    const int32_t step = kCell * scale / 256;
    for (auto _ : state) {
        for (int layer = 0; layer < kLayers; ++layer)
            for (int32_t y = 0; y < static_cast<int32_t>(kHeight); y += step)
                for (int32_t x = 0; x < static_cast<int32_t>(kWidth); x += step) {
                    SpriteBlit sprite = {};
                    sprite.page = 3;
                    sprite.x = static_cast<int16_t>(x);
                    sprite.y = static_cast<int16_t>(y);
                    sprite.u = static_cast<uint8_t>(x & 255);
                    sprite.v = 7;
                    sprite.width = sprite.height = kCell;
                    sprite.scalex = sprite.scaley = scale;
                    if (scale == 256)
                        (depth == 16 ? SW_blitkey16 : SW_blitkey8)(&sprite);
                    else
                        (depth == 16 ? SW_scaledblitkey16 : SW_scaledblitkey8)(&sprite);
                }
        benchmark::ClobberMemory();
    }
    count(state);
    RAST_target = RasterTarget{};
    // Taken down in the reverse order of the set-up, with the heap last.
    SW_freepages();
    PAL_shutdown();
    support::heap_stop(false);
}

BENCHMARK(BM_Host3DTextured)->Unit(benchmark::kMillisecond);
// The arguments after the name go to soft as mode, flags and depth. The unit changes only how
// times are printed.
BENCHMARK_CAPTURE(soft, copy8, RAST_MODECOPY, 0, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(soft, copy8keyed, RAST_MODECOPY, RAST_KEYED, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(soft, modulate8, RAST_MODEMODULATE, 0, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(soft, fixedshade8, RAST_MODEFIXEDSHADE, 0, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(soft, fixedshade8dither, RAST_MODEFIXEDSHADE, RAST_DITHER, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(soft, shade8, RAST_MODESHADE, 0, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(soft, shade8dither, RAST_MODESHADE, RAST_DITHER, 8)->Unit(benchmark::kMillisecond);
// From here the depth is 16, and RAST_WIDE must be in the flags of each such line to match it.
BENCHMARK_CAPTURE(soft, copy16, RAST_MODECOPY, RAST_WIDE, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(soft, modulate16, RAST_MODEMODULATE, RAST_WIDE, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(soft, fixedshade16, RAST_MODEFIXEDSHADE, RAST_WIDE, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(soft, fixedshade16keyed, RAST_MODEFIXEDSHADE, RAST_WIDE | RAST_KEYED, 16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(soft, shade16, RAST_MODESHADE, RAST_WIDE, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(soft, shade16dither, RAST_MODESHADE, RAST_WIDE | RAST_DITHER, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(soft, add16, RAST_MODEADD, RAST_WIDE, 16)->Unit(benchmark::kMillisecond);
// The same short names appear under filler and swfiller, so the function name before the slash
// tells the two sets of results apart.
BENCHMARK_CAPTURE(filler, flat8, Filler::flat8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filler, flat16, Filler::flat16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filler, shaded16, Filler::shaded16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filler, textured16, Filler::textured16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filler, textured8, Filler::textured8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filler, keyed16, Filler::keyed16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filler, shadow16, Filler::shadow16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filler, sprites8, Filler::sprites8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filler, sprites16, Filler::sprites16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filler, copies16, Filler::copies16)->Unit(benchmark::kMillisecond);
// The arguments are depth and scale; 256 selects the unscaled blits and 384, which is 1.5 times
// that, the scaled ones.
BENCHMARK_CAPTURE(softblits, swblitkey8, 8, 256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(softblits, swblitkey16, 16, 256)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(softblits, swscaledblitkey8, 8, 384)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(softblits, swscaledblitkey16, 16, 384)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, flat8, Soft::flat8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, flat16, Soft::flat16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, shaded8, Soft::shaded8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, shaded16, Soft::shaded16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, textured16, Soft::textured16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, keyed16, Soft::keyed16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, shadow16, Soft::shadow16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, textured8, Soft::textured8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, line8, Soft::line8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, shadedline8, Soft::shadedline8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, shadedline16, Soft::shadedline16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, flatrect8, Soft::flatrect8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, flatrect16, Soft::flatrect16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, shadedrect8, Soft::shadedrect8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, shadedrect16, Soft::shadedrect16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, darkenrect16, Soft::darkenrect16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(swfiller, shaderect8, Soft::shaderect8)->Unit(benchmark::kMillisecond);
