// pigskinsw's triangle fillers: the rasterizer's scan conversion fed whole
// pixels, with this program's accept areas, its word-written 8-bit flat
// spans, its 8-bit gouraud spans through the colour index table, and the
// texture store's pages.
#include "softbuild/fill.h"

#include "graphics/palette.h"
#include "raster/scanconvert.h"

#include <cstring>
#include <type_traits>

// Fills flat, gouraud, textured, keyed and shadow triangles in 8-bit and 16-bit targets. Each
// entry point pairs a Member, which sets the area and rules of the scan, with a fill object that
// writes one Span; fill, shaded and textured16 convert the vertices and pass both to fillscan. The
// plain entry points pass a start of -1, the clip ones 0 or 1. This table has 16 x 16 x 16
// entries, four bits a channel with red highest; it is read here but not filled here, so it must
// be set up before 8-bit gouraud drawing.
uint8_t SW_colourindex[4096];

namespace {

using namespace rasterscan;

// The word stays 0 for flat and textured triangles, whose fill objects carry the colour or texels
// themselves.
ScanVertex scanvertex(const SoftVertex* v, uint16_t word = 0)
{
    return {v->x, v->y, v->u, v->v, word};
}

ScanVertex scanvertex(const SoftColourVertex* v)
{
    return {v->x, v->y, v->u, v->v, v->colour};
}

uint16_t displayword(const SoftRgb* c)
{
    // Red goes in the low byte, then green, then blue, the order in which IMG_fromrgb is handed
    // its colour.
    return IMG_fromrgb(uint32_t{c->red} | uint32_t{c->green} << 8 | uint32_t{c->blue} << 16);
}

// The 8-bit gouraud members' area: the viewport's rectangle inside an
// 8-bit screen.
Member shadedmember8()
{
    const FillBounds b = RAST_clipbounds().meet(RAST_surfacebounds(false));
    return {b, b, false, false, false, true, false};
}

struct WordFill8 {
    uint8_t index;
    // x1 is exclusive, so the count is x1 - x0.
    void operator()(const Span& s) const { SW_fillspan8(s.row + s.x0, s.x1 - s.x0, index); }
};

// The 8-bit gouraud span: the 16-bit member's channel walk, each pixel the
// colour index table's entry for the channels' top four bits.
struct ShadedFill8 {
    static uint8_t index(int32_t r, int32_t g, int32_t b)
    {
        // Channels come in as 0 to 31 and lose their lowest bit: 31, 16, 1 become 15, 8, 0 and
        // give entry 3968. Values masked to 31 keep the index at 4095 or below.
        return SW_colourindex[(r >> 1) << 8 | (g >> 1) << 4 | b >> 1];
    }
    void operator()(const Span& s) const
    {
        int32_t l[3], r[3];
        // The edge colours are 16.16; just the whole part's five bits are kept.
        for (int k = 0; k < 3; ++k)
            l[k] = s.left[k] >> 16 & 31, r[k] = s.right[k] >> 16 & 31;
        // Equal end colours make the whole span one index, so the division and the walk per pixel
        // are skipped.
        if (l[0] == r[0] && l[1] == r[1] && l[2] == r[2]) {
            SW_fillspan8(s.row + s.x0, s.x1 - s.x0, index(l[0], l[1], l[2]));
            return;
        }
        int32_t c[3], d[3];
        for (int k = 0; k < 3; ++k) {
            // The step comes from the full width, not from the pixels left to draw, and the start
            // moves on by the cut pixels, so a cut span keeps its uncut colours. From 10 to 20
            // over width 5 the step is 2.0, and a cut of 2 starts at 14.
            d[k] = ((r[k] - l[k]) << 16) / s.width;
            c[k] = RAST_add32(l[k] << 16, RAST_mul32(s.cut, d[k]));
        }
        // The channels are masked again at each pixel, which keeps the table index in range
        // whatever the sums have reached.
        for (uint8_t* p = s.row + s.x0; p != s.row + s.x1; ++p) {
            *p = index(c[0] >> 16 & 31, c[1] >> 16 & 31, c[2] >> 16 & 31);
            for (int k = 0; k < 3; ++k)
                c[k] = RAST_add32(c[k], d[k]);
        }
    }
};

// The 8-bit shadow span: under each texel that is not 0 the screen index
// becomes its entry in one row of the shade table.
struct ShadowFill8 {
    const uint8_t* page;
    const uint8_t* shades;
    void operator()(const Span& s) const
    {
        const uint8_t* row = shades;
        texspan(s, page, s.row + s.x0, [row](uint8_t* p, uint8_t t) {
            if (t) *p = row[*p];
        });
    }
};

template <typename Fill>
void fill(const Member& m, const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, int start, Fill&& f)
{
    const ScanVertex p[3] = {scanvertex(a), scanvertex(b), scanvertex(c)};
    fillscan(m, p, start, f);
}

template <typename Fill>
void shaded(const Member& m, SoftColourVertex* a, SoftColourVertex* b, SoftColourVertex* c, const SoftRgb* ca,
            const SoftRgb* cb, const SoftRgb* cc, int start, Fill&& f)
{
    // The colours are written into the caller's vertices, which is why these are not const; a
    // vertex shared by several triangles holds the colour of the last call.
    a->colour = displayword(ca);
    b->colour = displayword(cb);
    c->colour = displayword(cc);
    const ScanVertex p[3] = {scanvertex(a), scanvertex(b), scanvertex(c)};
    fillscan(m, p, start, f);
}

template <typename Fill>
void textured16(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page, int start)
{
    const uint16_t* texels = RAST_widepagesource(page);
    // A page without a source draws nothing.
    if (!texels) return;
    // The shadow fill needs the half table besides the texels; the choice is made at compile time
    // because the other fills are built from the texels alone.
    if constexpr (std::is_same_v<Fill, ShadowFill16>)
        fill(fullmember16(true, false), a, b, c, start, Fill{texels, conversions().half.data()});
    else
        fill(fullmember16(true, false), a, b, c, start, Fill{texels});
}

} // namespace

