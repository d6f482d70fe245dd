// Placeholder until line play is built: the set-up of the blocking match-ups
// is only noted, and the line-play values stay empty.
#include "onfield/line.h"
#include "pending/trace.h"

LinePlay BLOCK_state = {};

void BLOCK_setup()
{
    PENDING_note("BLOCK_setup");
}
