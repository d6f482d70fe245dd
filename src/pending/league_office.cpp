// Placeholder until the front office is built: its launcher notes the call
// and the week menu stays.
#include "frontend/week.h"
#include "pending/trace.h"

void FO_launch(uint32_t team)
{
    PENDING_note("FO_launch(%u)", team);
}
