// pigskin3d's math hook tables and the optional math library "PELMATH" that may replace their routines.
#include "scene/matrix.h"
#include "scene/matrixint.h"

namespace {

// Loaded once per run; kept only when its processor check answers non-zero.
HostModule* MTX_library = nullptr;
MathInitRoutine MTX_initdll = nullptr;
MathInitRoutine MTX_initldll = nullptr;
bool MTX_triedstack = false;
bool MTX_triedlightstack = false;

// Loads the library when needed and asks its processor check.  True when the library is held.
bool MTX_openlibrary()
{
    if (!MTX_library) MTX_library = HOST_loadlibrary("PELMATH.dll");
    if (!MTX_library) return false;
    // A library without its own check counts as one whose check answers 0.
    if (void* check = HOST_getprocaddress(MTX_library, "AMDCPUID")) {
        MTX_hooks.AMDCPUID = reinterpret_cast<int32_t (*)()>(check);
        if (MTX_hooks.AMDCPUID() != 0) return true;
    }
    HOST_freelibrary(MTX_library);
    MTX_library = nullptr;
    // Nothing may point into the released library.
    MTX_hooks.AMDCPUID = MTX_amdcpuid;
    return false;
}

} // namespace

void MTX_setuplibrary(Matrix* base, int32_t* index)
{
    if (!MTX_triedstack) {
        if (MTX_openlibrary()) {
            MTX_takecommonroutines(MTX_library, &MTX_initdll);
            MTX_takeroutine(MTX_library, &MTX_hooks.FVecMulZonly, "FVecMulZonly");
        }
        MTX_triedstack = true;
    }
    // A held library that lacks "InitDll" simply is not told where the stack is.
    if (MTX_library && MTX_initdll) MTX_initdll(base, index);
}

void MTX_setuplightlibrary(Matrix* base, int32_t* index)
{
    if (!MTX_triedlightstack) {
        if (MTX_openlibrary()) {
            MTX_takeroutine(MTX_library, &MTX_lighthooks.FLMatRotX, "FLMatRotX");
            MTX_takeroutine(MTX_library, &MTX_lighthooks.FLMatRotY, "FLMatRotY");
            MTX_takeroutine(MTX_library, &MTX_lighthooks.FLMatRotZ, "FLMatRotZ");
            MTX_takeroutine(MTX_library, &MTX_initldll, "InitLDll");
        }
        MTX_triedlightstack = true;
    }
    if (MTX_initldll) MTX_initldll(base, index);
}

void MTX_resetlibrary()
{
    if (MTX_library) HOST_freelibrary(MTX_library);
    MTX_library = nullptr;
    MTX_initdll = nullptr;
    MTX_initldll = nullptr;
    MTX_triedstack = false;
    MTX_triedlightstack = false;
    MTX_hooks = MTX_builtinhooks;
    MTX_lighthooks = MTX_builtinlighthooks;
}
