// Placeholder until line play is built: the set-up of the blocking match-ups
// is only noted.
#include "onfield/line.h"
#include "pending/trace.h"

void BLOCK_setup()
{
    PENDING_note("BLOCK_setup");
}
