// Matrix stacks A and B and their fixed-point (16.16) operations.
#include "scene/matrix.h"

#include "platform/report.h"
#include "scene/fixmath.h"
#include "scene/matrixint.h"

#include <utility>

namespace {

// Holds two independent stacks of 12-word matrices and does fixed-point work on the top of each.
// The public functions are thin: they pick MTX_a or MTX_b, fetch its top and hand it to shared
// helpers for the row, vector and push/pop work. Rotations, scales and translations go in ahead of
// what the top already holds, so the last one issued acts first on a point. Each stack needs its
// begin-frame call before use, and a top turned into float bits must be converted back or replaced
// before the fixed-point helpers touch it again.
struct MatrixStack {
    // The last level is a spare: a push beyond the top is reported and works on the spare, so the
    // levels below keep their matrices and the pops still balance.
    Matrix level[MTX_STACKDEPTH + 1];
    // Runs from 0 to 15 on the real levels and is 16, the spare, while refused is above zero.
    int32_t index;
    int32_t refused; // pushes refused and not yet popped
};

MatrixStack MTX_a;
MatrixStack MTX_b;

constexpr int32_t MTX_ONE = 0x10000;

// The product is formed in 64 bits because two 16.16 values overflow 32, and the shift returns it
// to 16 fraction bits: 0x18000 * 0x20000 (1.5 * 2.0) gives 0x30000. The shift rounds down, so a
// tiny negative product becomes -1, not 0.
int32_t MTX_mul(int32_t a, int32_t b)
{
    return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 16);
}

// Sums wrap like the 32-bit registers they model.
int32_t MTX_add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t* MTX_row(Matrix* m, int row)
{
    return &m->w[row * 3];
}

void MTX_resetstack(MatrixStack& stack)
{
    stack.index = 0;
    // A leftover count would make the next pops pay it back and then jump the index to 15.
    stack.refused = 0;
    MTX_setidentity(&stack.level[0]);
}

// Makes room for a new top and returns it; the caller fills it.
Matrix* MTX_grow(MatrixStack& stack, const char* who)
{
    // Index 15 is the last real level. A push from there moves to 16 and sets refused to 1; a
    // further push stays on 16 and only raises refused, so the caller overwrites the spare.
    if (stack.index >= MTX_STACKDEPTH - 1) {
        APP_report("%s - STACK OVERFLOW\n", who);
        ++stack.refused;
        stack.index = MTX_STACKDEPTH;
    } else {
        ++stack.index;
    }
    return &stack.level[stack.index];
}

// Refused pushes are paid back first: with refused at 2, one pop leaves the index at 16 and the
// next returns it to 15, whose matrix is untouched. A pop at level 0 is reported and changes
// nothing, so a valid top remains.
void MTX_shrink(MatrixStack& stack, const char* who)
{
    if (stack.refused > 0) {
        if (--stack.refused == 0) stack.index = MTX_STACKDEPTH - 1;
    } else if (stack.index == 0) {
        APP_report("%s - STACK UNDERFLOW\n", who);
    } else {
        --stack.index;
    }
}

Matrix* MTX_topof(MatrixStack& stack)
{
    return &stack.level[stack.index];
}

// Row a' = c . row a + s . row b; row b' = (-s) . row a + c . row b.
void MTX_rotaterows(Matrix* m, int a, int b, int32_t s, int32_t c)
{
    int32_t* ra = MTX_row(m, a);
    int32_t* rb = MTX_row(m, b);
    for (int j = 0; j < 3; ++j) {
        // Both new words are computed before either is stored, since each needs the old value of
        // the other row.
        const int32_t na = MTX_add(MTX_mul(c, ra[j]), MTX_mul(s, rb[j]));
        const int32_t nb = MTX_add(MTX_mul(-s, ra[j]), MTX_mul(c, rb[j]));
        ra[j] = na;
        rb[j] = nb;
    }
}

// out = in . R (+ t when translate).
FixVec MTX_apply(const Matrix* m, const FixVec* in, bool translate)
{
    // The input is copied and the result returned by value, so a caller may use one vector as both
    // in and out.
    const int32_t p[3] = {in->x, in->y, in->z};
    int32_t r[3];
    for (int j = 0; j < 3; ++j) {
        int32_t sum = translate ? m->w[9 + j] : 0;
        for (int i = 0; i < 3; ++i)
            sum = MTX_add(sum, MTX_mul(p[i], m->w[i * 3 + j]));
        r[j] = sum;
    }
    return FixVec{r[0], r[1], r[2]};
}

