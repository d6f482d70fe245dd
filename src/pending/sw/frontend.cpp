// Placeholder until issue S2 (pigskinsw's screen sizes): no display look-up
// is made.
#include "frontend/mainmenu.h"
#include "pending/trace.h"

int32_t FE_detectresolutions()
{
    PENDING_note("FE_detectresolutions");
    return 640;
}
