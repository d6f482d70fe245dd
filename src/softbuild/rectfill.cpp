// pigskinsw's rectangle fillers: flat and four-colour rectangles at 8 and 16
// bits, halving the screen under a rectangle at 16 bits and remapping it
// through a shade row at 8.
#include "softbuild/fill.h"

#include "graphics/image.h"
#include "graphics/palette.h"
#include "raster/fill.h"
#include "raster/fillint.h"
#include "softbuild/blit.h"
#include "softbuild/texstore.h"

#include <cstring>

namespace {

// The rectangle of the corners: left, top, width and height as read.
struct RectShape {
    int32_t left, top, width, height;
};

RectShape shapeof(const SoftVertex corners[4])
{
    return {corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[3].y - corners[0].y};
}

// What is drawn of a rectangle: the part inside the viewport's rectangle
// and the screen, and how far it was cut from the left and top.
struct RectCut {
    FillBounds drawn;
    int32_t cutx, cuty;
};

// The 16-bit rectangles: cut as the sprite blits cut, then kept inside a
// 16-bit screen.
bool cut16(const RectShape& r, RectCut* out)
{
    if (!RAST_target.pixels || r.width <= 0 || r.height <= 0) return false;
    SwRect d{r.left, r.top, r.left + r.width, r.top + r.height};
    SwSource s{0, 0, r.width, r.height};
    if (SW_clipblitrect(&d, &s)) return false;
    out->drawn = FillBounds{d.left, d.top, d.right, d.bottom}.meet(RAST_surfacebounds(true));
    out->cutx = out->drawn.l - r.left;
    out->cuty = out->drawn.t - r.top;
    return out->drawn.r > out->drawn.l && out->drawn.b > out->drawn.t;
}

// The 8-bit rectangles and the darkening: the viewport's rectangle and the
// screen of the target's depth.
bool cut(const RectShape& r, bool wide, RectCut* out)
{
    if (!RAST_target.pixels || r.width <= 0 || r.height <= 0) return false;
    out->drawn = FillBounds{r.left, r.top, r.left + r.width, r.top + r.height}
                     .meet(RAST_clipbounds())
                     .meet(RAST_surfacebounds(wide));
    out->cutx = out->drawn.l - r.left;
    out->cuty = out->drawn.t - r.top;
    return out->drawn.r > out->drawn.l && out->drawn.b > out->drawn.t;
}

uint16_t* row16(int32_t y)
{
    return reinterpret_cast<uint16_t*>(RAST_row(y, true));
}

// The four-colour ramps: down the left side (top-left to bottom-left) and
// the right side (top-right to bottom-right) in 16.16, and along each row
// from the left value to the right one.  The first drawn row and column
// carry the colours the whole rectangle has there.
template <typename Pixel>
void shadedramps(const RectShape& r, const RectCut& c, const SoftRgb* const colours[4], bool wide, Pixel pixel)
{
    const auto channel = [](const SoftRgb* rgb, int k) {
        return int32_t{k == 0 ? rgb->red : k == 1 ? rgb->green : rgb->blue};
    };
    int32_t l[3], ls[3], rt[3], rs[3];
    for (int k = 0; k < 3; ++k) {
        ls[k] = ((channel(colours[3], k) - channel(colours[0], k)) << 16) / r.height;
        rs[k] = ((channel(colours[2], k) - channel(colours[1], k)) << 16) / r.height;
        l[k] = (channel(colours[0], k) << 16) + c.cuty * ls[k];
        rt[k] = (channel(colours[1], k) << 16) + c.cuty * rs[k];
    }
    for (int32_t y = c.drawn.t; y < c.drawn.b; ++y) {
        uint8_t* row = RAST_row(y, wide);
        int32_t v[3], d[3];
        for (int k = 0; k < 3; ++k) {
            d[k] = (rt[k] - l[k]) / r.width;
            v[k] = l[k] + c.cutx * d[k];
        }
        for (int32_t x = c.drawn.l; x < c.drawn.r; ++x) {
            pixel(row, x, v);
            for (int k = 0; k < 3; ++k)
                v[k] += d[k];
        }
        for (int k = 0; k < 3; ++k)
            l[k] += ls[k], rt[k] += rs[k];
    }
}

// The 8-bit rows: bytes to a 4-byte boundary, whole words, then the rest,
// each byte the routine's value for the byte there.
template <typename Byte>
void rows8(const RectCut& c, Byte byte)
{
    for (int32_t y = c.drawn.t; y < c.drawn.b; ++y) {
        uint8_t* p = RAST_row(y, false) + c.drawn.l;
        int32_t n = c.drawn.r - c.drawn.l;
        for (; n > 0 && (reinterpret_cast<uintptr_t>(p) & 3); --n, ++p)
            *p = byte(*p);
        for (; n >= 4; n -= 4, p += 4) {
            uint8_t word[4];
            std::memcpy(word, p, 4);
            for (uint8_t& b : word)
                b = byte(b);
            std::memcpy(p, word, 4);
        }
        for (; n > 0; --n, ++p)
            *p = byte(*p);
    }
}

} // namespace

