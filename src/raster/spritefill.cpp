// The sprite blits: a rectangle of a texture page copied to the target,
// unscaled or scaled and mirrored, keyed or not.
#include "graphics/image.h"
#include "raster/fill.h"
#include "raster/fillint.h"

namespace {

// The 8-bit members cut at 0, RAST_clipright and RAST_clipbottom (and the
// surface); the 16-bit members at the clip rectangle and the surface.
FillBounds spritebounds(bool wide)
{
    if (wide) return RAST_fullbounds();
    return FillBounds{0, 0, RAST_clipright, RAST_clipbottom}.meet(RAST_surfacebounds(false));
}

template <typename Texel>
const Texel* spritepage(uint16_t page)
{
    // Each instance keeps one branch, since the other returns a pointer of the wrong type and
    // would not compile. A null page is passed on for the blits to test.
    if constexpr (sizeof(Texel) == 2)
        return RAST_widepagesource(page);
    else
        return RAST_pagesource(page);
}

// The key test is settled at compile time: the unkeyed instances write every texel, the keyed ones
// leave the target as it was under IMG_transparent (16-bit) or index 0 (8-bit).
template <typename Texel, bool Keyed>
inline void put(Texel* p, Texel t)
{
    if constexpr (Keyed) {
        if constexpr (sizeof(Texel) == 2) {
            if (t == IMG_transparent) return;
        } else {
            if (t == 0) return;
        }
    }
    *p = t;
}

template <typename Texel, bool Keyed>
void blit(const SpritePrim* s)
{
    if (!RAST_target.pixels) return;
    const Texel* page = spritepage<Texel>(s->page);
    if (!page) return;
    const bool wide = sizeof(Texel) == 2;
    int32_t x = RAST_add32(RAST_snap(s->x), s->hotx), y = RAST_add32(RAST_snap(s->y), s->hoty);
    // Sizes are taken as signed 16-bit, so 0xFFFF becomes -1 and the sprite is dropped below.
    int32_t w = static_cast<int16_t>(s->width), h = static_cast<int16_t>(s->height);
    int32_t u = s->u, v = s->v;
    const FillBounds b = spritebounds(wide);
    if (w <= 0 || h <= 0) return;
    // The sums are made in 64 bits so that a position near the int32 limit cannot wrap round into
    // view.
    if (int64_t{x} + w <= b.l || int64_t{y} + h <= b.t || x >= b.r || y >= b.b) return;
    w = std::min<int32_t>(w, b.r - x);
    h = std::min<int32_t>(h, b.b - y);
    // x changes last because u and w need its old value: with b.l 0, x -3 and w 16, u gains 3, w
    // becomes 13 and x 0.
    if (x < b.l) u += b.l - x, w -= b.l - x, x = b.l;
    if (y < b.t) v += b.t - y, h -= b.t - y, y = b.t;
    uint8_t* row = RAST_row(y, wide);
    for (int32_t j = 0; j < h; ++j, row += RAST_rowpitch(wide)) {
        // Rows and columns wrap inside the 256 by 256 page: a sprite starting at u 250 reads
        // column 0 for its seventh pixel.
        const Texel* source = page + ((v + j) & 255) * 256;
        Texel* out = reinterpret_cast<Texel*>(row) + x;
        for (int32_t i = 0; i < w; ++i)
            put<Texel, Keyed>(out + i, source[(u + i) & 255]);
    }
}

// One axis of a scaled sprite: screen start and size, texel position and step.
struct Axis {
    int32_t start, size, texel, step;
};

// Sets up the axis and cuts it to [low, high); false when nothing remains.
bool scaleaxis(Axis& a, int32_t position, int32_t hot, int32_t texels, uint16_t origin, int32_t scale, bool mirror,
               int32_t low, int32_t high)
{
    if (scale <= 0) return false;
    // A scale of 256 is full size: 32 texels at 128 give 16 pixels. The hot spot is scaled the
    // same way, so it stays on the same part of the sprite.
    const int64_t size = int64_t{texels} * scale >> 8;
    a.start = RAST_add32(position, static_cast<int32_t>(int64_t{hot} * scale >> 8));
    if (size <= 0 || a.start + size <= low || a.start >= high) return false;
    a.size = static_cast<int32_t>(std::min<int64_t>(size, high - int64_t{a.start}));
    // Texels per pixel in 16.16: scale 128 gives 0x20000, two texels a pixel. The test for scale
    // <= 0 above also keeps this division from a zero divisor.
    a.step = static_cast<int32_t>((0x10000 / scale) << 8);
    a.texel = static_cast<int32_t>(uint32_t{origin} << 16);
    if (mirror) {
        // A mirrored axis starts at the texel of its last pixel and steps back. This takes the
        // full size, not the cut a.size, or cutting at the high edge would shift the picture.
        a.texel = RAST_add32(a.texel, RAST_mul32(a.step, static_cast<int32_t>(size - 1)));
        a.step = -a.step;
    }
    if (a.start < low) {
        const int32_t cut = low - a.start;
        // Pixels cut at the low edge still use up their texel steps, backwards when mirrored.
        a.texel = RAST_add32(a.texel, RAST_mul32(cut, a.step));
        a.size -= cut;
        a.start = low;
    }
    return true;
}

template <typename Texel, bool Keyed>
void scaledblit(const SpritePrim* s)
{
    if (!RAST_target.pixels) return;
    const Texel* page = spritepage<Texel>(s->page);
    if (!page) return;
    const bool wide = sizeof(Texel) == 2;
    const FillBounds b = spritebounds(wide);
    // Both axes are filled only when scaleaxis returns true, so neither may be read after a false.
    Axis ax, ay;
    if (!scaleaxis(ax, RAST_snap(s->x), s->hotx, static_cast<int16_t>(s->width), s->u, s->scalex,
                   s->flags & RAST_SPRITEMIRRORX, b.l, b.r))
        return;
    if (!scaleaxis(ay, RAST_snap(s->y), s->hoty, static_cast<int16_t>(s->height), s->v, s->scaley,
                   s->flags & RAST_SPRITEMIRRORY, b.t, b.b))
        return;
    uint8_t* row = RAST_row(ay.start, wide);
    int32_t v = ay.texel;
    for (int32_t j = 0; j < ay.size; ++j, row += RAST_rowpitch(wide), v = RAST_add32(v, ay.step)) {
        Texel* out = reinterpret_cast<Texel*>(row) + ax.start;
        int32_t u = ax.texel;
        // u starts again from ax.texel on each row, while v moves one step per row.
        for (int32_t i = 0; i < ax.size; ++i, u = RAST_add32(u, ax.step))
            put<Texel, Keyed>(out + i, page[RAST_texel(u, v)]);
    }
}

} // namespace

void RAST_blit8(const SpritePrim* sprite)
{
    blit<uint8_t, false>(sprite);
}
void RAST_blitkey8(const SpritePrim* sprite)
{
    blit<uint8_t, true>(sprite);
}
void RAST_blit16(const SpritePrim* sprite)
{
    blit<uint16_t, false>(sprite);
}
void RAST_blitkey16(const SpritePrim* sprite)
{
    blit<uint16_t, true>(sprite);
}
void RAST_scaledblit8(const SpritePrim* sprite)
{
    scaledblit<uint8_t, false>(sprite);
}
void RAST_scaledblitkey8(const SpritePrim* sprite)
{
    scaledblit<uint8_t, true>(sprite);
}
void RAST_scaledblit16(const SpritePrim* sprite)
{
    scaledblit<uint16_t, false>(sprite);
}
void RAST_scaledblitkey16(const SpritePrim* sprite)
{
    scaledblit<uint16_t, true>(sprite);
}
