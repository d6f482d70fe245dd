// The wide span routines eight pixels a step.  The build compiles this file
// alone for AVX2; the routines are handed out only where the processor has it.
#include "host/raster3d_wide.h"

#if defined(__AVX2__)

WideRoutines RASTER_wideroutines8(int filter, int addressing, int ztest, int blendkind)
{
    return wideroutines<8>(filter, addressing, ztest, blendkind);
}

#else

WideRoutines RASTER_wideroutines8(int, int, int, int)
{
    return {};
}

#endif
