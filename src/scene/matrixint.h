// Shared between the matrix-stack files: the math-library set-up run at the start of each stack's frame.
#pragma once

#include "host/module.h"
#include "scene/matrix.h"

void MTX_setuplibrary(Matrix* base, int32_t* index);
void MTX_setuplightlibrary(Matrix* base, int32_t* index);

// The hook tables' built-in routines, which the tables start with and get
// back on a reset.
extern const MathHookTable MTX_builtinhooks;
extern const LightMathHookTable MTX_builtinlighthooks;

// The library's routine of that name into the slot; a routine it lacks
// leaves the slot's own.
template <typename Routine>
void MTX_takeroutine(HostModule* library, Routine* slot, const char* name)
{
    if (void* address = HOST_getprocaddress(library, name)) *slot = reinterpret_cast<Routine>(address);
}

// The routines both programs take from the library: the products (but the
// z-only one), the scale, the three turns and the start routine.
void MTX_takecommonroutines(HostModule* library, MathInitRoutine* init);
