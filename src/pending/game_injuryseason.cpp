// Placeholder until the season injury list answers by player: nobody has a
// season injury.
#include "league/office.h"
#include "pending/trace.h"

int32_t INJ_getseasoninjury(int32_t key, int32_t field)
{
    PENDING_note("INJ_getseasoninjury(%d, %d)", key, field);
    return static_cast<int32_t>(OFFICE_NOINJURY);
}
