// pigskinsw's math hook table and the optional math library "PELMATH": seven
// routine slots (no z-only product), the processor check and the start
// routine; the light stack and its hooks are never set up in this program.
#include "scene/matrix.h"
#include "scene/matrixint.h"

namespace {

// Looked for once per run; kept only when its processor check answers
// non-zero.
HostModule* MTX_library = nullptr;
MathInitRoutine MTX_initdll = nullptr;
bool MTX_tried = false;

} // namespace

void MTX_setuplibrary(Matrix* base, int32_t* index)
{
    if (!MTX_tried) {
        MTX_tried = true;
        MTX_library = HOST_loadlibrary("PELMATH.dll");
        if (MTX_library) {
            // A library without its own check counts as one whose check
            // answers 0, and is released with nothing taken from it.
            void* check = HOST_getprocaddress(MTX_library, "AMDCPUID");
            const auto answer = check ? reinterpret_cast<int32_t (*)()>(check)() : 0;
            if (answer != 0) {
                MTX_hooks.AMDCPUID = reinterpret_cast<int32_t (*)()>(check);
                MTX_takecommonroutines(MTX_library, &MTX_initdll);
            } else {
                HOST_freelibrary(MTX_library);
                MTX_library = nullptr;
            }
        }
    }
    if (MTX_library && MTX_initdll) MTX_initdll(base, index);
}

void MTX_setuplightlibrary(Matrix*, int32_t*) {}

void MTX_resetlibrary()
{
    if (MTX_library) HOST_freelibrary(MTX_library);
    MTX_library = nullptr;
    MTX_initdll = nullptr;
    MTX_tried = false;
    MTX_hooks = MTX_builtinhooks;
    MTX_lighthooks = MTX_builtinlighthooks;
}
