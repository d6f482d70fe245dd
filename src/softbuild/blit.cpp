// pigskinsw's sprite blits: the unscaled members clip by moving the start
// texel, the 16-bit ones to the viewport's view rectangle; the scaled members
// step 16.16 texel positions that wrap inside the page.
#include "softbuild/blit.h"

#include "graphics/win2d.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "scene/view.h"
#include "softbuild/texstore.h"

#include <algorithm>
#include <cstring>

namespace {

// The unscaled 8-bit members' rectangle after the clip edges, or false.
struct Cut {
    // left and top are target pixels, u and v the page texel drawn there; width and height are
    // above zero once SW_cut8 has returned true.
    int32_t left, top, u, v, width, height;
};

bool SW_cut8(const SpriteBlit* s, Cut* out)
{
    int32_t left = s->x + s->hotx;
    int32_t top = s->y + s->hoty;
    int32_t width = s->width;
    int32_t height = s->height;
    int32_t u = s->u;
    int32_t v = s->v;
    int32_t right = RAST_clipright;
    int32_t bottom = RAST_clipbottom;
    // The right and bottom limits are exclusive. A sprite ending exactly at 0 passes here and is
    // dropped by the size test at the end.
    if (top + height < 0 || top >= bottom || left + width < 0 || left >= right) return false;
    if (top + height >= bottom) height -= top + height - bottom;
    if (left + width >= right) width -= left + width - right;
    if (top < 0) {
        v -= top;
        height += top;
        top = 0;
    }
    // Left of the target, the start texel moves in by as many texels as pixels are cut: left -3, u
    // 10, width 16 become left 0, u 13, width 13.
    if (left < 0) {
        u -= left;
        width += left;
        left = 0;
    }
    if (width <= 0 || height <= 0) return false;
    *out = {left, top, u, v, width, height};
    return true;
}

template <bool KEYED>
void SW_unscaled8(const SpriteBlit* s)
{
    const uint8_t* page = SW_page8(s->page);
    Cut c;
    if (!page || !RAST_target.pixels || !SW_cut8(s, &c)) return;
    const uint8_t* from = page + c.v * 256 + c.u;
    uint8_t* to = RAST_target.pixels + static_cast<ptrdiff_t>(c.top) * RAST_target.pitch + c.left;
    // A page row is 256 texels of one byte, while the target advances by its own pitch.
    for (int32_t row = 0; row < c.height; row++, from += 256, to += RAST_target.pitch) {
        // The texel rectangle stays inside its page row.
        int32_t count = std::min(c.width, 256 - c.u);
        // Texel 0 is the see-through one in the keyed 8-bit blits; without a key whole rows can be
        // copied.
        if (KEYED) {
            for (int32_t i = 0; i < count; i++)
                if (from[i]) to[i] = from[i];
        } else {
            std::memcpy(to, from, static_cast<size_t>(count));
        }
        // Page row 255 is the last to be drawn: from v 250 at most six rows come out.
        if (c.v + row >= 255) break;
    }
}

template <bool KEYED>
void SW_unscaled16(const SpriteBlit* s)
{
    const uint16_t* page = SW_page16(s->page);
    if (!page || !RAST_target.pixels) return;
    int32_t left = s->x + s->hotx;
    int32_t top = s->y + s->hoty;
    SwRect to = {left, top, left + s->width, top + s->height};
    SwSource from = {s->u, s->v, s->width, s->height};
    // True means nothing is left to draw. Otherwise both rectangles have been trimmed together,
    // one texel per pixel.
    if (SW_clipblitrect(&to, &from)) return;
    uint16_t key = WIN_mode.transparent;
    // Stops at the page's right and bottom edges instead of wrapping as the scaled blits do.
    int32_t count = std::min(from.width, 256 - from.u);
    int32_t rows = std::min(from.height, 256 - from.v);
    for (int32_t row = 0; row < rows; row++) {
        const uint16_t* src = page + (from.v + row) * 256 + from.u;
        // The pitch counts bytes, so the row is found before the cast; to.left then counts 16-bit
        // pixels.
        auto* dst =
            reinterpret_cast<uint16_t*>(RAST_target.pixels + static_cast<ptrdiff_t>(to.top + row) * RAST_target.pitch) +
            to.left;
        for (int32_t i = 0; i < count; i++)
            if (!KEYED || src[i] != key) dst[i] = src[i];
    }
}

template <typename T, bool KEYED>
void SW_scaled(const SpriteBlit* s, const T* page, T key)
{
    // Scales are 8.8 fixed point, 256 being full size. Zero has to be refused because the texel
    // steps divide by the scale.
    if (!page || !RAST_target.pixels || s->scalex <= 0 || s->scaley <= 0) return;
    int64_t sx = s->scalex;
    int64_t sy = s->scaley;
    // Rounds down for negative products too: a hot spot of -3 at scale 128 gives -2, where plain
    // division would give -1.
    auto floordiv = [](int64_t a) { return static_cast<int32_t>(a >= 0 ? a / 256 : -((-a + 255) / 256)); };
    int32_t left = s->x + floordiv(s->hotx * sx);
    int32_t top = s->y + floordiv(s->hoty * sy);
    int32_t w = floordiv(s->width * sx);
    int32_t h = floordiv(s->height * sy);
    // Texels per pixel in 16.16, the inverse of the scale: 512 doubles the width and gives 128 <<
    // 8 = 32768, half a texel per pixel.
    int32_t ustep = (65536 / static_cast<int32_t>(sx)) << 8;
    int32_t vstep = (65536 / static_cast<int32_t>(sy)) << 8;
    int32_t right = RAST_clipright;
    int32_t bottom = RAST_clipbottom;
    if (top + h < 0 || top >= bottom || left + w < 0 || left >= right) return;
    int64_t u = int64_t{s->u} << 16;
    int64_t v = int64_t{s->v} << 16;
    if (top + h >= bottom) h -= top + h - bottom;
    if (left + w >= right) w -= left + w - right;
    if (left < 0) {
        w += left;
        // Skips the texels of the hidden pixels: 4 pixels at a step of 32768 move u on by two
        // texels.
        u += ((int64_t{-left} << 16) * ustep) >> 16;
        left = 0;
    }
    if (top < 0) {
        h += top;
        v += ((int64_t{-top} << 16) * vstep) >> 16;
        top = 0;
    }
    if (w <= 0 || h <= 0) return;
    int64_t du = ustep;
    int64_t dv = vstep;
    // A mirrored row starts at its last pixel's texel and steps backwards: 8 pixels at full scale
    // start 7 texels in and end on the first.
    if (s->flags & SW_BLITMIRRORX) {
        u += (w - 1) * du;
        du = -du;
    }
    if (s->flags & SW_BLITMIRRORY) {
        v += (h - 1) * dv;
        dv = -dv;
    }
    for (int32_t row = 0; row < h; row++, v += dv) {
        // The mask wraps the row within the 256-row page, also when a position has gone negative;
        // the column is masked the same way below.
        const T* texels = page + ((v >> 16) & 255) * 256;
        T* dst =
            reinterpret_cast<T*>(RAST_target.pixels + static_cast<ptrdiff_t>(top + row) * RAST_target.pitch) + left;
        int64_t at = u;
        for (int32_t i = 0; i < w; i++, at += du) {
            T texel = texels[(at >> 16) & 255];
            if (!KEYED || texel != key) dst[i] = texel;
        }
    }
}

} // namespace

