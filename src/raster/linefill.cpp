// The line fillers and the gouraud rectangle.
#include "graphics/image.h"
#include "raster/fill.h"
#include "raster/fillint.h"

#include <cstdlib>

namespace {

// The line walk: plot(x, y) for each of its n pixels.
template <typename Plot>
void walkline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot plot)
{
    int32_t stepx, stepy;
    // The differences are start minus end, so a line running right gives a negative value and
    // RAST_absdir answers +1. Adding 1 counts both end columns: from x 2 to x 6, m is 5.
    const int32_t m = RAST_absdir(RAST_sub32(x0, x1), &stepx) + 1;
    const int32_t o = RAST_absdir(RAST_sub32(y0, y1), &stepy) + 1;
    const int32_t n = std::max(m, o);
    int32_t errx = n, erry = n, x = x0, y = y0;
    for (int32_t i = 0; i < n; ++i) {
        plot(x, y);
        // Each axis has its own counter, lowered by its own extent and refilled by n when it goes
        // negative, so one loop serves flat and steep lines and the shorter axis moves less often.
        errx -= m;
        erry -= o;
        if (errx < 0) errx += n, x += stepx;
        if (erry < 0) erry += n, y += stepy;
    }
}

inline void plot16(int32_t x, int32_t y, uint16_t pixel)
{
    // There is no bounds test here: the caller must already know that x and y lie inside the
    // target.
    reinterpret_cast<uint16_t*>(RAST_row(y, true))[x] = pixel;
}

} // namespace

int32_t RAST_absdir(int32_t value, int32_t* direction)
{
    *direction = value < 0 ? 1 : -1;
    // Negating as unsigned avoids signed overflow; the lowest int32_t value comes back unchanged,
    // still negative.
    return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

void RAST_line16(const RasterVertex* a, const RasterVertex* b, uint32_t colour)
{
    if (!RAST_target.pixels) return;
    const FillBounds bounds = RAST_fullbounds();
    // The walk stays in the box between its endpoints, so when both are inside the bounds no pixel
    // needs a test of its own.
    if (!bounds.inside(a->x, a->y) || !bounds.inside(b->x, b->y)) {
        RAST_line16clip(a, b, colour);
        return;
    }
    const uint16_t pixel = IMG_fromrgb(colour);
    walkline(a->x, a->y, b->x, b->y, [pixel](int32_t x, int32_t y) { plot16(x, y, pixel); });
}

void RAST_line16clip(const RasterVertex* a, const RasterVertex* b, uint32_t colour)
{
    if (!RAST_target.pixels) return;
    const FillBounds bounds = RAST_fullbounds();
    const uint16_t pixel = IMG_fromrgb(colour);
    // The whole line is walked and outside pixels are dropped, so clipping does not shift the
    // pixels that remain.
    walkline(a->x, a->y, b->x, b->y, [pixel, bounds](int32_t x, int32_t y) {
        if (bounds.inside(x, y)) plot16(x, y, pixel);
    });
}

void RAST_line8(const RasterVertex*, const RasterVertex*, uint8_t) {}

void RAST_shadedrect16(const RasterVertex* corners[4], const uint32_t colours[4])
{
    if (!RAST_target.pixels) return;
    const int32_t left = RAST_snap(corners[0]->x), top = RAST_snap(corners[0]->y);
    // The size is cut to 16 bits: a width of 40000 turns negative and draws nothing.
    const auto width = static_cast<int16_t>(RAST_snap(corners[1]->x) - left);
    const auto height = static_cast<int16_t>(RAST_snap(corners[3]->y) - top);
    if (width <= 0 || height <= 0) return;
    const FillBounds drawn = FillBounds{left, top, left + width, top + height}.meet(RAST_fullbounds());
    if (drawn.r <= drawn.l || drawn.b <= drawn.t) return;
    // The return above keeps both counts at 1 or more, so the divisions below cannot divide by
    // zero. They use the clipped size, so the colours run their course over the visible part.
    const int32_t rows = drawn.b - drawn.t, columns = drawn.r - drawn.l;

    // Channels red, green, blue down the left (corner 0 to 3) and right
    // (corner 1 to 2) sides in 16.16.
    int32_t l[3], ls[3], r[3], rs[3];
    for (int k = 0; k < 3; ++k) {
        const int shift = 8 * k;
        const auto channel = [shift](uint32_t colour) { return static_cast<int32_t>(colour >> shift & 0xFF); };
        l[k] = channel(colours[0]) << 16;
        r[k] = channel(colours[1]) << 16;
        // Dividing by rows leaves the last row one step short of the lower colour: 0 to 255 over 4
        // rows gives 0, 63, 127, 191.
        ls[k] = ((channel(colours[3]) - channel(colours[0])) << 16) / rows;
        rs[k] = ((channel(colours[2]) - channel(colours[1])) << 16) / rows;
    }
    uint8_t* row = RAST_row(drawn.t, true);
    for (int32_t y = 0; y < rows; ++y, row += RAST_rowpitch(true)) {
        int32_t c[3], d[3];
        for (int k = 0; k < 3; ++k)
            c[k] = l[k], d[k] = (r[k] - l[k]) / columns;
        uint16_t* p = reinterpret_cast<uint16_t*>(row) + drawn.l;
        for (int32_t x = 0; x < columns; ++x) {
            p[x] =
                IMG_fromrgb(static_cast<uint32_t>(c[0] >> 16 & 0xFF) | static_cast<uint32_t>(c[1] >> 16 & 0xFF) << 8 |
                            static_cast<uint32_t>(c[2] >> 16 & 0xFF) << 16);
            for (int k = 0; k < 3; ++k)
                c[k] += d[k];
        }
        for (int k = 0; k < 3; ++k)
            l[k] += ls[k], r[k] += rs[k];
    }
}
