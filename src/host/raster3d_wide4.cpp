// The wide span routines four pixels a step, for any x86-64 processor.
#include "host/raster3d_wide.h"

WideRoutines RASTER_wideroutines4(int filter, int addressing, int ztest, int blendkind)
{
    return wideroutines<4>(filter, addressing, ztest, blendkind);
}
