// Placeholder until the overlays are built: the pre-snap indicators and the
// hang-time counter are only noted.
#include "game/presnap.h"
#include "pending/trace.h"

void MSG_teamindicator(int32_t team)
{
    PENDING_note("MSG_teamindicator(%d)", team);
}

void MSG_removeteamindicator(int32_t team)
{
    PENDING_note("MSG_removeteamindicator(%d)", team);
}

void MSG_endhangtime() {}