// A count of zero or less writes nothing.
void SW_fillspan8(uint8_t* p, int32_t n, uint8_t index)
{
    // Short runs go byte by byte. From 8 up, the alignment loop takes at most 3 bytes, so at least
    // one whole word is left and n cannot drop below zero there.
    if (n < 8) {
        for (; n > 0; --n)
            *p++ = index;
        return;
    }
    // Brings p to a multiple of 4: with an address one past a multiple and n = 10, three single
    // bytes, one word and three more bytes are written.
    for (; reinterpret_cast<uintptr_t>(p) & 3; --n)
        *p++ = index;
    // Repeats the index in all four bytes, 0x12 giving 0x12121212, so byte order does not matter.
    const uint32_t word = index * 0x01010101u;
    for (; n >= 4; n -= 4, p += 4)
        std::memcpy(p, &word, 4);
    for (; n > 0; --n)
        *p++ = index;
}

void SW_flattri8(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint8_t index)
{
    fill(flatmember8(), a, b, c, -1, WordFill8{index});
}
void SW_flattri8clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint8_t index, int start)
{
    // start is reduced to 0 or 1, so even a negative value becomes 1 and not the -1 of the plain
    // version.
    fill(flatmember8(), a, b, c, start != 0, WordFill8{index});
}
void SW_flattri16(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, const SoftRgb* colour)
{
    fill(fullmember16(false, false), a, b, c, -1, FlatFill16{displayword(colour)});
}
void SW_flattri16clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, const SoftRgb* colour, int start)
{
    fill(fullmember16(false, false), a, b, c, start != 0, FlatFill16{displayword(colour)});
}
void SW_shadedtri16(SoftColourVertex* a, SoftColourVertex* b, SoftColourVertex* c, const SoftRgb* ca, const SoftRgb* cb,
                    const SoftRgb* cc)
{
    shaded(fullmember16(false, true), a, b, c, ca, cb, cc, -1, ShadedFill16{conversions().from.data()});
}
void SW_shadedtri16clip(SoftColourVertex* a, SoftColourVertex* b, SoftColourVertex* c, const SoftRgb* ca,
                        const SoftRgb* cb, const SoftRgb* cc, int start)
{
    shaded(fullmember16(false, true), a, b, c, ca, cb, cc, start != 0, ShadedFill16{conversions().from.data()});
}
void SW_shadedtri8(SoftColourVertex* a, SoftColourVertex* b, SoftColourVertex* c, const SoftRgb* ca, const SoftRgb* cb,
                   const SoftRgb* cc)
{
    // Differs from the 16-bit version in its member and fill alone; the vertices still get 16-bit
    // colour words, which the fill turns into indices.
    shaded(shadedmember8(), a, b, c, ca, cb, cc, -1, ShadedFill8{});
}
void SW_shadedtri8clip(SoftColourVertex* a, SoftColourVertex* b, SoftColourVertex* c, const SoftRgb* ca,
                       const SoftRgb* cb, const SoftRgb* cc, int start)
{
    shaded(shadedmember8(), a, b, c, ca, cb, cc, start != 0, ShadedFill8{});
}
void SW_texturedtri16(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page)
{
    textured16<TexFill16>(a, b, c, page, -1);
}
void SW_texturedtri16clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page, int start)
{
    textured16<TexFill16>(a, b, c, page, start != 0);
}
void SW_keyedtri16(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page)
{
    textured16<KeyedFill16>(a, b, c, page, -1);
}
void SW_keyedtri16clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page, int start)
{
    textured16<KeyedFill16>(a, b, c, page, start != 0);
}
void SW_shadowtri16(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page)
{
    textured16<ShadowFill16>(a, b, c, page, -1);
}
void SW_shadowtri16clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page, int start)
{
    textured16<ShadowFill16>(a, b, c, page, start != 0);
}
void SW_texturedtri8(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page)
{
    const uint8_t* texels = RAST_pagesource(page);
    if (texels) fill(texturedmember8(), a, b, c, -1, TexFill8{texels});
}
void SW_texturedtri8clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page, int start)
{
    const uint8_t* texels = RAST_pagesource(page);
    if (texels) fill(texturedmember8(), a, b, c, start != 0, TexFill8{texels});
}
void SW_shadowtri8(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page, uint8_t level)
{
    // Goes through the clip version, which lets a negative start through as -1.
    SW_shadowtri8clip(a, b, c, page, level, -1);
}
void SW_shadowtri8clip(const SoftVertex* a, const SoftVertex* b, const SoftVertex* c, uint16_t page, uint8_t level,
                       int start)
{
    const uint8_t* texels = RAST_pagesource(page);
    if (!texels) return;
    // Levels past the table's 32 rows wrap onto it, as the shading rectangle's.
    const uint8_t* shades = PAL_shadeindex[level & (PAL_LEVELS - 1)];
    // Testing for a negative start first matters here: start != 0 alone would turn the plain
    // version's -1 into 1.
    fill(keyedmember8(), a, b, c, start < 0 ? -1 : start != 0, ShadowFill8{texels, shades});
}