// Converts all twelve words, translation included: 0x18000 becomes the bits of 1.5f. The words
// must still be fixed point, as a second call would take float bits for integers.
void MTX_wordstofloat(Matrix* m)
{
    for (int32_t& word : m->w)
        word = MTX_asword(static_cast<float>(word) * (1.0f / 65536.0f));
}

} // namespace

void MTX_setidentity(Matrix* matrix)
{
    for (int32_t& word : matrix->w)
        word = 0;
    matrix->w[0] = matrix->w[4] = matrix->w[8] = MTX_ONE;
}

void MTX_setidentityfloat(Matrix* matrix)
{
    for (int32_t& word : matrix->w)
        word = MTX_asword(0.0f);
    matrix->w[0] = matrix->w[4] = matrix->w[8] = MTX_asword(1.0f);
}

void MTX_beginframe()
{
    MTX_resetstack(MTX_a);
    MTX_setuplibrary(MTX_a.level, &MTX_a.index);
}

void MTX_pushidentity()
{
    MTX_setidentity(MTX_grow(MTX_a, "MTX_pushidentity"));
}

void MTX_pushidentityfloat()
{
    MTX_setidentityfloat(MTX_grow(MTX_a, "MTX_pushidentityfloat"));
}

void MTX_push()
{
    // Copied before MTX_grow moves the index, after which the top is already the new level.
    const Matrix previous = *MTX_topof(MTX_a);
    *MTX_grow(MTX_a, "MTX_push") = previous;
}

void MTX_pop()
{
    MTX_shrink(MTX_a, "MTX_pop");
}

void MTX_load(const Matrix* matrix)
{
    *MTX_topof(MTX_a) = *matrix;
}

void MTX_store(Matrix* matrix)
{
    *matrix = *MTX_topof(MTX_a);
}

void MTX_gettranslation(FixVec* out)
{
    const Matrix* m = MTX_topof(MTX_a);
    *out = FixVec{m->w[9], m->w[10], m->w[11]};
}

void MTX_rotatex(int32_t angle)
{
    MTX_rotaterows(MTX_topof(MTX_a), 1, 2, FIX_sin(angle), FIX_cos(angle));
}

void MTX_rotatey(int32_t angle)
{
    // Rows 0 and 2 are in the reverse of cyclic order, so the sine is negated to keep the same
    // sense of turn as x and z. With sine 1 and cosine 0, row 0 becomes minus row 2, and row 2
    // becomes the old row 0.
    MTX_rotaterows(MTX_topof(MTX_a), 0, 2, -FIX_sin(angle), FIX_cos(angle));
}

void MTX_rotatez(int32_t angle)
{
    MTX_rotaterows(MTX_topof(MTX_a), 0, 1, FIX_sin(angle), FIX_cos(angle));
}

void MTX_scale(int32_t sx, int32_t sy, int32_t sz)
{
    Matrix* m = MTX_topof(MTX_a);
    const int32_t factor[3] = {sx, sy, sz};
    for (int row = 0; row < 3; ++row)
        for (int j = 0; j < 3; ++j)
            MTX_row(m, row)[j] = MTX_mul(MTX_row(m, row)[j], factor[row]);
}

void MTX_translate(const FixVec* v)
{
    Matrix* m = MTX_topof(MTX_a);
    // The offset is taken along the matrix's own axes: it is turned by the rows, then added to the
    // old translation.
    const FixVec moved = MTX_apply(m, v, true);
    m->w[9] = moved.x;
    m->w[10] = moved.y;
    m->w[11] = moved.z;
}

// For rows that hold a pure rotation this gives the inverse turn. The translation words stay as
// they are.
void MTX_transpose()
{
    int32_t* w = MTX_topof(MTX_a)->w;
    std::swap(w[1], w[3]);
    std::swap(w[2], w[6]);
    std::swap(w[5], w[7]);
}

void MTX_transformpoint(const FixVec* in, FixVec* out)
{
    *out = MTX_apply(MTX_topof(MTX_a), in, true);
}

void MTX_rotatevector(const FixVec* in, FixVec* out)
{
    *out = MTX_apply(MTX_topof(MTX_a), in, false);
}