void SW_shadedrect16(const SoftVertex corners[4], const SoftRgb* const colours[4])
{
    const RectShape r = shapeof(corners);
    RectCut c;
    if (!cut16(r, &c)) return;
    const bool w565 = display_format16.greenmask == 0x07E0;
    shadedramps(r, c, colours, true, [w565](uint8_t* row, int32_t x, const int32_t* v) {
        const auto red = static_cast<uint32_t>(v[0]), green = static_cast<uint32_t>(v[1]),
                   blue = static_cast<uint32_t>(v[2]);
        reinterpret_cast<uint16_t*>(row)[x] =
            static_cast<uint16_t>(w565 ? (red >> 8 & 0xF800) | (green >> 13 & 0x07E0) | (blue >> 19 & 0x001F)
                                       : (red >> 9 & 0x7C00) | (green >> 14 & 0x03E0) | (blue >> 19 & 0x001F));
    });
}

void SW_shadedrect8(const SoftVertex corners[4], const SoftRgb* const colours[4])
{
    RectShape r = shapeof(corners);
    const SoftRgb* ordered[4] = {colours[0], colours[1], colours[2], colours[3]};
    // A negative width swaps the sides.
    if (r.width < 0) {
        r.left += r.width;
        r.width = -r.width;
        std::swap(ordered[0], ordered[1]);
        std::swap(ordered[2], ordered[3]);
    }
    if (r.height < 0) r.top += r.height, r.height = -r.height;
    RectCut c;
    if (!cut(r, false, &c)) return;
    shadedramps(r, c, ordered, false, [](uint8_t* row, int32_t x, const int32_t* v) {
        row[x] = SW_colourindex[(v[0] >> 12 & 0xF00) | (v[1] >> 16 & 0xF0) | (v[2] >> 20 & 0xF)];
    });
}

void SW_flatrect16(const SoftVertex corners[4], uint32_t colour)
{
    RectCut c;
    if (!cut16(shapeof(corners), &c)) return;
    const uint16_t pixel = IMG_fromrgb(colour & 0xFFFFFF);
    for (int32_t y = c.drawn.t; y < c.drawn.b; ++y)
        std::fill(row16(y) + c.drawn.l, row16(y) + c.drawn.r, pixel);
}

void SW_flatrect8(const SoftVertex corners[4], uint32_t colour)
{
    RectCut c;
    if (!cut(shapeof(corners), false, &c)) return;
    const uint8_t index = SW_colourindexof(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF);
    for (int32_t y = c.drawn.t; y < c.drawn.b; ++y)
        SW_fillspan8(RAST_row(y, false) + c.drawn.l, c.drawn.r - c.drawn.l, index);
}

void SW_darkenrect16(const SoftVertex corners[4])
{
    RectCut c;
    if (!cut(shapeof(corners), true, &c)) return;
    const uint16_t mask = display_format16.greenmask == 0x07E0 ? 0x7BEF : 0xBDEF;
    for (int32_t y = c.drawn.t; y < c.drawn.b; ++y)
        for (uint16_t* p = row16(y) + c.drawn.l; p != row16(y) + c.drawn.r; ++p)
            *p = static_cast<uint16_t>(*p >> 1 & mask);
}

void SW_shaderect8(const SoftVertex corners[4], uint32_t level)
{
    RectCut c;
    if (!cut(shapeof(corners), false, &c)) return;
    // Levels past the table's 32 rows wrap onto it.
    const uint8_t* shades = PAL_shadeindex[level & (PAL_LEVELS - 1)];
    rows8(c, [shades](uint8_t index) { return shades[index]; });
}
