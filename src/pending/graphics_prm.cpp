// Placeholder until the prm layer is built: no prim set is ever loaded.
#include "graphics/prm.h"

int32_t prmPrimsLoaded()
{
    return 0;
}
