// The triangle fillers: the one scan conversion (raster/scanconvert.h) with
// each member's fast and clipping bounds, span rounding and pixel routine.
#include "graphics/image.h"
#include "graphics/texpage.h"
#include "raster/fill.h"
#include "raster/fillint.h"
#include "raster/scanconvert.h"

#include <type_traits>

namespace {

using namespace rasterscan;

ScanVertex snapped(const RasterVertex* v, bool shift, uint16_t word)
{
    // Members without the shift take the coordinates as they come; the others get them through
    // RAST_snap. u and v pass unchanged either way, and word travels with its vertex.
    if (!shift) return {v->x, v->y, v->u, v->v, word};
    return {RAST_snap(v->x), RAST_snap(v->y), v->u, v->v, word};
}

// start: -1 for the fast member (it picks the path by the fast bounds), else
// the twin's start flag.
template <typename Fill>
void filltriangle(const Member& m, const RasterVertex* a, const RasterVertex* b, const RasterVertex* c,
                  const uint16_t words[3], int start, Fill&& fill)
{
    // words[i] belongs to the i-th vertex given, so callers must keep colours and vertices in the
    // same order.
    const ScanVertex p[3] = {snapped(a, m.shift, words[0]), snapped(b, m.shift, words[1]),
                             snapped(c, m.shift, words[2])};
    fillscan(m, p, start, fill);
}

// For the members with no colour to carry from corner to corner; the scan vertices still need a
// word each.
constexpr uint16_t kNoWords[3] = {0, 0, 0};

void flat8(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint8_t index, int start)
{
    filltriangle(flatmember8(), a, b, c, kNoWords, start, FlatFill8{index});
}

void flat16(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint32_t colour, int start)
{
    // The colour is converted once per triangle and held by the fill object, so no vertex words
    // are needed.
    filltriangle(fullmember16(false, false), a, b, c, kNoWords, start, FlatFill16{IMG_fromrgb(colour)});
}

void shaded16(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, const uint32_t colours[3], int start)
{
    // Each corner colour becomes a 16-bit word before the scan and rides on its vertex; the fill
    // object gets only the conversion table.
    const uint16_t words[3] = {IMG_fromrgb(colours[0]), IMG_fromrgb(colours[1]), IMG_fromrgb(colours[2])};
    filltriangle(fullmember16(false, true), a, b, c, words, start, ShadedFill16{conversions().from.data()});
}

template <typename Fill>
void textured16(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page, int start)
{
    const uint16_t* texels = RAST_widepagesource(page);
    // A page with no 16-bit memory draws nothing, and the scan never starts.
    if (!texels) return;
    // The shadow fill takes a second table besides the texels, so it cannot be built like the
    // other textured fills.
    if constexpr (std::is_same_v<Fill, ShadowFill16>)
        filltriangle(fullmember16(true, false), a, b, c, kNoWords, start, Fill{texels, conversions().half.data()});
    else
        filltriangle(fullmember16(true, false), a, b, c, kNoWords, start, Fill{texels});
}

// The member is a parameter here because the 8-bit plain and keyed fills use different ones, while
// the 16-bit textured fills share one.
template <typename Fill>
void textured8(const Member& m, const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page,
               int start)
{
    const uint8_t* texels = RAST_pagesource(page);
    if (!texels) return;
    filltriangle(m, a, b, c, kNoWords, start, Fill{texels});
}

} // namespace

const uint16_t* RAST_widetexturepage(uint16_t page)
{
    const TexturePage* p = TEX_page(page);
    // A 16-bit page is 256 * 256 * 2 = 131072 bytes. A smaller one, such as an 8-bit page of
    // 65536, is refused because the fillers would read past its end.
    if (!p || p->bytes < 131072) return nullptr;
    return static_cast<const uint16_t*>(TEX_pagememory(page));
}

// The 16-bit triangle fillers and sprite blits fetch their pages through this pointer, so changing
// it redirects both. They call it without a test, so it must not be null; the function it names
// may return null.
RasterWidePageSource RAST_widepagesource = &RAST_widetexturepage;

void RAST_flattri8(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint8_t index)
{
    // The plain entry points pass -1, which leaves the choice of path to the scan; the clip twins
    // name the path themselves.
    flat8(a, b, c, index, -1);
}
void RAST_flattri8clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint8_t index, int start)
{
    // The comparison folds the flag to 0 or 1, so a caller's -1 counts as 1 and cannot be mistaken
    // for the fast member's mark.
    flat8(a, b, c, index, start != 0);
}
void RAST_flattri16(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint32_t colour)
{
    flat16(a, b, c, colour, -1);
}
void RAST_flattri16clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint32_t colour, int start)
{
    flat16(a, b, c, colour, start != 0);
}
void RAST_shadedtri16(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint32_t ca, uint32_t cb,
                      uint32_t cc)
{
    // The colours are gathered in the order a, b, c, to match the vertices.
    const uint32_t colours[3] = {ca, cb, cc};
    shaded16(a, b, c, colours, -1);
}
void RAST_shadedtri16clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint32_t ca, uint32_t cb,
                          uint32_t cc, int start)
{
    const uint32_t colours[3] = {ca, cb, cc};
    shaded16(a, b, c, colours, start != 0);
}
void RAST_texturedtri16(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page)
{
    textured16<TexFill16>(a, b, c, page, -1);
}
void RAST_texturedtri16clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page,
                            int start)
{
    textured16<TexFill16>(a, b, c, page, start != 0);
}
void RAST_keyedtri16(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page)
{
    // Plain, keyed and shadow triangles differ only in the fill type named here; page lookup and
    // member are shared in textured16.
    textured16<KeyedFill16>(a, b, c, page, -1);
}
void RAST_keyedtri16clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page, int start)
{
    textured16<KeyedFill16>(a, b, c, page, start != 0);
}
void RAST_shadowtri16(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page)
{
    textured16<ShadowFill16>(a, b, c, page, -1);
}
void RAST_shadowtri16clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page, int start)
{
    textured16<ShadowFill16>(a, b, c, page, start != 0);
}
void RAST_texturedtri8(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page)
{
    // The 8-bit fills look their page up through RAST_pagesource, not the 16-bit pointer, and draw
    // nothing when it gives null.
    textured8<TexFill8>(texturedmember8(), a, b, c, page, -1);
}
void RAST_texturedtri8clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page,
                           int start)
{
    textured8<TexFill8>(texturedmember8(), a, b, c, page, start != 0);
}
void RAST_keyedtri8(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page)
{
    textured8<KeyedFill8>(keyedmember8(), a, b, c, page, -1);
}
void RAST_keyedtri8clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page, int start)
{
    // Member and fill type must be changed together: both the fast keyed filler and this twin pair
    // keyedmember8 with KeyedFill8.
    textured8<KeyedFill8>(keyedmember8(), a, b, c, page, start != 0);
}
