// Matrix stacks A (camera and the objects drawn under it) and B (the light frame), their fixed-point and
// float operations, and the math hook tables that an optional math library may fill.
#pragma once

#include <bit>
#include <cstdint>

// Levels of each stack; pushes beyond the top level are refused with a report.
constexpr int32_t MTX_STACKDEPTH = 16;

// Rotation rows 0, 1, 2 (three words each) then the translation; all 16.16, or all float bits after
// MTX_tofloat.  A row-vector point p becomes p . R + t.
struct Matrix {
    int32_t w[12];
};

struct FixVec {
    int32_t x, y, z; // 16.16
};

struct FloatVec {
    float x, y, z;
};

// The float routines of stack A.  All work on the top matrix of stack A in its float form; points are
// FloatVec arrays, angles are radians.
struct MathHookTable {
    void (*FVecMul)(const FloatVec* src, FloatVec* dst, int32_t count);      // dst = src . R
    void (*FVecMulZonly)(const FloatVec* src, FloatVec* dst, int32_t count); // dst.z = src . column 2
    void (*FVecMulTrans)(const FloatVec* src, FloatVec* dst, int32_t count); // dst = src . R + t
    void (*FVecTrans)(const FloatVec* v);                                    // t = t + v . R
    void (*FMatScale)(float sx, float sy, float sz);
    void (*FMatRotX)(float angle);
    void (*FMatRotY)(float angle);
    void (*FMatRotZ)(float angle);
    int32_t (*AMDCPUID)(); // the library's processor check
};

// The float rotations of stack B.
struct LightMathHookTable {
    void (*FLMatRotX)(float angle);
    void (*FLMatRotY)(float angle);
    void (*FLMatRotZ)(float angle);
};

// "InitDll" / "InitLDll" of the math library: told each frame where the stack and its top index are.
using MathInitRoutine = void (*)(Matrix* base, int32_t* index);

extern MathHookTable MTX_hooks;
extern LightMathHookTable MTX_lighthooks;

inline float MTX_asfloat(int32_t word)
{
    return std::bit_cast<float>(word);
}
inline int32_t MTX_asword(float value)
{
    return std::bit_cast<int32_t>(value);
}

// Stack A, fixed point.
void MTX_beginframe(); // one identity level, then the math-library set-up
void MTX_pushidentity();
void MTX_pushidentityfloat();
void MTX_push();
void MTX_pop();
void MTX_load(const Matrix* matrix);
void MTX_store(Matrix* matrix);
void MTX_gettranslation(FixVec* out);
void MTX_rotatex(int32_t angle);
void MTX_rotatey(int32_t angle);
void MTX_rotatez(int32_t angle);
void MTX_scale(int32_t sx, int32_t sy, int32_t sz);
void MTX_translate(const FixVec* v);
void MTX_transpose();
void MTX_transformpoint(const FixVec* in, FixVec* out);
void MTX_rotatevector(const FixVec* in, FixVec* out);
void MTX_transformpoint16(const int16_t in[3], FixVec* out); // 4 x (in . R), no translation
void MTX_tofloat();
void MTX_tofixed();
void MTX_negaterow1();
Matrix* MTX_top();
int32_t MTX_level(); // index of the top of stack A (0 after MTX_beginframe)

// Whole-matrix helpers.
void MTX_setidentity(Matrix* matrix);
void MTX_setidentityfloat(Matrix* matrix);
void MTX_multiply(const Matrix* a, const Matrix* b, Matrix* out); // rotation parts only: out = a . b
uint32_t MTX_packcolour(uint32_t a, uint32_t b, uint32_t c);      // 0x8000 | c << 10 | b << 5 | a

// Stack B, the light frame.
void MTX_beginlightframe();
void MTX_lightpush(); // copies the rotation rows only
void MTX_lightpushidentity();
void MTX_lightpop();
void MTX_lightload(const int32_t rotation[9]);
void MTX_lightrotatex(int32_t angle);
void MTX_lightrotatey(int32_t angle);
void MTX_lightrotatez(int32_t angle);
void MTX_lightrotatevector(const FixVec* in, FixVec* out);
void MTX_lighttofloat();
Matrix* MTX_lighttop();
int32_t MTX_lightlevel();

// The built-in float routines that fill the hook tables.
void MTX_fvecmul(const FloatVec* src, FloatVec* dst, int32_t count);
void MTX_fvecmulzonly(const FloatVec* src, FloatVec* dst, int32_t count);
void MTX_fvecmultrans(const FloatVec* src, FloatVec* dst, int32_t count);
void MTX_fvectrans(const FloatVec* v);
void MTX_fmatscale(float sx, float sy, float sz);
void MTX_fmatrotx(float angle);
void MTX_fmatroty(float angle);
void MTX_fmatrotz(float angle);
int32_t MTX_amdcpuid(); // answers 0: no library processor check passes without the library
void MTX_flmatrotx(float angle);
void MTX_flmatroty(float angle);
void MTX_flmatrotz(float angle);

// Forgets the math library and puts the built-in routines back, so the next frame tries it again.
void MTX_resetlibrary();