void SW_blit8(const SpriteBlit* sprite)
{
    SW_unscaled8<false>(sprite);
}

void SW_blitkey8(const SpriteBlit* sprite)
{
    SW_unscaled8<true>(sprite);
}

void SW_blit16(const SpriteBlit* sprite)
{
    SW_unscaled16<false>(sprite);
}

void SW_blitkey16(const SpriteBlit* sprite)
{
    SW_unscaled16<true>(sprite);
}

void SW_scaledblit8(const SpriteBlit* sprite)
{
    // The key argument is ignored by the unkeyed form; the keyed 8-bit form passes 0 as its
    // see-through texel.
    SW_scaled<uint8_t, false>(sprite, SW_page8(sprite->page), 0);
}

void SW_scaledblitkey8(const SpriteBlit* sprite)
{
    SW_scaled<uint8_t, true>(sprite, SW_page8(sprite->page), 0);
}

void SW_scaledblit16(const SpriteBlit* sprite)
{
    SW_scaled<uint16_t, false>(sprite, SW_page16(sprite->page), WIN_mode.transparent);
}

void SW_scaledblitkey16(const SpriteBlit* sprite)
{
    SW_scaled<uint16_t, true>(sprite, SW_page16(sprite->page), WIN_mode.transparent);
}

// Returns true when nothing remains, and the rectangles may already be partly trimmed by then.
// Source and target shrink by equal amounts, so it suits unscaled blits alone.
bool SW_clipblitrect(SwRect* d, SwSource* s)
{
    // Outside a frame render VIEW_current is null and the root's corner is used.
    const Viewport* view = VIEW_current ? VIEW_current : &VIEW_root;
    int32_t vleft = view->x;
    int32_t vtop = view->y;
    // The left and top limits come from the viewport, the right and bottom ones from the raster
    // clip, capped to the target's size.
    int32_t vright = std::min<int32_t>(RAST_clipright, static_cast<int32_t>(RAST_target.width));
    int32_t vbottom = std::min<int32_t>(RAST_clipbottom, static_cast<int32_t>(RAST_target.height));
    if (vright < d->left || vleft > d->right || d->top > vbottom || vtop > d->bottom) return true;
    // With the viewport at x 100, a sprite from 90 to 122 loses 10 columns: u grows by 10, the
    // width falls from 32 to 22 and left becomes 100.
    if (d->left < vleft) {
        int32_t by = vleft - d->left;
        s->u += by;
        s->width -= by;
        d->left = vleft;
    }
    if (d->top < vtop) {
        int32_t by = vtop - d->top;
        s->v += by;
        s->height -= by;
        d->top = vtop;
    }
    if (d->right > vright) {
        s->width -= d->right - vright;
        d->right = vright;
    }
    if (d->bottom > vbottom) {
        s->height -= d->bottom - vbottom;
        d->bottom = vbottom;
    }
    // Catches rectangles that merely touch a limit, which the strict comparisons at the top let
    // through.
    return d->right <= d->left || d->bottom <= d->top || s->width <= 0 || s->height <= 0;
}
