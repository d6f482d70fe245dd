// Placeholder until the profiles are built: there are no user profiles, and
// freeing the slots is only noted.
#include "pending/trace.h"
#include "plays/profile.h"

void PROF_loadall()
{
    PENDING_note("PROF_loadall");
}

void PROF_clearslots()
{
    PENDING_note("PROF_clearslots");
}
