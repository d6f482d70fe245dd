// The built-in float routines of the math hook tables, working on the float form of a stack's top matrix.
#include "scene/matrix.h"
#include "scene/matrixint.h"

#include <cmath>

namespace {

// The twelve words of a matrix read as floats: rotation rows then translation.
struct FloatMatrix {
    float f[12];
};

FloatMatrix MTX_readfloat(const Matrix* m)
{
    FloatMatrix out;
    for (int i = 0; i < 12; ++i)
        out.f[i] = MTX_asfloat(m->w[i]);
    return out;
}

void MTX_writefloat(Matrix* m, const FloatMatrix& in)
{
    for (int i = 0; i < 12; ++i)
        m->w[i] = MTX_asword(in.f[i]);
}

// p . R, plus t when translate.  Reads the whole point before writing, so src may equal dst.
FloatVec MTX_applyfloat(const FloatMatrix& m, const FloatVec& p, bool translate)
{
    FloatVec out = {p.x * m.f[0] + p.y * m.f[3] + p.z * m.f[6], p.x * m.f[1] + p.y * m.f[4] + p.z * m.f[7],
                    p.x * m.f[2] + p.y * m.f[5] + p.z * m.f[8]};
    if (translate) {
        out.x += m.f[9];
        out.y += m.f[10];
        out.z += m.f[11];
    }
    return out;
}

// Row a' = c . row a + s . row b; row b' = (-s) . row a + c . row b, with s and c rounded to floats.
// Only the two rows are read and written: the figures' joints turn the
// matrix many times a frame.
void MTX_rotaterowsfloat(Matrix* matrix, int a, int b, float angle, bool negate)
{
    float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    if (negate) s = -s;
    int32_t* rowa = &matrix->w[a * 3];
    int32_t* rowb = &matrix->w[b * 3];
    for (int j = 0; j < 3; ++j) {
        const float ra = MTX_asfloat(rowa[j]);
        const float rb = MTX_asfloat(rowb[j]);
        rowa[j] = MTX_asword(c * ra + s * rb);
        rowb[j] = MTX_asword(-s * ra + c * rb);
    }
}

} // namespace

void MTX_fvecmul(const FloatVec* src, FloatVec* dst, int32_t count)
{
    const FloatMatrix m = MTX_readfloat(MTX_top());
    for (int32_t i = 0; i < count; ++i)
        dst[i] = MTX_applyfloat(m, src[i], false);
}

void MTX_fvecmulzonly(const FloatVec* src, FloatVec* dst, int32_t count)
{
    const FloatMatrix m = MTX_readfloat(MTX_top());
    for (int32_t i = 0; i < count; ++i)
        dst[i].z = src[i].x * m.f[2] + src[i].y * m.f[5] + src[i].z * m.f[8];
}

void MTX_fvecmultrans(const FloatVec* src, FloatVec* dst, int32_t count)
{
    const FloatMatrix m = MTX_readfloat(MTX_top());
    for (int32_t i = 0; i < count; ++i)
        dst[i] = MTX_applyfloat(m, src[i], true);
}

void MTX_fvectrans(const FloatVec* v)
{
    FloatMatrix m = MTX_readfloat(MTX_top());
    const FloatVec t = MTX_applyfloat(m, *v, true);
    m.f[9] = t.x;
    m.f[10] = t.y;
    m.f[11] = t.z;
    MTX_writefloat(MTX_top(), m);
}

void MTX_fmatscale(float sx, float sy, float sz)
{
    FloatMatrix m = MTX_readfloat(MTX_top());
    const float factor[3] = {sx, sy, sz};
    for (int row = 0; row < 3; ++row)
        for (int j = 0; j < 3; ++j)
            m.f[row * 3 + j] *= factor[row];
    MTX_writefloat(MTX_top(), m);
}

void MTX_fmatrotx(float angle)
{
    MTX_rotaterowsfloat(MTX_top(), 1, 2, angle, false);
}

void MTX_fmatroty(float angle)
{
    MTX_rotaterowsfloat(MTX_top(), 0, 2, angle, true);
}

void MTX_fmatrotz(float angle)
{
    MTX_rotaterowsfloat(MTX_top(), 0, 1, angle, false);
}

int32_t MTX_amdcpuid()
{
    return 0;
}

void MTX_flmatrotx(float angle)
{
    MTX_rotaterowsfloat(MTX_lighttop(), 1, 2, angle, false);
}

void MTX_flmatroty(float angle)
{
    MTX_rotaterowsfloat(MTX_lighttop(), 0, 2, angle, true);
}

void MTX_flmatrotz(float angle)
{
    MTX_rotaterowsfloat(MTX_lighttop(), 0, 1, angle, false);
}

constexpr MathHookTable MTX_builtinhooks = {MTX_fvecmul,   MTX_fvecmulzonly, MTX_fvecmultrans,
                                            MTX_fvectrans, MTX_fmatscale,    MTX_fmatrotx,
                                            MTX_fmatroty,  MTX_fmatrotz,     MTX_amdcpuid};
constexpr LightMathHookTable MTX_builtinlighthooks = {MTX_flmatrotx, MTX_flmatroty, MTX_flmatrotz};

MathHookTable MTX_hooks = MTX_builtinhooks;
LightMathHookTable MTX_lighthooks = MTX_builtinlighthooks;

void MTX_takecommonroutines(HostModule* library, MathInitRoutine* init)
{
    MTX_takeroutine(library, &MTX_hooks.FVecMul, "FVecMul");
    MTX_takeroutine(library, &MTX_hooks.FVecMulTrans, "FVecMulTrans");
    MTX_takeroutine(library, &MTX_hooks.FVecTrans, "FVecTrans");
    MTX_takeroutine(library, &MTX_hooks.FMatScale, "FMatScale");
    MTX_takeroutine(library, &MTX_hooks.FMatRotX, "FMatRotX");
    MTX_takeroutine(library, &MTX_hooks.FMatRotY, "FMatRotY");
    MTX_takeroutine(library, &MTX_hooks.FMatRotZ, "FMatRotZ");
    MTX_takeroutine(library, init, "InitDll");
}
