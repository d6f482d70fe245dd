// pigskinsw's lines: the 8-bit plain line, and the two-colour lines of the
// box frames at 8 and 16 bits, each one walk of error counters.
#include "softbuild/fill.h"

#include "graphics/image.h"
#include "raster/fill.h"
#include "raster/fillint.h"
#include "softbuild/texstore.h"

namespace {

// The walk: plot(x, y, i) for each of its n pixels, i counting from 0.
template <typename Plot>
void walkline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot plot)
{
    int32_t stepx, stepy;
    // Extents include both ends, so a single point gives n of 1, and an axis that does not move
    // brings its counter just to zero after n pixels, without a step.
    const int32_t ax = RAST_absdir(x0 - x1, &stepx) + 1;
    const int32_t ay = RAST_absdir(y0 - y1, &stepy) + 1;
    const int32_t n = std::max(ax, ay);
    // Both counters start full and step only once they fall below zero, which is what repeats the
    // first pixel. From (0, 0) to (3, 1), ax is 4, ay 2 and n 4: the plots are (0, 0), (0, 0), (1,
    // 0), (2, 1).
    int32_t errx = n, erry = n, x = x0, y = y0;
    for (int32_t i = 0; i < n; ++i) {
        plot(x, y, i);
        errx -= ax;
        erry -= ay;
        if (errx < 0) errx += n, x += stepx;
        if (erry < 0) erry += n, y += stepy;
    }
}

// Must give the same n as walkline, since the colour steps are divided by it.
int32_t linelength(const SoftVertex& a, const SoftVertex& b)
{
    int32_t direction;
    return std::max(RAST_absdir(a.x - b.x, &direction), RAST_absdir(a.y - b.y, &direction)) + 1;
}

// The 8-bit lines' area: from the origin to the clip's right and bottom,
// inside the screen.
FillBounds linebounds8()
{
    return FillBounds{0, 0, RAST_clipright, RAST_clipbottom}.meet(RAST_surfacebounds(false));
}

bool inside(const FillBounds& b, const SoftVertex& v)
{
    return b.inside(v.x, v.y);
}

// The colour channels of a two-colour line in 16.16 (8-bit channel values)
// and their steps per pixel.
struct LineColours {
    int32_t value[3], step[3];

    void advance()
    {
        for (int k = 0; k < 3; ++k)
            value[k] += step[k];
    }
};

// The 8-bit line's steps: the difference times the 16.16 reciprocal of n,
// bits 16 to 47 of the product.
LineColours colours8(const SoftLinePacket* line, int32_t n)
{
    LineColours c{};
    // For n of 4 the reciprocal is 16384, and a channel going from 0 to 100 gets a step of 25.0:
    // the pixels take 0, 25, 50 and 75. Rounding the reciprocal down keeps the values between the
    // two colours, so no clamp is needed.
    const int64_t reciprocal = static_cast<int64_t>((uint64_t{1} << 32) / (static_cast<uint64_t>(n) << 16));
    for (int k = 0; k < 3; ++k) {
        c.value[k] = int32_t{line->colours[0][k]} << 16;
        const int64_t difference = int64_t{line->colours[1][k] - line->colours[0][k]} * 65536;
        c.step[k] = static_cast<int32_t>(difference * reciprocal >> 16);
    }
    return c;
}

// Without clip the bounds are not looked at: the caller must have found both ends inside, which
// holds the whole walk inside.
void shadedline8(const SoftLinePacket* line, const FillBounds& bounds, bool clip)
{
    const SoftVertex &a = line->ends[0], &b = line->ends[1];
    LineColours c = colours8(line, linelength(a, b));
    walkline(a.x, a.y, b.x, b.y, [&](int32_t x, int32_t y, int32_t) {
        // The top four bits of the channels form the table index: 0x80, 0x40 and 0xC0 give 0x84C.
        if (!clip || bounds.inside(x, y))
            RAST_row(y, false)[x] = SW_colourindex[(c.value[0] >> 16 & 0xF0) << 4 | (c.value[1] >> 16 & 0xF0) |
                                                   (c.value[2] >> 16 & 0xF0) >> 4];
        // Advances for skipped pixels too, so a clipped line keeps the colours it would have in
        // full.
        c.advance();
    });
}

void line8(const SoftVertex* a, const SoftVertex* b, uint8_t index, const FillBounds& bounds, bool clip)
{
    walkline(a->x, a->y, b->x, b->y, [&](int32_t x, int32_t y, int32_t) {
        if (!clip || bounds.inside(x, y)) RAST_row(y, false)[x] = index;
    });
}

} // namespace

void SW_shadedline16(const SoftLinePacket* line)
{
    if (!RAST_target.pixels) return;
    const SoftVertex &a = line->ends[0], &b = line->ends[1];
    const FillBounds bounds = RAST_fullbounds();
    if (!inside(bounds, a) || !inside(bounds, b)) return;
    const int32_t n = linelength(a, b);
    const int32_t r = 65536 / n;
    LineColours c{};
    for (int k = 0; k < 3; ++k) {
        c.value[k] = int32_t{line->colours[0][k]} << 16;
        // The product needs 64 bits: a difference of 255 with r at 65536 is far beyond 32.
        c.step[k] = static_cast<int32_t>(int64_t{line->colours[1][k] - line->colours[0][k]} * 65536 * r >> 16);
    }
    const bool wide565 = display_format16.greenmask == 0x07E0;
    walkline(a.x, a.y, b.x, b.y, [&](int32_t x, int32_t y, int32_t) {
        const auto red = static_cast<uint32_t>(c.value[0]), green = static_cast<uint32_t>(c.value[1]),
                   blue = static_cast<uint32_t>(c.value[2]);
        // Channel values sit in bits 16 to 23, and the shifts bring their top bits straight into
        // the display's fields: red 255, green 128, blue 0 gives 0xFC00 in 565 and 0x7E00 in 555.
        const uint32_t pixel = wide565 ? (red >> 8 & 0xF800) | (green >> 13 & 0x07E0) | (blue >> 19 & 0x001F)
                                       : (red >> 9 & 0x7C00) | (green >> 14 & 0x03E0) | (blue >> 19 & 0x001F);
        reinterpret_cast<uint16_t*>(RAST_row(y, true))[x] = static_cast<uint16_t>(pixel);
        c.advance();
    });
}

void SW_line8(const SoftVertex* a, const SoftVertex* b, uint8_t index)
{
    if (!RAST_target.pixels) return;
    const FillBounds bounds = linebounds8();
    if (!inside(bounds, *a) || !inside(bounds, *b)) {
        SW_line8clip(a, b, index);
        return;
    }
    line8(a, b, index, bounds, false);
}

void SW_line8clip(const SoftVertex* a, const SoftVertex* b, uint8_t index)
{
    if (!RAST_target.pixels) return;
    line8(a, b, index, linebounds8(), true);
}

void SW_shadedline8(const SoftLinePacket* line)
{
    if (!RAST_target.pixels) return;
    const FillBounds bounds = linebounds8();
    if (!inside(bounds, line->ends[0]) || !inside(bounds, line->ends[1])) {
        SW_shadedline8clip(line);
        return;
    }
    shadedline8(line, bounds, false);
}

void SW_shadedline8clip(const SoftLinePacket* line)
{
    if (!RAST_target.pixels) return;
    shadedline8(line, linebounds8(), true);
}
