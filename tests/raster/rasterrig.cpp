// The raster tests' target, page and palette.
#include "rasterrig.h"

#include "graphics/palette.h"
#include "raster/spans.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace rastertest {

namespace {

// Supplies a guarded surface, texture pages and a computed palette to the raster code through its
// global variables. Constructing a Rig makes it the current target and destroying any Rig clears
// the target, so with two alive the caller must set RAST_target itself. Tests set the palette and
// inputs, choose a page, draw, then read pixels back and check the guard bytes.
constexpr uint32_t kGuardRows = 4;
const uint8_t* currentpage = nullptr;

const uint8_t* pagesource(uint16_t)
{
    return currentpage;
}

// Built on first use and kept for the whole run, so the pointers handed out stay valid. Texel
// 0x1234 holds 0x34 in the column page and 0x12 in the row page.
const std::vector<uint8_t>& pagefor(bool rows)
{
    static std::vector<uint8_t> pages[2];
    std::vector<uint8_t>& page = pages[rows];
    if (page.empty()) {
        page.resize(65536);
        for (uint32_t i = 0; i < 65536; ++i)
            page[i] = static_cast<uint8_t>(rows ? i >> 8 : i);
    }
    return page;
}

// Red is the low three bits, green the next three, blue the top two. Index 0xC1 gives 0x2400FF at
// level 16 and 0x12007F at level 8; levels above 16 brighten and stop at 255.
uint32_t channels(uint32_t index, uint32_t level)
{
    uint32_t r = (index & 7) * 36, g = ((index >> 3) & 7) * 36, b = (index >> 6) * 85;
    auto scale = [level](uint32_t c) { return std::min<uint32_t>(255, c * level / 16); };
    return scale(r) << 16 | scale(g) << 8 | scale(b);
}

// Inverse of channels() at level 16; other colours round down per channel, so 0x12007F becomes
// index 0x40.
uint8_t indexof(uint32_t colour)
{
    uint32_t r = (colour >> 16 & 255) / 36, g = (colour >> 8 & 255) / 36, b = (colour & 255) / 85;
    return static_cast<uint8_t>(std::min(r, 7u) | std::min(g, 7u) << 3 | std::min(b, 3u) << 6);
}

} // namespace

Rig::Rig(uint32_t w, uint32_t h, uint32_t d, uint32_t padding, uint8_t fill)
    : width(w), height(h), depth(d), pitch(static_cast<int32_t>(w * (d / 8) + padding)), fillbyte(fill)
{
    memory.assign(static_cast<size_t>(pitch) * (h + 2 * kGuardRows), fill);
    // Points into memory, so the vector must not be resized while the Rig is in use.
    surface = memory.data() + static_cast<size_t>(pitch) * kGuardRows;
    RAST_target = RasterTarget{surface, pitch, w, h};
    RAST_targetdepth = static_cast<uint16_t>(d);
}

Rig::~Rig()
{
    RAST_target = RasterTarget{};
}

// Refills the guard bytes as well and records the value, since paddingtouched() compares against
// fillbyte.
void Rig::clear(uint8_t fill)
{
    fillbyte = fill;
    std::fill(memory.begin(), memory.end(), fill);
}

uint32_t Rig::at(uint32_t x, uint32_t y) const
{
    const uint8_t* p = surface + static_cast<size_t>(y) * pitch + x * (depth / 8);
    return depth == 8 ? p[0] : uint32_t{p[0]} | uint32_t{p[1]} << 8;
}

std::vector<uint32_t> Rig::rgb() const
{
    std::vector<uint32_t> out(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t p = at(x, y);
            if (depth == 8) {
                out[y * width + x] = testcolour(p);
            } else {
                // Always reads 5:6:5, whatever channels the display has. The top bits are repeated
                // at the bottom so that full scale stays full: 31 becomes 248 | 7 = 255.
                uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
                out[y * width + x] = (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
            }
        }
    return out;
}

bool Rig::paddingtouched() const
{
    const size_t rowbytes = width * (depth / 8);
    for (size_t i = 0; i < memory.size(); ++i) {
        // Signed, because the guard rows above the surface give negative offsets; within the
        // surface the remainder by pitch is the byte column, and columns from rowbytes on are
        // padding.
        const auto offset = static_cast<ptrdiff_t>(i) - static_cast<ptrdiff_t>(kGuardRows) * pitch;
        const bool inside = offset >= 0 && offset < static_cast<ptrdiff_t>(height) * pitch &&
                            static_cast<size_t>(offset % pitch) < rowbytes;
        if (!inside && memory[i] != fillbyte) return true;
    }
    return false;
}

// Keeps the pointer, not a copy, so the page must outlive the draws that use it.
void setpage(const uint8_t* page)
{
    currentpage = page;
    RAST_pagesource = &pagesource;
}

const uint8_t* upage()
{
    return pagefor(false).data();
}

const uint8_t* vpage()
{
    return pagefor(true).data();
}

uint32_t testcolour(uint32_t index)
{
    return channels(index, 16);
}

void testpalette()
{
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = testcolour(i);
        PAL8_entries[i] =
            PaletteEntry8{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 0};
        // Keeps the top 5, 6 and 5 bits of the channels: 0x2400FF becomes 0x201F.
        PAL_pixels[i] = static_cast<uint16_t>(((c >> 19) & 31) << 11 | ((c >> 10) & 63) << 5 | ((c >> 3) & 31));
    }
    for (uint32_t level = 0; level < PAL_LEVELS; ++level)
        for (uint32_t c = 0; c < 256; ++c) {
            const uint8_t shaded = indexof(channels(c, level));
            PAL_shadeindex[level][c] = shaded;
            // Same value as above with the two subscripts swapped; the tables must agree.
            PAL_shadebyindex[c][level] = shaded;
            PAL_shadepairs[level][c][0] = shaded;
            // The neighbouring levels stop at 31 and 0, so the end levels repeat themselves.
            PAL_shadepairs[level][c][1] = indexof(channels(c, std::min(level + 1, 31u)));
            PAL_shadepairs[level][c][2] = indexof(channels(c, level ? level - 1 : 0));
            // Here c is a channel value from 0 to 255, not a palette index.
            PAL_shaderamp[level][c] = static_cast<uint8_t>(std::min<uint32_t>(255, c * level / 16));
        }
    for (uint32_t j = 0; j < 16; ++j)
        for (uint32_t k = 0; k < PAL_LEVELS; ++k)
            PAL_contrast[j][k] = static_cast<uint8_t>((k / 8 + j + 8) & 31);
}

void resetinputs()
{
    RAST_mode = RAST_MODECOPY;
    RAST_flags = 0;
    RAST_fixedshade = 16;
    RAST_curverow = 15;
    RAST_subpixelbits = 0;
    RAST_keyindex = 0;
    // The same 5:6:5 layout that testpalette() packs and rgb() unpacks.
    RAST_setchannels(0xF800, 0x07E0, 0x001F);
    RAST_initspans();
}

} // namespace rastertest
