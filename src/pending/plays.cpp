// Placeholder until the profiles are built: there are no user profiles.
#include "pending/trace.h"
#include "plays/profile.h"

void PROF_loadall()
{
    PENDING_note("PROF_loadall");
}
