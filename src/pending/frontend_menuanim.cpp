// Placeholder until the front-end screens are built: no main-menu animation
// exists; the backdrop switch routines do their whole work.
#include "frontend/menuanim.h"
#include "scene/febg.h"

DisplayObject* FE_menuanim = nullptr;

void FE_disablebackgroundanim()
{
    FEBG_state.idleswitch = 0;
}

void FE_enablebackgroundanim()
{
    FEBG_state.idleswitch = 1;
}
