// The edge steppers: each reads the current edge of one side from the scan
// state's lists and leaves its rows and per-row steps there.
#include "graphics/image.h"
#include "raster/fill.h"
#include "raster/fillint.h"
#include "scene/view.h"

// Turns one edge of a triangle side into a row count plus 16.16 start values and per-row steps,
// all left in the global RAST_scan. The caller fills the vertex lists and index, then calls a
// stepper; on a result of zero or less, or once the rows are used up, it lowers index and calls
// again for the next edge down. The steppers share stepedge and differ in side, vertex list,
// clipping at row 0 and the values carried beside x.
ScanState RAST_scan;
uint8_t RAST_subpixelshift = 16;

int32_t RAST_clipleft()
{
    return VIEW_current ? VIEW_current->x : 0;
}

int32_t RAST_cliptop()
{
    return VIEW_current ? VIEW_current->y : 0;
}

namespace {

struct Interp {
    int32_t* value;
    int32_t* step;
    int32_t start; // whole units, or already 16.16 when prescaled
    int32_t end;
    int32_t low; // OR-ed into the start's low 16 bits
};

// What differs between the ten steppers.
struct EdgeKind {
    int side;
    bool colourlist;
    bool clip;
};

// The common set-up; interps are filled from the edge's two vertices by the
// caller's function.  Returns the rows to draw.
template <typename Fill>
int32_t stepedge(EdgeKind kind, Fill fill)
{
    ScanState& s = RAST_scan;
    const ScanVertex* const* list = kind.colourlist ? s.colourlist[kind.side] : s.texlist[kind.side];
    // The lists run from the bottom up, so i + 1 is the edge's upper end: with top, middle and
    // bottom in slots 3, 2 and 1, index 2 gives top to middle and index 1 middle to bottom.
    const int32_t i = s.index[kind.side];
    const ScanVertex* a = list[i + 1];
    const ScanVertex* b = list[i];
    if (kind.clip && b->y < 0) return 0;
    int32_t rows = RAST_sub32(b->y, a->y);
    if (rows == 0) return 0;
    int32_t* x = kind.side == RAST_LEFT ? &s.leftx : &s.rightx;
    int32_t* xstep = kind.side == RAST_LEFT ? &s.leftxstep : &s.rightxstep;
    Interp q[5];
    int n = 0;
    q[n++] = {x, xstep, a->x, b->x, 0};
    n += fill(a, b, q + n);
    for (int k = 0; k < n; ++k) {
        *q[k].value = static_cast<int32_t>(static_cast<uint32_t>(q[k].start) << 16) | q[k].low;
        *q[k].step = RAST_edgestep(q[k].start, q[k].end, rows);
    }
    // The steps above come from the full height, so clipping keeps the slope. From row -3 to row
    // 5, 5 of 8 rows remain and each value moves on 3 steps. An edge ending exactly on row 0
    // returns 0 here, with the stored row count untouched.
    if (kind.clip && a->y < 0) {
        rows = RAST_add32(rows, a->y);
        if (rows <= 0) return 0;
        const int32_t skipped = -a->y;
        for (int k = 0; k < n; ++k)
            *q[k].value = RAST_add32(*q[k].value, RAST_mul32(skipped, *q[k].step));
    }
    (kind.side == RAST_LEFT ? s.leftrows : s.rightrows) = rows;
    return rows;
}

int nothing(const ScanVertex*, const ScanVertex*, Interp*)
{
    return 0;
}

// Low is the starting fraction: with 0x8000 texel 5 starts at 5.5, with 0 at 5.0.
template <uint16_t Low>
int texture(const ScanVertex* a, const ScanVertex* b, Interp* q)
{
    ScanState& s = RAST_scan;
    q[0] = {&s.leftu, &s.leftustep, a->u, b->u, Low};
    q[1] = {&s.leftv, &s.leftvstep, a->v, b->v, Low};
    return 2;
}

template <uint16_t Low>
int shade(const ScanVertex* a, const ScanVertex* b, Interp* q)
{
    ScanState& s = RAST_scan;
    texture<Low>(a, b, q);
    q[2] = {&s.leftshade, &s.leftshadestep, a->word, b->word, 0};
    return 3;
}

// Splitting the word into 5-bit channels keeps one channel's steps from carrying into another:
// 0x7C1F gives 31, 0 and 31.
template <int Side>
int colour(const ScanVertex* a, const ScanVertex* b, Interp* q)
{
    ScanState& s = RAST_scan;
    const uint16_t ca = IMG_to1555(a->word), cb = IMG_to1555(b->word);
    int32_t* value = Side == RAST_LEFT ? s.leftcolour : s.rightcolour;
    int32_t* step = Side == RAST_LEFT ? s.leftcolourstep : s.rightcolourstep;
    for (int k = 0; k < 3; ++k) {
        const int shift = 10 - 5 * k;
        q[k] = {value + k, step + k, (ca >> shift) & 31, (cb >> shift) & 31, 0};
    }
    return 3;
}

} // namespace

int32_t RAST_lefttexedge()
{
    return stepedge({RAST_LEFT, false, false}, texture<0>);
}
int32_t RAST_lefttexedgeclip()
{
    return stepedge({RAST_LEFT, false, true}, texture<0>);
}
int32_t RAST_leftedgeclip()
{
    return stepedge({RAST_LEFT, false, true}, nothing);
}
int32_t RAST_rightedge()
{
    return stepedge({RAST_RIGHT, false, false}, nothing);
}
int32_t RAST_rightedgeclip()
{
    return stepedge({RAST_RIGHT, false, true}, nothing);
}
int32_t RAST_rightedgealt()
{
    return stepedge({RAST_RIGHT, true, false}, nothing);
}
int32_t RAST_rightedgealtclip()
{
    return stepedge({RAST_RIGHT, true, true}, nothing);
}
int32_t RAST_leftcolouredge()
{
    return stepedge({RAST_LEFT, true, false}, colour<RAST_LEFT>);
}
int32_t RAST_rightcolouredge()
{
    return stepedge({RAST_RIGHT, true, false}, colour<RAST_RIGHT>);
}
int32_t RAST_leftshadeedge()
{
    return stepedge({RAST_LEFT, true, false}, shade<0x8000>);
}
// Unlike the unclipped shade stepper, this one starts u and v without the half texel.
int32_t RAST_leftshadeedgeclip()
{
    return stepedge({RAST_LEFT, true, true}, shade<0>);
}
