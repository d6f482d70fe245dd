// Placeholder until the kick meter is built: stopping it is noted.
#include "onfield/kick.h"
#include "pending/trace.h"

void KICK_stop()
{
    PENDING_note("KICK_stop");
}
