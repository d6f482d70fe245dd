// Placeholder until the records screens are built: resetting the all-time
// records is only noted.
#include "league/record.h"
#include "pending/trace.h"

void RECORD_resetalltime()
{
    PENDING_note("RECORD_resetalltime");
}