// Shifting by 14 instead of 16 is what leaves the factor of four: under an identity top, an input
// of 100 gives 100 * 65536 >> 14 = 400.
void MTX_transformpoint16(const int16_t in[3], FixVec* out)
{
    const Matrix* m = MTX_topof(MTX_a);
    int32_t r[3];
    for (int j = 0; j < 3; ++j) {
        int32_t sum = 0;
        for (int i = 0; i < 3; ++i)
            sum = MTX_add(sum, static_cast<int32_t>((static_cast<int64_t>(in[i]) * m->w[i * 3 + j]) >> 14));
        r[j] = sum;
    }
    *out = FixVec{r[0], r[1], r[2]};
}

void MTX_tofloat()
{
    MTX_wordstofloat(MTX_topof(MTX_a));
}

void MTX_tofixed()
{
    for (int32_t& word : MTX_topof(MTX_a)->w) {
        // Out-of-range values saturate instead of being undefined.
        const double scaled = static_cast<double>(MTX_asfloat(word)) * 65536.0;
        // Only a NaN differs from itself. It is caught first because it would fail both range
        // tests and reach the cast, which truncates toward zero.
        if (!(scaled == scaled))
            word = 0;
        else if (scaled >= 2147483647.0)
            word = 0x7FFFFFFF;
        else if (scaled <= -2147483648.0)
            word = INT32_MIN;
        else
            word = static_cast<int32_t>(scaled);
    }
}

namespace {

// Negating through unsigned avoids signed overflow; INT32_MIN comes back as itself.
void MTX_negaterow(int row)
{
    int32_t* r = MTX_row(MTX_topof(MTX_a), row);
    for (int j = 0; j < 3; ++j)
        r[j] = static_cast<int32_t>(0u - static_cast<uint32_t>(r[j]));
}

} // namespace

void MTX_negaterow1()
{
    MTX_negaterow(1);
}

Matrix* MTX_top()
{
    return MTX_topof(MTX_a);
}

// Reads 16 while refused pushes are outstanding.
int32_t MTX_level()
{
    return MTX_a.index;
}

void MTX_multiply(const Matrix* a, const Matrix* b, Matrix* out)
{
    // Collected apart from out, so out may be the same matrix as a or b. The translation of out is
    // not written.
    int32_t product[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int32_t sum = 0;
            for (int k = 0; k < 3; ++k)
                sum = MTX_add(sum, MTX_mul(a->w[i * 3 + k], b->w[k * 3 + j]));
            product[i * 3 + j] = sum;
        }
    for (int i = 0; i < 9; ++i)
        out->w[i] = product[i];
}

uint32_t MTX_packcolour(uint32_t a, uint32_t b, uint32_t c)
{
    return 0x8000u | (c & 0xFF) << 10 | (b & 0xFF) << 5 | (a & 0xFF);
}

void MTX_beginlightframe()
{
    MTX_resetstack(MTX_b);
    MTX_setuplightlibrary(MTX_b.level, &MTX_b.index);
}

void MTX_lightpush()
{
    const Matrix previous = *MTX_topof(MTX_b);
    Matrix* top = MTX_grow(MTX_b, "MTX_lightpush");
    // The new level's translation words keep whatever that level last held; MTX_lightrotatevector
    // does not read them.
    for (int i = 0; i < 9; ++i)
        top->w[i] = previous.w[i];
}

void MTX_lightpushidentity()
{
    MTX_setidentity(MTX_grow(MTX_b, "MTX_lightpushidentity"));
}

void MTX_lightpop()
{
    MTX_shrink(MTX_b, "MTX_lightpop");
}

void MTX_lightload(const int32_t rotation[9])
{
    Matrix* top = MTX_topof(MTX_b);
    for (int i = 0; i < 9; ++i)
        top->w[i] = rotation[i];
}

void MTX_lightrotatex(int32_t angle)
{
    MTX_rotaterows(MTX_topof(MTX_b), 1, 2, FIX_sin(angle), FIX_cos(angle));
}

void MTX_lightrotatey(int32_t angle)
{
    MTX_rotaterows(MTX_topof(MTX_b), 0, 2, -FIX_sin(angle), FIX_cos(angle));
}

void MTX_lightrotatez(int32_t angle)
{
    MTX_rotaterows(MTX_topof(MTX_b), 0, 1, FIX_sin(angle), FIX_cos(angle));
}

void MTX_lightrotatevector(const FixVec* in, FixVec* out)
{
    *out = MTX_apply(MTX_topof(MTX_b), in, false);
}

void MTX_lighttofloat()
{
    MTX_wordstofloat(MTX_topof(MTX_b));
}

Matrix* MTX_lighttop()
{
    return MTX_topof(MTX_b);
}

int32_t MTX_lightlevel()
{
    return MTX_b.index;
}
